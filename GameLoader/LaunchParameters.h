#pragma once
// The launch parameter record and its ten keys, in the fixed order in which command-line
// options are matched and JSON members are read. The window fills the record from the JSON
// command text; the window-less start folds the options into that text by the same table.
// Also what the record takes from the page's open-game request and gives the game client.
#include <cstdint>
#include <string>
#include <vector>

struct LaunchParameters {
    std::wstring m_strWinId;
    std::wstring m_strSource;
    std::wstring m_strTokenLogin;
    std::wstring m_strToken;
    std::wstring m_strTwExt;
    std::int32_t m_nGameInstalled = 0;
    std::wstring m_strGameMgrId;
    std::wstring m_strTypeMode;
    std::wstring m_strInstGamePath;
    std::wstring m_strCacheGamePath;
};

struct LaunchParameterKey {
    const char* key;
    const wchar_t* prefix;
    // The text member the key fills; null for "installed", which fills the number.
    std::wstring LaunchParameters::*member;
};

inline constexpr LaunchParameterKey kLaunchParameterKeys[] = {
    {"winid", L"--winid=", &LaunchParameters::m_strWinId},
    {"source", L"--source=", &LaunchParameters::m_strSource},
    {"tokenLogin", L"--tokenLogin=", &LaunchParameters::m_strTokenLogin},
    {"token", L"--token=", &LaunchParameters::m_strToken},
    {"twext", L"--twext=", &LaunchParameters::m_strTwExt},
    {"installed", L"--installed=", nullptr},
    {"gameMgrId", L"--gameMgrId=", &LaunchParameters::m_strGameMgrId},
    {"typeMode", L"--typeMode=", &LaunchParameters::m_strTypeMode},
    {"instGamePath", L"--instGamePath=", &LaunchParameters::m_strInstGamePath},
    {"cacheGamePath", L"--cacheGamePath=", &LaunchParameters::m_strCacheGamePath},
};

// Fills the record from the JSON command text (UTF-8): each key present as a string sets its
// member, "installed" through its leading decimal number; other members stay as they are.
// False when the text is not JSON; a root that is not an object changes nothing and still
// counts as read. `winIdRead` tells whether the text named the platform window.
bool ReadLaunchParameters(const std::string& utf8Text, LaunchParameters& params, bool& winIdRead);

// Takes a fresh token and twext from the page's open-game request (JSON text), when it holds
// them as strings. False when the text is not JSON; a root that is not an object changes
// nothing and still counts as read.
bool ReadOpenGameRequest(const std::string& utf8Text, LaunchParameters& params);

// The game client's command line, one item per argument, in this order: "--source=" always,
// then "--tokenLogin=", "--token=", "--twext=", "--winid=" (the game-manager window),
// "--typeMode=", "--instGamePath=" and "--cacheGamePath=", each only when its value is not
// empty. Values are as they are: nothing quoted, nothing split.
std::vector<std::wstring> GameClientArguments(const LaunchParameters& params);
