#include "GameLoaderWnd.h"
#include "LauncherResources.h"

#include "CustomMessages.h"
#include "CustomMsgBox.h"
#include "DownloadBackground.h"
#include "GameClientSupervision.h"
#include "GameCode.h"
#include "GameStart.h"
#include "IeBrowserUI.h"
#include "InstallRegistration.h"
#include "LogRedaction.h"
#include "Logger.h"
#include "PlatformNotice.h"
#include "PlatformSettings.h"
#include "StartAddress.h"
#include "WebBrowserEvent.h"
#include "WindowActivation.h"

#include "BrowserControl.h"
#include "Directories.h"
#include "Resources.h"
#include "Text.h"
#include "UIContainer.h"
#include "UILabel.h"
#include "display/DisplayBackend.h"

#include <thread>
#include <utility>

namespace {

constexpr int kWindowIcon = kLauncherIconId;
constexpr int kTrayExitItem = 16;
// SC_MOVE with HTCAPTION in its low bits: the desktop's move at the pointer.
constexpr platform::WPARAM kMoveByCaption = 0xF012;

bool IsIeBrowser(std::string_view className) {
    constexpr std::string_view kName = "iebrowser";
    if (className.size() != kName.size()) return false;
    for (std::size_t i = 0; i < kName.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(className[i])) != kName[i]) return false;
    }
    return true;
}

}  // namespace

GameLoaderWnd::GameLoaderWnd(std::wstring cmdJson) : m_strCmdJson(std::move(cmdJson)) {}

GameLoaderWnd::~GameLoaderWnd() { platform::PostQuitMessage(0); }

std::unique_ptr<uikit::CControlUI> GameLoaderWnd::CreateControl(std::string_view className) {
    if (!IsIeBrowser(className)) return nullptr;
    return std::make_unique<CIeBrowserUI>(GetHWND(), GameSiteOrigin());
}

void GameLoaderWnd::InitWindow() {
    const platform::HICON icon = platform::LoadIconW(kWindowIcon);
    platform::SendMessageW(GetHWND(), WM_SETICON, ICON_SMALL, platform::ParamFromHandle(icon));
    platform::SendMessageW(GetHWND(), WM_SETICON, ICON_BIG, platform::ParamFromHandle(icon));
    m_pBrowserEvent = std::make_unique<CWebBrowserEvent>(GetHWND());
    m_pBrowser = m_PaintManager.FindControlAs<CIeBrowserUI>("ie");
    m_pWizardTab = m_PaintManager.FindControlAs<uikit::CTabLayoutUI>("wizardTab");
    m_pProgress = m_PaintManager.FindControlAs<uikit::CProgressUI>("progress");
    m_pProgressTip = m_PaintManager.FindControlAs<uikit::CLabelUI>("progTip");
    m_pDownloadPage = m_PaintManager.FindControl("vLayoutDownload");
    const std::string_view background = DownloadBackgroundFor(kGameCode);
    if (m_pDownloadPage != nullptr && !background.empty()) m_pDownloadPage->SetBkImage(std::string(background));
    m_strGameCode = platform::AnsiToWide(kGameCode);
    BuildGameExePath();
    ParseCmdJson();
    m_strInstallDir = InstallDirectory(m_params.m_strInstGamePath, m_strGameCode);
    if (m_params.m_strTypeMode == L"1" && !m_params.m_strGameMgrId.empty()) {
        platform::PostMessageW(platform::HandleFromText(m_params.m_strGameMgrId), WM_GAMEMGR_LAUNCHER_STARTED, 0, 0);
    }
    SetLoginSource(m_params.m_strSource, SettingsPath());
    LOG_WRITE(2, L"m_nGameInstalled is " << m_params.m_nGameInstalled);
    if (m_params.m_nGameInstalled == 1) platform::SuppressPersistentCookies();
    m_strFileParam = GetBagFileParam(m_strGameCode);
    LOG_WRITE(2, L"GetBagFileParam fileparam=" << m_strFileParam);
    if (m_pWizardTab != nullptr) m_pWizardTab->SelectItem(0);
    if (m_params.m_strTokenLogin == L"1") {
        LoadGame();
    } else {
        LoadWeb();
    }
}

void GameLoaderWnd::LoadWeb() {
    LOG_WRITE(2, L"GameLoaderWnd LoadWeb");
    if (m_pBrowser == nullptr) return;
    m_pBrowser->SetWebBrowserEventHandler(m_pBrowserEvent.get());
    if (platform::BrowserControl* browser = m_pBrowser->GetBrowser()) browser->SetSilent(true);
    const std::wstring address = BuildStartAddress(GameSiteBaseAddress(), m_strFileParam, m_params);
    LOG_WRITE(2, L"fileparam=" << m_strFileParam);
    m_pBrowser->Navigate(address);
    m_pBrowser->SetVisible(false);
}

platform::LRESULT GameLoaderWnd::HandleMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    // A double click on the caption neither maximises nor restores the window.
    if (message == WM_NCLBUTTONDBLCLK) return 0;
    if (message == WM_LAUNCHER_TRAY && lParam == WM_RBUTTONDOWN) ShowTrayMenu();
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

platform::LRESULT GameLoaderWnd::HandleCustomMessage(platform::UINT message, platform::WPARAM wParam,
                                                     platform::LPARAM lParam, bool& bHandled) {
    bHandled = true;
    switch (message) {
    case WM_LAUNCHER_SHOW:
        if (m_pBrowser != nullptr) m_pBrowser->SetVisible(true);
        if (m_params.m_strToken != L"1") {
            if (platform::IsWindow(GetHWND())) platform::ShowWindow(GetHWND(), SW_SHOWNORMAL);
            TopMainWnd();
        }
        return 0;
    case WM_LAUNCHER_MINIMIZE: platform::ShowWindow(GetHWND(), SW_MINIMIZE); return 0;
    case WM_LAUNCHER_CLOSE: OnBtnCloseClick(); return 0;
    case WM_LAUNCHER_OPEN_GAME:
        // Its parameter is an address that only the page's bridge in this process may send.
        if (platform::InMessageFromOtherProcess()) {
            LOG_WRITE(0, L"WM_LAUNCHER_OPEN_GAME from another process refused");
            return 0;
        }
        OnOpenGame(reinterpret_cast<std::string*>(wParam));
        return 0;
    case WM_LAUNCHER_DRAG: platform::SendMessageW(GetHWND(), WM_SYSCOMMAND, kMoveByCaption, 0); return 0;
    case WM_LAUNCHER_ACTIVATE: TopMainWnd(); return 0;
    case WM_LAUNCHER_UNPACKED: OnUnpacked(wParam); return 0;
    case WM_LAUNCHER_KILL_GAME: OnKillGame(wParam); return 0;
    case WM_LAUNCHER_PROGRESS: OnProgress(wParam); return 0;
    case WM_COPYDATA: {
        // A second start's activation token, for the raise that its WM_LAUNCHER_ACTIVATE asks.
        const auto* data = reinterpret_cast<const platform::COPYDATASTRUCT*>(lParam);
        std::string token;
        if (data == nullptr || !ReadActivationToken(*data, token)) {
            bHandled = false;
            return 0;
        }
        m_strActivationToken = token;
        LOG_WRITE(2, L"activation token from a second start, " << token.size() << L" characters");
        return 1;
    }
    case WM_LAUNCHER_NET_ERROR:
        uikit::Display().ShowMessageBox(GetHWND(), L"网络连接异常", L"提示");
        OnBtnCloseClick();
        return 0;
    default: bHandled = false; return 0;
    }
}

void GameLoaderWnd::OnProgress(platform::WPARAM percent) {
    if (m_pProgress == nullptr) return;
    const int old = m_pProgress->GetValue();
    if (percent != static_cast<platform::WPARAM>(old) && percent >= static_cast<platform::WPARAM>(m_pProgress->GetMinValue()) &&
        percent <= static_cast<platform::WPARAM>(m_pProgress->GetMaxValue())) {
        m_pProgress->SetValue(static_cast<int>(percent));
    }
    if (old == 100 && m_pProgressTip != nullptr) m_pProgressTip->SetText("正在释放文件");
}

void GameLoaderWnd::OnUnpacked(platform::WPARAM result) {
    if (result == 0) {
        if (GameStartAlreadyMade(L"WM_LAUNCHER_UNPACKED")) return;
        RegisterInstall();
        BuildGameExePath();
        if (m_pProgressTip != nullptr) m_pProgressTip->SetText("正在启动游戏");
        LoadGame();
        return;
    }
    // Either button of the box closes the window too; this path sends no platform notice.
    ShowMsgBox(GetHWND(), L"释放文件出错");
    if (platform::IsWindow(GetHWND())) platform::PostMessageW(GetHWND(), WM_CLOSE, 1, 0);
}

void GameLoaderWnd::OnClick(uikit::TNotifyUI& msg) {
    const std::string& name = msg.pSender->GetName();
    if (name == "btnClose") {
        OnBtnCloseClick();
    } else if (name == "btnMin") {
        platform::ShowWindow(GetHWND(), SW_MINIMIZE);
    }
}

platform::LRESULT GameLoaderWnd::OnSysCommand(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                                              bool& bHandled) {
    // The desktop's close button, Alt+F4 and the taskbar's close all arrive here.
    if (wParam == SC_CLOSE) {
        LOG_WRITE(2, L"点击任务栏关闭窗口");
        bHandled = true;
        OnBtnCloseClick();
        return 0;
    }
    return WindowImplBase::OnSysCommand(message, wParam, lParam, bHandled);
}

void GameLoaderWnd::OnBtnCloseClick() {
    if (m_params.m_strSource == L"TW" && !m_params.m_strWinId.empty()) {
        LOG_WRITE(2, L"GameLoaderWnd close wnd");
        NotifyPlatformWindow(m_params.m_strWinId);
    }
    if (platform::IsWindow(GetHWND())) platform::PostMessageW(GetHWND(), WM_CLOSE, 1, 0);
}

void GameLoaderWnd::OnFinalMessage(platform::HWND hwnd) { delete this; }

void GameLoaderWnd::ShowTrayMenu() {
    const uikit::UISize cursor = uikit::Display().CursorPos();
    platform::SetForegroundWindow(GetHWND());
    const int chosen = uikit::Display().TrackPopupMenu(GetHWND(), {{kTrayExitItem, L"退出"}}, cursor.cx, cursor.cy);
    if (chosen == kTrayExitItem) OnBtnCloseClick();
}

void GameLoaderWnd::TopMainWnd() {
    LOG_WRITE(2, L"OnShowMainWnd enter");
    if (platform::IsIconic(GetHWND())) platform::ShowWindow(GetHWND(), SW_RESTORE);
    // The window manager raises and activates the window from whatever has the focus now;
    // there is no input of other threads to attach to. A desktop that lets only a program it
    // started activate a window is shown the token the second start was given.
    if (!m_strActivationToken.empty()) SetActivationToken(std::exchange(m_strActivationToken, std::string()));
    platform::SetWindowPos(GetHWND(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    platform::SetWindowPos(GetHWND(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

bool GameLoaderWnd::ParseCmdJson() {
    if (m_strCmdJson.empty()) {
        LOG_WRITE(2, L"m_strCmdJson is empty");
        return false;
    }
    LOG_WRITE(2, L"m_strCmdJson is:" << RedactTokens(m_strCmdJson));
    bool winIdRead = false;
    // The JSON library reads UTF-8, whatever the locale's character set.
    if (!ReadLaunchParameters(platform::WideToUtf8(m_strCmdJson), m_params, winIdRead)) {
        LOG_WRITE(0, L"reader.parse:" << RedactTokens(m_strCmdJson) << L" false");
        return false;
    }
    if (winIdRead) SetPlatformWindowId(m_params.m_strWinId, SettingsPath());
    return true;
}

// --- the game's start ---------------------------------------------------------------------

void GameLoaderWnd::BuildGameExePath() { m_strGameExePath = GameExePath(m_strGameCode); }

bool GameLoaderWnd::GameStartAlreadyMade(const wchar_t* request) const {
    if (!m_bGameStartMade) return false;
    LOG_WRITE(2, request << L" ignored: the game client has been started already");
    return true;
}

void GameLoaderWnd::LoadGame() {
    LOG_WRITE(2, L"GameLoaderWnd LoadGame start");
    if (m_params.m_strToken.empty()) return;
    // The window is closing after the first start: a double click, a late request or a second
    // unpack notice starts nothing more.
    if (GameStartAlreadyMade(L"LoadGame")) return;
    m_bGameStartMade = true;
    const platform::HWND gameManager = platform::HandleFromText(m_params.m_strGameMgrId);
    if (!platform::PathFileExistsW(m_strGameExePath)) {
        LOG_WRITE(2, L"PathFileExists " << m_strGameExePath << L" not exists");
        platform::PostMessageW(gameManager, WM_GAMEMGR_START_FAILED, 0, 0);
    } else {
        if (platform::IsWindow(GetHWND())) platform::ShowWindow(GetHWND(), SW_HIDE);
        int errorCode = 0;
        if (!StartGameClient(m_strGameExePath, m_params, errorCode)) {
            // Beyond the rules: 1347 carries no reason, so the log keeps the system's.
            LOG_WRITE(0, L"start game client false:" << errorCode);
            platform::PostMessageW(gameManager, WM_GAMEMGR_START_FAILED, 0, 0);
        }
    }
    if (platform::IsWindow(GetHWND())) platform::PostMessageW(GetHWND(), WM_CLOSE, 1, 0);
}

void GameLoaderWnd::OnOpenGame(std::string* request) {
    const std::string text = request != nullptr ? *request : std::string();
    delete request;
    if (GameStartAlreadyMade(L"open_game")) return;
    if (!ReadOpenGameRequest(text, m_params)) {
        LOG_WRITE(0, L"reader.parse:" << RedactTokens(platform::Utf8ToWide(text)) << L" false");
        return;
    }
    LoadGame();
}

// --- install registration -----------------------------------------------------------------

// The old entries are replaced, never removed first: a registration that is killed or cannot
// write (a full disk) leaves the old key and the old desktop entry, or the new ones.
void GameLoaderWnd::RegisterInstall() {
    CreateDesktopShortcut();
    WriteUninstallKey();
}

void GameLoaderWnd::CreateDesktopShortcut() {
    // A start by the platform keeps no link of its own.
    if (m_params.m_strSource == L"TW") {
        DeleteDesktopShortcut();
        return;
    }
    const std::wstring target = LauncherInInstallDirectory(m_strInstallDir, m_strGameCode);
    if (!CreateShortcut(DesktopShortcutPath(), target, target)) LOG_WRITE(0, L"create desktop shortcut false");
}

void GameLoaderWnd::WriteUninstallKey() {
    const platform::LONG status = ReplaceUninstallKey(m_strGameCode, m_strInstallDir);
    if (status != ERROR_SUCCESS) LOG_WRITE(0, L"write uninstall key false:" << status);
}

// --- the game's clients -------------------------------------------------------------------

void GameLoaderWnd::OnKillGame(platform::WPARAM flag) {
    if (flag != 0) {
        ShowMsgBox(GetHWND(), L"网络异常");
        return;
    }
    // One worker does the clean-up while this thread waits for it, as the platform expects
    // the call to return only when it is done.
    std::thread worker(&KillGameLoop);
    worker.join();
}
