#pragma once
// A library runs inside its host's process: what its toolkit changes of the whole process on
// first use (GTK sets the locale from the environment, GLib's sockets ignore SIGPIPE) is given
// back as the host had it when the library's call returns.
#include <memory>

namespace platform {

class PreservedHostState {
public:
    // Remembers the locale of every category and the disposition of every signal.
    PreservedHostState();
    // Puts back whichever of them changed meanwhile.
    ~PreservedHostState();
    PreservedHostState(const PreservedHostState&) = delete;
    PreservedHostState& operator=(const PreservedHostState&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

}  // namespace platform
