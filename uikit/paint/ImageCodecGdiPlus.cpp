// Images in and out on Windows, through GDI+'s codecs. Decoded pixels are premultiplied
// here, with the same rounding as on Linux, so both systems hold the same bitmap.
#include "GdiPlusSession.h"
#include "Painter.h"

#include "Text.h"

#include <shlwapi.h>
#include <wrl/client.h>

namespace uikit {
namespace {

// The encoder of the MIME type, or none.
std::optional<CLSID> Encoder(const wchar_t* mimeType) {
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return std::nullopt;
    std::vector<std::uint8_t> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) return std::nullopt;
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring_view(encoders[i].MimeType) == mimeType) return encoders[i].Clsid;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Bitmap> DecodeImage(std::string_view bytes, std::optional<std::uint32_t> mask) {
    EnsureGdiPlus();
    Microsoft::WRL::ComPtr<IStream> stream;
    // Attach takes over the reference SHCreateMemStream returns without adding one, so the ComPtr
    // releases the stream when the function returns. A null stream means the stream could not be
    // made, and the result is none.
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
    if (stream == nullptr) return std::nullopt;
    // The stream is only read while this decode runs. It decodes whatever image format GDI+
    // recognises in the bytes, and a failed decode shows only in GetLastStatus.
    Gdiplus::Bitmap decoded(stream.Get());
    if (decoded.GetLastStatus() != Gdiplus::Ok) return std::nullopt;
    Bitmap image(static_cast<int>(decoded.GetWidth()), static_cast<int>(decoded.GetHeight()));
    // An image with no pixels is reported as no image at all.
    if (image.width == 0 || image.height == 0) return std::nullopt;
    // Read straight (not premultiplied), so the mask compares the image's own colours.
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(image.width);
    data.Height = static_cast<UINT>(image.height);
    data.Stride = image.Stride();
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = image.pixels.data();
    const Gdiplus::Rect whole(0, 0, image.width, image.height);
    // ImageLockModeUserInputBuf makes GDI+ convert and copy the pixels into the buffer given in
    // data, here image.pixels at the bitmap's stride. LockBits therefore already fills the bitmap,
    // and UnlockBits only ends the lock.
    if (decoded.LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                         &data) != Gdiplus::Ok) {
        return std::nullopt;
    }
    decoded.UnlockBits(&data);
    // The mask is tested on the straight colour. A match forces alpha to 0, which zeroes every
    // premultiplied channel too. (c * a + 127) / 255 rounds to nearest: with a = 128, c = 255
    // gives 32767 / 255 = 128, and c = 100 gives 12927 / 255 = 50.
    for (std::uint32_t& pixel : image.pixels) {
        std::uint32_t a = pixel >> 24;
        if (mask && (*mask & 0xFFFFFF) == (pixel & 0xFFFFFF)) a = 0;
        const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        pixel = (a << 24) | (premultiply((pixel >> 16) & 0xFF) << 16) | (premultiply((pixel >> 8) & 0xFF) << 8) |
                premultiply(pixel & 0xFF);
    }
    return image;
}

bool WritePng(const Bitmap& bitmap, const std::string& path) {
    EnsureGdiPlus();
    const std::optional<CLSID> png = Encoder(L"image/png");
    // A missing PNG encoder or an empty bitmap fails before any GDI+ bitmap is made over the
    // pixels.
    if (!png || bitmap.width == 0 || bitmap.height == 0) return false;
    // The wrapped bitmap describes the pixels as premultiplied ARGB, the form DecodeImage stores,
    // and it reads the bitmap's own memory in place.
    Gdiplus::Bitmap image = WrapPixels(bitmap);
    return image.Save(platform::AnsiToWide(path).c_str(), &*png, nullptr) == Gdiplus::Ok;
}

}  // namespace uikit
