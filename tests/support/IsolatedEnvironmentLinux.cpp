/*
 * Creates a private folder under the system temporary folder and makes its home, desktop, data,
 * config, cache and runtime folders. It then points HOME and five XDG variables at them and
 * remembers each earlier value. The destructor puts back or unsets each variable and removes the
 * whole tree, ignoring any error.
 */
#include "IsolatedEnvironment.h"

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

IsolatedEnvironment::IsolatedEnvironment() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vk-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the pattern's own buffer receives the real name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_strRoot = pattern;
    // A player's home has its desktop folder: the launcher saves its link there, never makes it.
    for (const char* folder : {"/home", "/home/Desktop", "/data", "/config", "/cache", "/run"}) {
        std::filesystem::create_directories(m_strRoot + folder);
    }
    // The runtime folder is made private to the user, as the XDG rules ask of XDG_RUNTIME_DIR.
    chmod((m_strRoot + "/run").c_str(), 0700);
    const std::pair<const char*, std::string> variables[] = {
        {"HOME", m_strRoot + "/home"},
        {"XDG_DATA_HOME", DataHome()},
        {"XDG_CONFIG_HOME", m_strRoot + "/config"},
        {"XDG_CONFIG_DIRS", m_strRoot + "/config-dirs"},
        {"XDG_RUNTIME_DIR", RuntimeDir()},
        {"XDG_CACHE_HOME", m_strRoot + "/cache"},
    };
    for (const auto& [name, value] : variables) {
        const char* previous = std::getenv(name);
        m_previous.emplace_back(name, previous == nullptr ? std::nullopt : std::optional<std::string>(previous));
        setenv(name, value.c_str(), 1);
    }
}

IsolatedEnvironment::~IsolatedEnvironment() {
    for (const auto& [name, previous] : m_previous) {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_strRoot, ignored);
}

