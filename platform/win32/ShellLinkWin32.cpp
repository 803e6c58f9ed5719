// Desktop links through the shell's own link object. The link is saved beside its place and
// moved over it, so a desktop never shows a half-written link.
#include "ShellLink.h"

#include "FileIO.h"
#include "SystemNames.h"
#include "Text.h"

#include <objbase.h>
#include <shlobj.h>
#include <wrl/client.h>

namespace platform {
namespace {

using Microsoft::WRL::ComPtr;

// COM for the calling thread while it lives, when the thread has not chosen a model yet.
class ComScope {
public:
    ComScope() : m_initialised(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (m_initialised) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool m_initialised;
};

bool SaveLinkFile(const ShellLink& link, const std::wstring& path) {
    ComPtr<IShellLinkW> shellLink;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shellLink)))) return false;
    // The link shows the program's own icon: the first in its file.
    if (FAILED(shellLink->SetPath(link.target.c_str())) ||
        FAILED(shellLink->SetWorkingDirectory(link.workingDirectory.c_str())) ||
        FAILED(shellLink->SetIconLocation(link.target.c_str(), 0)) ||
        FAILED(shellLink->SetDescription(link.name.c_str()))) {
        return false;
    }
    ComPtr<IPersistFile> file;
    return SUCCEEDED(shellLink.As(&file)) && SUCCEEDED(file->Save(path.c_str(), TRUE));
}

}  // namespace

bool SaveShellLink(const ShellLink& link, const std::wstring& path) {
    const ComScope com;
    RemoveStaleTemporaries(WideToMultiByte(CP_ACP, path));
    const std::wstring temporary = path + AnsiToWide(TemporaryPathFor(""));
    if (!SaveLinkFile(link, temporary) ||
        !::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

// A link takes its icon from the program file, so there is nothing to install.
bool InstallUserIcon(const std::wstring&, const void*, std::size_t, int) { return true; }

}  // namespace platform
