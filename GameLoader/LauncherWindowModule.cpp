#include "LauncherWindowModule.h"

#include "GameCode.h"
#include "MainWindowStart.h"

#include "BrowserControl.h"
#include "Directories.h"
#include "ExportBoundary.h"
#include "Resources.h"
#include "Text.h"
#include "UIWebBrowser.h"
#include "display/DesktopDisplay.h"

namespace {

// The stand-in game site's certificate, embedded only by a build whose site is that stand-in.
constexpr wchar_t kCertificateResource[] = L"CERT";
constexpr char kStandInSiteHost[] = "127.0.0.1";

// The launcher's browser keeps its cookies, storage and cache in folders of its own under the
// user's folders, and trusts the stand-in site's own certificate where the build names it.
void SetUpBrowsing() {
    const std::string name = platform::GetModuleBaseName();
    platform::BrowserProfile profile;
    const std::wstring data = platform::GetLocalAppDataDir();
    const std::wstring cache = platform::GetUserCacheDir();
    if (!data.empty()) profile.dataFolder = platform::WideToMultiByte(CP_ACP, data) + "/" + name;
    if (!cache.empty()) profile.cacheFolder = platform::WideToMultiByte(CP_ACP, cache) + "/" + name;
    if (const std::optional<platform::ResourceBytes> certificate = platform::FindResource(kCertificateResource, 1)) {
        profile.trustedCertificatePem.assign(static_cast<const char*>(certificate->data), certificate->size);
        profile.trustedCertificateHost = kStandInSiteHost;
    }
    platform::SetBrowserProfile(profile);
    uikit::SetBrowserFactory(&platform::BrowserControl::Create);
}

// Real windows when a desktop can be reached; otherwise they live off screen.
int RunWindowAndLoop(const wchar_t* cmdJson) {
    if (std::unique_ptr<uikit::IDisplayBackend> desktop = uikit::CreateDesktopDisplay(kLauncherProgram)) {
        uikit::SetDisplay(std::move(desktop));
    }
    SetUpBrowsing();
    if (CreateMainWindow(cmdJson) != nullptr) RunMessageLoop();
    return 0;
}

}  // namespace

// The module's one entry, behind the same catch-all boundary as the libraries' exports: the
// launcher's exit code is 0 whatever happens inside.
extern "C" __attribute__((visibility("default"))) int RunLauncherWindow(const wchar_t* cmdJson) {
    return platform::ExportBoundary(0, [&] { return RunWindowAndLoop(cmdJson); });
}
