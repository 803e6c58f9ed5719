// Resources of the module this code is linked into (the program, or a library), from its
// resource section.
#include "Resources.h"
#include "ModuleHandle.h"

#include <string>

namespace platform {

std::optional<ResourceBytes> FindResource(std::wstring_view type, int id) {
    const HMODULE module = ThisModule();
    const std::wstring typeName(type);
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), typeName.c_str());
    if (found == nullptr) return std::nullopt;
    const HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded == nullptr ? nullptr : ::LockResource(loaded);
    if (data == nullptr) return std::nullopt;
    return ResourceBytes{data, ::SizeofResource(module, found)};
}

HICON LoadIconW(int id) { return ::LoadIconW(ThisModule(), MAKEINTRESOURCEW(id)); }

// The system draws its icons from the icon itself; no image of it is handed out as bytes.
std::optional<ResourceBytes> IconImage(HICON) { return std::nullopt; }

}  // namespace platform
