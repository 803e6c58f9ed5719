/*
 * Moves launch data between JSON texts, the LaunchParameters record and the game client's command
 * line. ReadLaunchParameters walks the shared key table, ReadOpenGameRequest overwrites only token
 * and twext, and GameClientArguments turns the record back into options. Both readers fail only
 * for a text that ParseJsonText refuses.
 */
#include "LaunchParameters.h"

#include "JsonText.h"

#include "Text.h"

#include <utility>

bool ReadLaunchParameters(const std::string& utf8Text, LaunchParameters& params, bool& winIdRead) {
    winIdRead = false;
    try {
        Json::Value root;
        if (!ParseJsonText(utf8Text, root)) return false;
        for (const LaunchParameterKey& key : kLaunchParameterKeys) {
            if (!root.isMember(key.key) || !root[key.key].isString()) continue;
            const std::wstring value = platform::Utf8ToWide(root[key.key].asString());
            // The null member marks "installed", the one numeric field, so its text is parsed into
            // m_nGameInstalled and the assignment below must be skipped.
            if (key.member == nullptr) {
                params.m_nGameInstalled = platform::ParseLeadingInt32(value);
                continue;
            }
            params.*key.member = value;
            // winIdRead is set only once the value has been assigned, so a "winid" key that is
            // present but not a string leaves it false.
            if (key.member == &LaunchParameters::m_strWinId) winIdRead = true;
        }
    } catch (...) {
        // A root that is not an object cannot be asked for members; the record stays as it is.
    }
    return true;
}

bool ReadOpenGameRequest(const std::string& utf8Text, LaunchParameters& params) {
    try {
        Json::Value root;
        if (!ParseJsonText(utf8Text, root)) return false;
        const std::pair<const char*, std::wstring LaunchParameters::*> members[] = {
            {"token", &LaunchParameters::m_strToken}, {"twext", &LaunchParameters::m_strTwExt}};
        for (const auto& [key, member] : members) {
            if (root.isMember(key) && root[key].isString()) params.*member = platform::Utf8ToWide(root[key].asString());
        }
    } catch (...) {
        // A root that is not an object has no members: the game starts with what it has.
    }
    return true;
}

std::vector<std::wstring> GameClientArguments(const LaunchParameters& params) {
    // "--source=" is added even when m_strSource is empty, so the list is never empty and always
    // starts with it.
    std::vector<std::wstring> arguments = {L"--source=" + params.m_strSource};
    const std::pair<const wchar_t*, const std::wstring*> items[] = {
        {L"--tokenLogin=", &params.m_strTokenLogin},
        {L"--token=", &params.m_strToken},
        {L"--twext=", &params.m_strTwExt},
        {L"--winid=", &params.m_strGameMgrId},
        {L"--typeMode=", &params.m_strTypeMode},
        {L"--instGamePath=", &params.m_strInstGamePath},
        {L"--cacheGamePath=", &params.m_strCacheGamePath},
    };
    for (const auto& [option, value] : items) {
        if (!value->empty()) arguments.push_back(option + *value);
    }
    return arguments;
}
