/*
 * Builds today's launcher log path inside the isolated data home, and reads or writes a whole file
 * as raw bytes with no newline translation.
 */
#include "IsolatedEnvironment.h"

#include "Clock.h"

#include <fstream>
#include <sstream>

std::string IsolatedEnvironment::LauncherLogPath() const {
    const platform::LocalTime today = platform::CurrentLocalTime();
    return DataHome() + "/Tidewell/Log/vornakel_main_" + std::to_string(today.year) + "_" +
           std::to_string(today.month) + "_" + std::to_string(today.day) + ".log";
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}
