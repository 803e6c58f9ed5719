#include "Text.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <thread>

namespace {

TEST(Text, AnsiRoundTripKeepsChineseAndEmpty) {
    for (const std::wstring& text : {std::wstring(), std::wstring(L"TW"), std::wstring(L"网络异常 D:\\游戏")}) {
        EXPECT_EQ(platform::AnsiToWide(platform::WideToMultiByte(CP_ACP, text)), text);
    }
    EXPECT_EQ(platform::WideToMultiByte(CP_UTF8, L"释放"), "\xE9\x87\x8A\xE6\x94\xBE");
}

TEST(Text, InvalidInputIsReplacedNotDropped) {
    EXPECT_EQ(platform::AnsiToWide("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(platform::AnsiToWide("\xE9\x87"), L"\uFFFD\uFFFD");  // truncated sequence
    EXPECT_EQ(platform::WideToMultiByte(CP_ACP, std::wstring(1, static_cast<wchar_t>(0xD800))), "?");
}

struct ReplaceRow {
    const wchar_t* text;
    const wchar_t* search;
    const wchar_t* replacement;
    const wchar_t* expected;
};

TEST(Text, ReplaceAllResumesAfterEachReplacement) {
    const ReplaceRow rows[] = {
        {L"a/b/c", L"/", L"\\", L"a\\b\\c"},
        {L"aaa", L"a", L"aa", L"aaaaaa"},  // never rescans the inserted text
        {L"abab", L"ab", L"", L""},
        {L"abc", L"", L"x", L"abc"},
        {L"xyz", L"q", L"r", L"xyz"},
    };
    for (const ReplaceRow& row : rows) {
        std::wstring text = row.text;
        platform::ReplaceAll(text, row.search, row.replacement);
        EXPECT_EQ(text, row.expected) << "input " << platform::WideToUtf8(row.text);
    }
}

TEST(Text, LeadingDecimalLikeAHandleConversion) {
    const std::pair<const wchar_t*, std::int32_t> rows[] = {
        {L"1050", 1050},   {L"  -5", -5},         {L"+7x", 7},          {L"12abc", 12},
        {L"abc", 0},       {L"", 0},              {L"\t\n 42", 42},     {L"- 5", 0},
        {L"2147483647", 2147483647},               {L"99999999999", 2147483647},
        {L"-2147483648", -2147483647 - 1},         {L"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : rows) {
        EXPECT_EQ(platform::ParseLeadingInt32(text), expected) << platform::WideToUtf8(text);
    }
}

TEST(Text, Utf16CountsSurrogatePairs) {
    EXPECT_EQ(platform::WideToUtf16(L"1"), u"1");
    EXPECT_EQ(platform::WideToUtf16(L"\U0001F600").size(), 2u);
}

}  // namespace

namespace {

// A thread of a library's host may use a locale of its own (uselocale): the thread's code page
// follows it, the system's stays the process's, so a host's command line is read in the
// process's character set whatever thread asks.
TEST(Text, TheSystemCodePageIsTheProcesssAndTheThreadsCodePageTheThreads) {
    IsolatedEnvironment folder;
    const std::string target = folder.Root() + "/zh_CN.GBK";
    ASSERT_EQ(std::system(("localedef -i zh_CN -f GBK " + target + " 2>/dev/null").c_str()), 0);
    setenv("LOCPATH", folder.Root().c_str(), 1);
    const locale_t gbk = newlocale(LC_ALL_MASK, "zh_CN.GBK", static_cast<locale_t>(0));
    unsetenv("LOCPATH");
    ASSERT_NE(gbk, static_cast<locale_t>(0));
    std::wstring system;
    std::wstring thread;
    std::size_t trailLength = 0;
    std::thread([&] {
        uselocale(gbk);
        system = platform::MultiByteToWide(CP_ACP, "\xE4\xB8\xAD");  // 中 in UTF-8, the process's
        thread = platform::MultiByteToWide(CP_THREAD_ACP, "\xD6\xD0");  // 中 in GBK
        trailLength = platform::ThreadCharLength("\x81\x5C", 0);
        uselocale(LC_GLOBAL_LOCALE);
    }).join();
    freelocale(gbk);
    EXPECT_EQ(system, L"中");
    EXPECT_EQ(thread, L"中");
    EXPECT_EQ(trailLength, 2u);
    EXPECT_EQ(platform::ThreadCharLength("\x81\x5C", 0), 1u);  // this thread reads UTF-8: no character starts there
}

}  // namespace
