// The registry is the system's own. Replacing a key all at once runs in a registry
// transaction, so a reader, or a process killed halfway, sees the old key or the new one.
// Where the system has no registry transactions (Wine), the new key is written whole under a
// name of its own beside the old one and renamed into place; only between the two renames is
// neither under the name.
#include "Registry.h"

#include "Text.h"

#include <ktmw32.h>

namespace platform {
namespace {

// Creates a kernel transaction at construction. INVALID_HANDLE_VALUE marks a failed creation,
// which is checked before use.
struct TransactionHandle {
    HANDLE handle = ::CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
    ~TransactionHandle() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

// REG_DWORD values become four little-endian bytes, so number 0x01020304 gives 04 03 02 01. Every
// other type is written from text as a UTF-16 string.
std::vector<BYTE> Bytes(const RegistryValue& value) {
    if (value.type != REG_DWORD) return RegStringBytes(value.text);
    std::vector<BYTE> bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(value.number >> (8 * i)));
    return bytes;
}

// Deletes the subkey with everything below it; whether the system's tree deletion removes the
// key itself or only what it holds, the key is gone afterwards.
LONG DeleteKeyAndTree(HKEY key, const wchar_t* subKey) {
    const LONG status = ::RegDeleteTreeW(key, subKey);
    if (status != ERROR_SUCCESS) return status;
    // RegDeleteTreeW succeeded, so a missing key here only means the tree call already removed it.
    const LONG deleted = ::RegDeleteKeyExW(key, subKey, 0, 0);
    return deleted == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : deleted;
}

// Wine exports the transacted registry calls but does not implement them.
bool HasRegistryTransactions() {
    // Wine's ntdll exports wine_get_version. The check runs once and its answer is kept for the
    // life of the process.
    static const bool has = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
    return has;
}

// Stops at the first value that fails and returns its status; values before it stay written in
// key.
LONG SetValues(HKEY key, const std::vector<RegistryValue>& values) {
    for (const RegistryValue& value : values) {
        const std::vector<BYTE> bytes = Bytes(value);
        const LONG status = ::RegSetValueExW(key, value.name.c_str(), 0, value.type, bytes.data(), static_cast<DWORD>(bytes.size()));
        if (status != ERROR_SUCCESS) return status;
    }
    return ERROR_SUCCESS;
}

// Opens key itself inside the transaction, deletes the old subtree, creates subKey anew and writes
// values, all in that one transaction. Any failure rolls back and leaves the old key untouched;
// only the commit makes the change visible.
LONG ReplaceInTransaction(HKEY key, const wchar_t* subKey, const std::vector<RegistryValue>& values) {
    TransactionHandle transaction;
    if (transaction.handle == INVALID_HANDLE_VALUE) return static_cast<LONG>(::GetLastError());
    HKEY root = nullptr;
    LONG status = ::RegOpenKeyTransactedW(key, nullptr, 0, KEY_ALL_ACCESS, &root, transaction.handle, nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = DeleteKeyAndTree(root, subKey);
    // A subkey that does not exist yet is nothing to delete, not an error.
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    HKEY replaced = nullptr;
    if (status == ERROR_SUCCESS) {
        status = ::RegCreateKeyTransactedW(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                           &replaced, nullptr, transaction.handle, nullptr);
    }
    if (status == ERROR_SUCCESS) status = SetValues(replaced, values);
    if (replaced != nullptr) ::RegCloseKey(replaced);
    ::RegCloseKey(root);
    if (status != ERROR_SUCCESS) {
        ::RollbackTransaction(transaction.handle);
        return status;
    }
    return ::CommitTransaction(transaction.handle) ? ERROR_SUCCESS : static_cast<LONG>(::GetLastError());
}

// Writes the new key as a sibling, moves the old one aside, then renames the new one into place.
// For Software\App\Settings, the parent Software\App is created if missing. The sibling is
// Settings.new- followed by the process id and tick count, so two writers do not share a temporary
// name.
LONG ReplaceByRenaming(HKEY key, const std::wstring& subKey, const std::vector<RegistryValue>& values) {
    const std::size_t slash = subKey.rfind(L'\\');
    const std::wstring parentPath = slash == std::wstring::npos ? std::wstring() : subKey.substr(0, slash);
    const std::wstring leaf = slash == std::wstring::npos ? subKey : subKey.substr(slash + 1);
    HKEY parent = nullptr;
    LONG status = ::RegCreateKeyExW(key, parentPath.empty() ? nullptr : parentPath.c_str(), 0, nullptr,
                                    REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &parent, nullptr);
    if (status != ERROR_SUCCESS) return status;
    const std::wstring suffix = std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount64());
    const std::wstring fresh = leaf + L".new-" + suffix;
    const std::wstring old = leaf + L".old-" + suffix;
    HKEY written = nullptr;
    status = ::RegCreateKeyExW(parent, fresh.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &written, nullptr);
    if (status == ERROR_SUCCESS) {
        status = SetValues(written, values);
        ::RegCloseKey(written);
    }
    bool hadOld = false;
    if (status == ERROR_SUCCESS) {
        const LONG moved = ::RegRenameKey(parent, leaf.c_str(), old.c_str());
        hadOld = moved == ERROR_SUCCESS;
        // A missing old key is no error: hadOld stays false and there is nothing to put back.
        if (moved != ERROR_SUCCESS && moved != ERROR_FILE_NOT_FOUND) status = moved;
    }
    if (status == ERROR_SUCCESS) {
        status = ::RegRenameKey(parent, fresh.c_str(), leaf.c_str());
        // The old key goes back where it was when the new one cannot take its place.
        if (status != ERROR_SUCCESS && hadOld) ::RegRenameKey(parent, old.c_str(), leaf.c_str());
    }
    // After success the old key is removed; after a failure the fresh one is. A failure of this
    // cleanup is not reported.
    DeleteKeyAndTree(parent, status == ERROR_SUCCESS ? old.c_str() : fresh.c_str());
    ::RegCloseKey(parent);
    return status;
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result) {
    return ::RegOpenKeyExW(key, subKey, options, access, result);
}

LONG RegCreateKeyExW(HKEY key, const wchar_t* subKey, REGSAM access, HKEY* result, DWORD* disposition) {
    // Creates keys that persist, with default security.
    return ::RegCreateKeyExW(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, result, disposition);
}

LONG RegCloseKey(HKEY key) { return ::RegCloseKey(key); }

LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* type, BYTE* data, DWORD* dataSize) {
    return ::RegQueryValueExW(key, valueName, nullptr, type, data, dataSize);
}

LONG RegSetValueExW(HKEY key, const wchar_t* valueName, DWORD type, const BYTE* data, DWORD dataSize) {
    return ::RegSetValueExW(key, valueName, 0, type, data, dataSize);
}

LONG RegDeleteValueW(HKEY key, const wchar_t* valueName) { return ::RegDeleteValueW(key, valueName); }

LONG RegDeleteTreeW(HKEY key, const wchar_t* subKey) {
    // An empty or null subKey clears everything under key but keeps key itself; any other subKey
    // is removed together with its tree.
    if (subKey == nullptr || subKey[0] == L'\0') return ::RegDeleteTreeW(key, nullptr);
    return DeleteKeyAndTree(key, subKey);
}

LONG RegReplaceTreeW(HKEY key, const wchar_t* subKey, const std::vector<RegistryValue>& values) {
    // Replacing deletes and recreates a named subkey, so key itself cannot be the target.
    if (subKey == nullptr || subKey[0] == L'\0') return ERROR_INVALID_PARAMETER;
    return HasRegistryTransactions() ? ReplaceInTransaction(key, subKey, values) : ReplaceByRenaming(key, subKey, values);
}

// Reads every value of key into values, which is cleared first. Buffers are sized once: the
// longest name plus one for its terminator, and the longest data plus two spare bytes. On an
// error, the values read so far stay in values.
LONG RegListValues(HKEY key, std::vector<RegistryValue>& values) {
    values.clear();
    DWORD count = 0, longestName = 0, longestData = 0;
    LONG status = ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                                     &longestData, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return status;
    std::wstring name(longestName + 1, L'\0');
    std::vector<BYTE> data(longestData + 2);
    for (DWORD index = 0; index < count; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        status = ::RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        // Running out before count, as when values were removed since the query, ends the list
        // early.
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return status;
        RegistryValue value;
        value.name.assign(name.data(), nameLength);
        value.type = type;
        // Only a four-byte REG_DWORD becomes a number, read little-endian so that 04 03 02 01
        // gives 0x01020304. Any other value, including a REG_DWORD of another size, is read as
        // UTF-16 text.
        if (type == REG_DWORD && dataSize == 4) {
            value.number = static_cast<DWORD>(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24));
        } else {
            value.text = RegStringFromBytes(data.data(), dataSize);
        }
        values.push_back(std::move(value));
    }
    return ERROR_SUCCESS;
}

// Lays out each UTF-16 unit low byte first and ends with two zero bytes, so L"Hi" gives 48 00 69
// 00 00 00.
std::vector<BYTE> RegStringBytes(std::wstring_view text) {
    std::vector<BYTE> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const wchar_t unit : text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Reads UTF-16 units, low byte first, up to the first zero unit. A trailing odd byte is dropped,
// so size 5 reads only the first four bytes.
std::wstring RegStringFromBytes(const BYTE* data, DWORD size) {
    std::wstring text;
    for (DWORD i = 0; i + 1 < size; i += 2) {
        const wchar_t unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

}  // namespace platform
