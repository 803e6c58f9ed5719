// Every reader of outside JSON takes the same texts: comments and white space may follow the
// value, anything else after it makes the text "not JSON".
#include "CallCppFunc.h"
#include "GameExit.h"
#include "GameLoaderWnd.h"
#include "GameStart.h"
#include "JsonText.h"

#include "IsolatedEnvironment.h"

#include "Text.h"

#include <gtest/gtest.h>

namespace {

struct TailRow {
    const char* name;
    std::string tail;
    bool accepted;
};

void PrintTo(const TailRow& row, std::ostream* out) { *out << row.name; }

class JsonTails : public ::testing::TestWithParam<TailRow> {
protected:
    IsolatedEnvironment m_environment;
};

TEST_P(JsonTails, TheSameTailIsTakenOrRefusedByEveryEntryPoint) {
    const TailRow& row = GetParam();
    // The page's bridge call.
    EXPECT_EQ(ReadBridgeCall("{\"funcation_name\":\"min_wnd\"}" + row.tail),
              row.accepted ? BridgeFunction::MinimizeWindow : BridgeFunction::None);
    // The page's open-game request.
    LaunchParameters params;
    EXPECT_EQ(ReadOpenGameRequest("{\"token\":\"新令牌\"}" + row.tail, params), row.accepted);
    EXPECT_EQ(params.m_strToken, row.accepted ? L"新令牌" : L"");
    // The command line, as the window reads it and as the game-exit check does.
    GameLoaderWnd window(platform::Utf8ToWide("{\"source\":\"QQ\",\"winid\":\"4321\"}" + row.tail));
    EXPECT_EQ(window.ParseCmdJson(), row.accepted);
    EXPECT_EQ(window.m_params.m_strWinId, row.accepted ? L"4321" : L"");
    int type = 0;
    EXPECT_EQ(ReadGameExitType(platform::Utf8ToWide("{\"type\":1}" + row.tail), type), row.accepted);
    EXPECT_EQ(type, row.accepted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JsonTails,
    ::testing::ValuesIn(std::vector<TailRow>{
        {"nothing", "", true},
        {"white_space", " \t\r\n", true},
        {"line_comment", " // tail", true},
        {"line_comment_then_lines", " // c\n\n", true},
        {"block_comment", " /* platform */", true},
        {"comments_one_after_another", "/* a */ // b\n /* c */\n", true},
        {"chinese_comment", " // 平台", true},
        {"unclosed_block_comment", " /* platform", false},
        {"lone_slash", " /", false},
        {"garbage", " x", false},
        {"second_value", " {}", false},
        {"garbage_after_comment", " /* c */ x", false},
        {"garbage_on_the_line_after_a_comment", " // c\nx", false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
