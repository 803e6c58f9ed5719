// Prints the version resource of a Windows program or DLL as the system reads it:
//   pe-version FILE  ->  "FileVersion=a.b.c.d ProductVersion=a.b.c.d Strings=<FileVersion string>"
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

unsigned Part(DWORD value, int shift) { return static_cast<unsigned>((value >> shift) & 0xFFFF); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: pe-version FILE\n", stderr);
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
