// The clean-up of game clients on the system's process list: every process of the game
// client's name ends, and no process of another name, however alike.
#include "GameClientSupervision.h"

#include "IsolatedEnvironment.h"

#include "Directories.h"
#include "Process.h"
#include "ProcessSnapshot.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

std::vector<platform::ProcessEntry> Named(const std::string& name) {
    std::vector<platform::ProcessEntry> found;
    for (const platform::ProcessEntry& process : platform::SnapshotProcesses()) {
        if (process.executableName == name) found.push_back(process);
    }
    return found;
}

TEST(GameClientCleanup, EndsEveryGameClientAndNoDecoy) {
    IsolatedEnvironment environment;
    // Programs that wait until they are ended, under the client's name and under names alike.
    const std::filesystem::path waiter = std::filesystem::path(platform::GetModuleDir()) / "tidewell-sim.exe";
    const std::vector<std::string> clients = {"vornakel.exe", "vornakel.exe"};
    const std::vector<std::string> decoys = {"vornakel2.exe", "avornakel.exe", "vornakel_main.exe"};
    for (const std::vector<std::string>* names : {&clients, &decoys}) {
        for (const std::string& name : *names) {
            const std::filesystem::path copy = std::filesystem::path(environment.Root()) / name;
            std::filesystem::copy_file(waiter, copy, std::filesystem::copy_options::skip_existing);
            ASSERT_TRUE(platform::SpawnDetached(copy.wstring(), {L"window", L"--title", L"decoy " + copy.filename().wstring()}));
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Named("vornakel.exe").size() < 2 || Named("avornakel.exe").empty() || Named("vornakel2.exe").empty() ||
           Named("vornakel_main.exe").empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the programs did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<platform::ProcessEntry> decoyProcesses;
    for (const std::string& name : decoys) {
        for (const platform::ProcessEntry& process : Named(name)) decoyProcesses.push_back(process);
    }

    EXPECT_TRUE(GeneralProcessExist());
    KillGameLoop();
    EXPECT_FALSE(GeneralProcessExist());
    EXPECT_TRUE(Named("vornakel.exe").empty());
    for (const platform::ProcessEntry& decoy : decoyProcesses) {
        EXPECT_TRUE(platform::IsProcessAlive(decoy.identity)) << decoy.executableName;
        platform::TerminateProcess(decoy.identity);
    }
}

TEST(GameClientCleanup, AProcessIsEndedOnlyWhileItIsTheOneFound) {
    // A gone process's identity names nothing: ending it fails instead of hitting another.
    platform::ProcessIdentity gone = platform::CurrentProcessIdentity();
    gone.startTime += 1;
    EXPECT_FALSE(platform::IsProcessAlive(gone));
    EXPECT_FALSE(platform::TerminateProcess(gone));
    EXPECT_TRUE(platform::IsProcessAlive(platform::CurrentProcessIdentity()));
}

}  // namespace
