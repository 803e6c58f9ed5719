/*
 * Caches decoded skin images in one process-wide instance, keyed by file name plus mask colour.
 * Get reads and decodes an entry on its first request and stores the result, failure included.
 * Later calls return the same pointer, or null, without reading again.
 */
#include "UIImageCache.h"

#include "SkinArchive.h"

#include "paint/Painter.h"

namespace uikit {
namespace {

// Images larger than this are not skin images.
constexpr std::size_t kMaxImageBytes = 32u << 20;

}  // namespace

CImageCache& CImageCache::Instance() {
    static CImageCache cache;
    return cache;
}

void CImageCache::Clear() { m_images.clear(); }

const Bitmap* CImageCache::Get(const CSkinArchive& archive, const std::string& file, std::optional<std::uint32_t> mask) {
    // With mask 255, "bg.png" is keyed "bg.png#255", so the same file with and without a mask is
    // cached twice.
    const std::string key = mask ? file + "#" + std::to_string(*mask) : file;
    auto it = m_images.find(key);
    if (it == m_images.end()) {
        std::string bytes;
        std::string error;
        std::optional<Bitmap> image;
        if (archive.ReadEntry(file, kMaxImageBytes, bytes, error)) {
            image = DecodeImage(bytes, mask);
            // Counts every entry that was read, including one whose decode then failed.
            ++m_nDecodes;
        }
        it = m_images.emplace(key, std::move(image)).first;
    }
    // The pointer stays valid until Clear, since map elements keep their address when the map
    // rehashes.
    return it->second ? &*it->second : nullptr;
}

}  // namespace uikit
