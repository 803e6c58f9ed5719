#pragma once
// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE as ".reg" hive files, read and
// changed under a lock and replaced atomically, so several processes can write at once.
// A hive file that does not parse makes every operation on it fail and is never overwritten.
#include "SystemNames.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A value as callers see it.
struct RegistryValue {
    std::wstring name;  // empty: the default value
    DWORD type = REG_SZ;
    std::wstring text;
    DWORD number = 0;
};

// Opens an existing key; never creates one.
LONG RegOpenKeyExW(HKEY key, const wchar_t* subKey, DWORD options, REGSAM access, HKEY* result);
// Opens the key, creating it and its parents when missing.
LONG RegCreateKeyExW(HKEY key, const wchar_t* subKey, REGSAM access, HKEY* result, DWORD* disposition = nullptr);
LONG RegCloseKey(HKEY key);

// REG_SZ data are UTF-16LE bytes; a read gives the text and its terminator, 2 × (characters
// + 1) bytes. A buffer that is too small gives ERROR_MORE_DATA with the size needed. A null
// or empty name stands for the key's unnamed default value.
LONG RegQueryValueExW(HKEY key, const wchar_t* valueName, DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegSetValueExW(HKEY key, const wchar_t* valueName, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValueW(HKEY key, const wchar_t* valueName);
// Deletes the subkey (the key itself when subKey is null or empty) and everything below it.
LONG RegDeleteTreeW(HKEY key, const wchar_t* subKey);
// Replaces the subkey and everything below it by a key holding exactly these values, in
// this order, in one step: every reader, and a process killed at any moment, sees the old
// key or the new one, never a part; when the hive cannot be written the old key stays.
LONG RegReplaceTreeW(HKEY key, const wchar_t* subKey, const std::vector<RegistryValue>& values);
// The values of the key, in the hive's order.
LONG RegListValues(HKEY key, std::vector<RegistryValue>& values);

// The bytes of a REG_SZ value: the text as UTF-16LE with its terminating zero unit.
std::vector<BYTE> RegStringBytes(std::wstring_view text);
// The text of REG_SZ bytes, up to the first zero unit (or their end).
std::wstring RegStringFromBytes(const BYTE* data, DWORD size);

// Where a hive is kept: $XDG_CONFIG_HOME/tidewell/HKEY_CURRENT_USER.reg, and
// <first of $XDG_CONFIG_DIRS>/tidewell/HKEY_LOCAL_MACHINE.reg.
std::string RegistryHivePath(HKEY root);

}  // namespace platform
