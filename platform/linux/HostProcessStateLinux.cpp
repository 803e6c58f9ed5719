/*
 * Snapshots the process-wide C locale and every signal disposition when a PreservedHostState is
 * built, and puts back whatever differs when it is destroyed. The Saved record lives behind a
 * pointer and is filled only by the constructor. Its known array marks the signals whose
 * disposition could be read, and only those are ever restored.
 */
#include "HostProcessState.h"

#include <clocale>
#include <csignal>
#include <cstring>
#include <string>

namespace platform {

struct PreservedHostState::Saved {
    std::string locale;
    struct sigaction actions[NSIG];
    bool known[NSIG] = {};
};

namespace {

// Compares handler, flags and blocked mask, so the destructor rewrites only the dispositions that
// actually changed.
bool SameDisposition(const struct sigaction& a, const struct sigaction& b) {
    return a.sa_handler == b.sa_handler && a.sa_flags == b.sa_flags &&
           std::memcmp(&a.sa_mask, &b.sa_mask, sizeof(a.sa_mask)) == 0;
}

}  // namespace

PreservedHostState::PreservedHostState() : m_saved(std::make_unique<Saved>()) {
    const char* locale = std::setlocale(LC_ALL, nullptr);
    if (locale != nullptr) m_saved->locale = locale;
    for (int signal = 1; signal < NSIG; ++signal) {
        m_saved->known[signal] = sigaction(signal, nullptr, &m_saved->actions[signal]) == 0;
    }
}

PreservedHostState::~PreservedHostState() {
    const char* locale = std::setlocale(LC_ALL, nullptr);
    // An empty saved locale means the query failed in the constructor, so the locale is then left
    // alone.
    if (!m_saved->locale.empty() && (locale == nullptr || m_saved->locale != locale)) {
        std::setlocale(LC_ALL, m_saved->locale.c_str());
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction now {};
        if (!m_saved->known[signal] || sigaction(signal, nullptr, &now) != 0) continue;
        if (!SameDisposition(now, m_saved->actions[signal])) sigaction(signal, &m_saved->actions[signal], nullptr);
    }
}

}  // namespace platform
