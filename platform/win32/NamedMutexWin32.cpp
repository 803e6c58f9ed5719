// A named mutex of the session: the name lives while a handle to it is open.
#include "NamedMutex.h"

#include "Text.h"

namespace platform {

NamedMutex::NamedMutex(const std::wstring& name) {
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    m_nLastError = ::GetLastError();
    if (mutex == nullptr) {
        m_strError = "CreateMutexW failed with error " + std::to_string(m_nLastError);
        return;
    }
    // Another process created it: this one keeps no handle, as the name is not its own.
    if (m_nLastError == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return;
    }
    m_nLastError = 0;
    m_hName = reinterpret_cast<std::intptr_t>(mutex);
}

NamedMutex::~NamedMutex() {
    if (m_hName != -1) ::CloseHandle(reinterpret_cast<HANDLE>(m_hName));
}

}  // namespace platform
