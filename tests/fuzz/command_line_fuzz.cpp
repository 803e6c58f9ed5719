// Arbitrary command lines through the splitter, ParseCmdParam, the log redaction and the
// reading of the launch parameters, both of the JSON text ParseCmdParam builds and of the raw
// text. Also checks that a rebuilt command line splits back into its arguments.
#include "CmdParam.h"
#include "LaunchParameters.h"
#include "LogRedaction.h"
#include "Logger.h"

#include "CommandLine.h"
#include "Text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LogDir = "/nonexistent-log-dir/";  // keeps the log off
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::wstring text = platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    std::wstring cmdJson;
    ParseCmdParam(cmdJson, L"prog " + text);
    RedactTokens(text);
    LaunchParameters params;
    bool winIdRead = false;
    ReadLaunchParameters(platform::WideToUtf8(cmdJson), params, winIdRead);
    LaunchParameters raw;
    ReadLaunchParameters(platform::WideToUtf8(text), raw, winIdRead);

    const auto split = platform::CommandLineToArgvW(L"prog " + text);
    if (split) {
        const auto again = platform::CommandLineToArgvW(platform::BuildCommandLine(*split));
        if (!again || *again != *split) std::abort();
    }
    return 0;
}
