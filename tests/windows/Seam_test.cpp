// The seam's Windows side where it is the system's own: code pages, files, the named mutex
// and the registry.
#include "IsolatedEnvironment.h"

#include "FileIO.h"
#include "NamedMutex.h"
#include "ProcessIdentity.h"
#include "Registry.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

// The "ANSI" code page is the system's, whatever it is: conversions agree with the system's
// own, and what it cannot hold becomes "?".
TEST(WindowsText, TheAnsiCodePageIsTheSystems) {
    // One Latin character and one CJK character, so a Western code page can convert the first but
    // not the second.
    const std::wstring text = L"caf\u00e9 \u4f1a";
    char expected[64] = {};
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, expected, sizeof(expected), "?", nullptr);
    EXPECT_EQ(platform::WideToMultiByte(CP_ACP, text), expected);
    EXPECT_EQ(platform::AnsiToWide(expected), platform::MultiByteToWide(CP_ACP, expected));
    // Only on code page 1252 are the exact bytes known: the accented letter is 0xE9 and the CJK
    // character falls back to "?".
    if (::GetACP() == 1252) {
        EXPECT_EQ(platform::WideToMultiByte(CP_ACP, text), "caf\xE9 ?");
    }
    // UTF-8 is UTF-8 everywhere; a byte that starts no character becomes U+FFFD.
    EXPECT_EQ(platform::WideToUtf8(text), "caf\xC3\xA9 \xE4\xBC\x9A");
    // The literal is split so that "b" is not read as another hex digit of \xFF.
    EXPECT_EQ(platform::Utf8ToWide("a\xFF" "b"), L"a\uFFFDb");
    // A character outside the basic plane becomes a surrogate pair on both sides of the
    // comparison.
    EXPECT_EQ(platform::WideToUtf16(L"\U0001F600"), u"\U0001F600");
}

// A thread with a Chinese locale reads GBK: a trail byte 0x5C is part of its character.
TEST(WindowsText, TheThreadsCodePageIsTheThreadLocales) {
    std::size_t gbk = 0, ascii = 0;
    std::thread([&] {
        ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));
        // At offset 0, 0x81 is a lead byte, so the character spans it and 0x5C: length 2.
        gbk = platform::ThreadCharLength("\x81\x5C" "9", 0);
        // At offset 2, "9" is a single byte: length 1.
        ascii = platform::ThreadCharLength("\x81\x5C" "9", 2);
    }).join();
    EXPECT_EQ(gbk, 2u);
    EXPECT_EQ(ascii, 1u);
    // An offset at the end of "ab" has no character left: length 0.
    EXPECT_EQ(platform::ThreadCharLength("ab", 2), 0u);
}

TEST(WindowsFiles, ReplacementIsWholeOrNotAtAll) {
    IsolatedEnvironment environment;
    const std::string path = environment.Root() + "\\setting.xml";
    // fputs returns a non-negative value on success, which the writer reports as true.
    ASSERT_TRUE(platform::WriteFileAtomically(path, [](std::FILE* file) { return std::fputs("old", file) >= 0; }));
    // A writer that fails leaves the old file and no temporary behind.
    EXPECT_FALSE(platform::WriteFileAtomically(path, [](std::FILE* file) {
        std::fputs("half", file);
        return false;
    }));
    std::string content;
    // Reads at most 100 bytes; the file is 3.
    ASSERT_TRUE(platform::ReadFileBounded(path, 100, content));
    EXPECT_EQ(content, "old");
    ASSERT_TRUE(platform::WriteFileAtomically(path, [](std::FILE* file) { return std::fputs("new", file) >= 0; }));
    ASSERT_TRUE(platform::ReadFileBounded(path, 100, content));
    EXPECT_EQ(content, "new");
    // "new" is 3 bytes, over the limit of 2, so the read fails.
    EXPECT_FALSE(platform::ReadFileBounded(path, 2, content));               // larger than allowed
    EXPECT_FALSE(platform::ReadFileBounded(environment.Root(), 100, content));  // a folder
    EXPECT_FALSE(platform::WriteFileAtomically(environment.Root(), [](std::FILE*) { return true; }));

    // A temporary whose writer is gone is removed; a live writer's stays.
    platform::ProcessIdentity gone = platform::CurrentProcessIdentity();
    // Same pid with a different start time names no live process.
    gone.startTime += 1;
    // Built by hand in the form the test expects temporaries to take:
    // "<path>.tmp-<pid>-<start>-<n>".
    const std::string stale = path + ".tmp-" + std::to_string(gone.pid) + "-" + std::to_string(gone.startTime) + "-0";
    const std::string live = platform::TemporaryPathFor(path);
    for (const std::string& temporary : {stale, live}) {
        // Each temporary is created as a file of its own through the same writer.
        ASSERT_TRUE(platform::WriteFileAtomically(temporary, [](std::FILE*) { return true; }));
    }
    // Only the temporary whose writer identity is gone may be removed.
    platform::RemoveStaleTemporaries(path);
    EXPECT_FALSE(platform::PathFileExists(stale));
    EXPECT_TRUE(platform::PathFileExists(live));
}

TEST(WindowsFiles, AppendsKeepLinesWholeAndInOrder) {
    IsolatedEnvironment environment;
    const std::string path = environment.Root() + "\\log.log";
    {
        // Two handles on one file in one process.
        const platform::AppendOnlyFile first(path);
        const platform::AppendOnlyFile second(path);
        ASSERT_TRUE(first.IsOpen() && second.IsOpen());
        EXPECT_TRUE(first.Append("one\r\n"));
        EXPECT_TRUE(second.Append("two\r\n"));
        // Interleaved appends from both handles must land in call order, neither overwriting the
        // other's end.
        EXPECT_TRUE(first.Append("three\r\n"));
    }
    std::string content;
    ASSERT_TRUE(platform::ReadFileBounded(path, 100, content));
    EXPECT_EQ(content, "one\r\ntwo\r\nthree\r\n");
    EXPECT_FALSE(platform::AppendOnlyFile(environment.Root()).IsOpen());
}

TEST(WindowsMutex, TheNameExistsWhileItsFirstHolderLives) {
    {
        const platform::NamedMutex first(L"vornakel_main.exe test");
        // The first creator sees no error.
        EXPECT_EQ(first.LastError(), 0u);
        const platform::NamedMutex second(L"vornakel_main.exe test");
        // Opening the name while the first handle lives reports ERROR_ALREADY_EXISTS.
        EXPECT_EQ(second.LastError(), static_cast<unsigned long>(ERROR_ALREADY_EXISTS));
    }
    // Both handles closed at the end of the block, so the name is free and a new creator sees no
    // error again.
    const platform::NamedMutex again(L"vornakel_main.exe test");
    EXPECT_EQ(again.LastError(), 0u);
}

class WindowsRegistry : public ::testing::Test {
protected:
    // The test keys live under Software\VornakelTest, which TearDown deletes whole.
    static constexpr wchar_t kKey[] = L"Software\\VornakelTest\\Uninstall";
    void TearDown() override { platform::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VornakelTest"); }
    // A key that cannot be opened yields an empty list, like an empty key, so the tests open the
    // key directly where the difference matters.
    std::vector<platform::RegistryValue> Values(const wchar_t* path) {
        std::vector<platform::RegistryValue> values;
        platform::HKEY key = nullptr;
        if (platform::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
        EXPECT_EQ(platform::RegListValues(key, values), ERROR_SUCCESS);
        platform::RegCloseKey(key);
        return values;
    }
};

TEST_F(WindowsRegistry, AReplacedKeyHoldsExactlyTheNewValues) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const std::vector<platform::BYTE> old = platform::RegStringBytes(L"old");
    // A stale value and a child key that the replacement must both remove.
    platform::RegSetValueExW(key, L"Stale", REG_SZ, old.data(), static_cast<platform::DWORD>(old.size()));
    platform::HKEY child = nullptr;
    platform::RegCreateKeyExW(key, L"Child", KEY_ALL_ACCESS, &child);
    platform::RegCloseKey(child);
    platform::RegCloseKey(key);

    // A string with a CJK character, a DWORD and the default value, whose name is empty.
    const std::vector<platform::RegistryValue> values = {
        {L"DisplayName", REG_SZ, L"Vornakel \u4f1a", 0},
        {L"EstimatedSize", REG_DWORD, L"", 4096},
        {L"", REG_SZ, L"default", 0},
    };
    ASSERT_EQ(platform::RegReplaceTreeW(HKEY_CURRENT_USER, kKey, values), ERROR_SUCCESS);
    std::vector<platform::RegistryValue> stored = Values(kKey);
    // Exactly three: the stale value did not survive.
    ASSERT_EQ(stored.size(), 3u);
    // The system's enumeration order is its own: compare by name.
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // After sorting, the empty name of the default value comes first.
    EXPECT_EQ(stored[0].name, L"");
    EXPECT_EQ(stored[0].text, L"default");
    EXPECT_EQ(stored[1].name, L"DisplayName");
    EXPECT_EQ(stored[1].text, L"Vornakel \u4f1a");
    EXPECT_EQ(stored[2].name, L"EstimatedSize");
    EXPECT_EQ(stored[2].number, 4096u);
    EXPECT_TRUE(Values(L"Software\\VornakelTest\\Uninstall\\Child").empty());
    // The child key is gone entirely, not merely emptied.
    ASSERT_EQ(platform::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VornakelTest\\Uninstall\\Child", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);

    // A new key is made the same way, and deleted with all it holds.
    ASSERT_EQ(platform::RegReplaceTreeW(HKEY_CURRENT_USER, L"Software\\VornakelTest\\Fresh", values), ERROR_SUCCESS);
    EXPECT_EQ(Values(L"Software\\VornakelTest\\Fresh").size(), 3u);
    EXPECT_EQ(platform::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VornakelTest\\Fresh"), ERROR_SUCCESS);
    EXPECT_EQ(platform::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VornakelTest\\Fresh", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(WindowsRegistry, StringsTravelAsUtf16WithTheirTerminator) {
    // UTF-16 little-endian with a two-byte terminator: 'a' gives 61 00, U+4F1A gives 1A 4F, then
    // 00 00, six bytes in all.
    const std::vector<platform::BYTE> bytes = platform::RegStringBytes(L"a\u4f1a");
    EXPECT_EQ(bytes, (std::vector<platform::BYTE>{'a', 0, 0x1a, 0x4f, 0, 0}));
    EXPECT_EQ(platform::RegStringFromBytes(bytes.data(), static_cast<platform::DWORD>(bytes.size())), L"a\u4f1a");
    // Three bytes hold one whole unit and half of the next; the half is dropped.
    EXPECT_EQ(platform::RegStringFromBytes(bytes.data(), 3), L"a");  // an odd byte is no unit
}

}  // namespace
