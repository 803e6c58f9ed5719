// On Windows every test program runs in a Wine prefix of its own, which is its home: the
// isolation only gives each test a fresh folder of its own.
#include "IsolatedEnvironment.h"

#include <chrono>
#include <filesystem>
#include <random>

IsolatedEnvironment::IsolatedEnvironment() {
    std::mt19937_64 random(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::path root;
    do {
        root = std::filesystem::temp_directory_path() / ("vk-test-" + std::to_string(random() % 1000000000));
    } while (!std::filesystem::create_directory(root));
    m_strRoot = root.generic_string();
    for (const char* folder : {"/home", "/home/Desktop", "/data", "/config", "/cache", "/run"}) {
        std::filesystem::create_directories(m_strRoot + folder);
    }
}

IsolatedEnvironment::~IsolatedEnvironment() {
    std::error_code ignored;
    std::filesystem::remove_all(m_strRoot, ignored);
}
