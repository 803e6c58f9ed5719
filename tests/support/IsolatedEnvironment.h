#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Points HOME and the XDG variables at a fresh temporary folder, so nothing a test does
// reaches the real home folder or another test's session; its end gives the variables back
// as they were, so an isolation inside another leaves the outer one working.
class IsolatedEnvironment {
public:
    IsolatedEnvironment();
    ~IsolatedEnvironment();
    IsolatedEnvironment(const IsolatedEnvironment&) = delete;
    IsolatedEnvironment& operator=(const IsolatedEnvironment&) = delete;

    const std::string& Root() const { return m_strRoot; }
    std::string DataHome() const { return m_strRoot + "/data"; }
    std::string RuntimeDir() const { return m_strRoot + "/run"; }
    // The launcher's log file of today in this home.
    std::string LauncherLogPath() const;

private:
    std::string m_strRoot;
    // Each variable set, with its earlier value (none when it was unset).
    std::vector<std::pair<const char*, std::optional<std::string>>> m_previous;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
