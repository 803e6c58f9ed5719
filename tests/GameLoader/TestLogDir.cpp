// The launcher's log of the unit tests goes to the isolated data folder of the test run (on
// Windows, where the whole Wine prefix is the run's own, to its temporary folder), never to
// the folder the tests run in.
#include "Logger.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class IsolatedLog : public ::testing::Environment {
public:
    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const std::filesystem::path base = dataHome != nullptr ? dataHome : std::filesystem::temp_directory_path();
        const std::filesystem::path folder = base / "Tidewell" / "Log";
        std::filesystem::create_directories(folder);
        LogDir = folder.string() + "/";
    }
};

const auto* const g_isolatedLog = ::testing::AddGlobalTestEnvironment(new IsolatedLog());

}  // namespace
