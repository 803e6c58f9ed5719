// Prints the version resource of a Windows program or DLL as the system reads it, and its
// other resources on request:
//   pe-version FILE  ->  "FileVersion=a.b.c.d ProductVersion=a.b.c.d Strings=<FileVersion string>"
//   pe-version FILE TYPE ID  ->  "TYPE ID size=N head=<first four bytes in hex>"
//                                (TYPE "ICON" is the icon group, with its image count)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

unsigned Part(DWORD value, int shift) { return static_cast<unsigned>((value >> shift) & 0xFFFF); }

int PrintResource(const wchar_t* file, const std::wstring& type, WORD id) {
    const HMODULE module = ::LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const bool icon = type == L"ICON";
    const HRSRC found = module == nullptr ? nullptr : ::FindResourceW(module, MAKEINTRESOURCEW(id), icon ? RT_GROUP_ICON : type.c_str());
    if (found == nullptr) {
        std::printf("%ls %u missing\n", type.c_str(), id);
        return 1;
    }
    const DWORD size = ::SizeofResource(module, found);
    const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    if (icon) {
        // The icon group's header: reserved, type, then the number of images.
        std::printf("%ls %u images=%u\n", type.c_str(), id, size >= 6 ? bytes[4] | (bytes[5] << 8) : 0);
    } else {
        std::printf("%ls %u size=%lu head=%02x%02x%02x%02x\n", type.c_str(), id, size, size > 3 ? bytes[0] : 0,
                    size > 3 ? bytes[1] : 0, size > 3 ? bytes[2] : 0, size > 3 ? bytes[3] : 0);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4) return PrintResource(argv[1], argv[2], static_cast<WORD>(std::wcstoul(argv[3], nullptr, 10)));
    if (argc != 2) {
        std::fputs("usage: pe-version FILE [TYPE ID]\n", stderr);
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(argv[1], &ignored);
    std::vector<BYTE> data(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (size == 0 || !::GetFileVersionInfoW(argv[1], 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize)) {
        std::fprintf(stderr, "pe-version: no version resource (error %lu)\n", ::GetLastError());
        return 1;
    }
    wchar_t* text = nullptr;
    UINT textSize = 0;
    ::VerQueryValueW(data.data(), L"\\StringFileInfo\\040904b0\\FileVersion", reinterpret_cast<void**>(&text), &textSize);
    std::printf("FileVersion=%u.%u.%u.%u ProductVersion=%u.%u.%u.%u Strings=%ls\n", Part(fixed->dwFileVersionMS, 16),
                Part(fixed->dwFileVersionMS, 0), Part(fixed->dwFileVersionLS, 16), Part(fixed->dwFileVersionLS, 0),
                Part(fixed->dwProductVersionMS, 16), Part(fixed->dwProductVersionMS, 0), Part(fixed->dwProductVersionLS, 16),
                Part(fixed->dwProductVersionLS, 0), text != nullptr ? text : L"");
    return 0;
}
