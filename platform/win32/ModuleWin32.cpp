/*
 * Finds the module this code is linked into and loads other modules by path. LoadedModule keeps
 * the handle LoadLibraryW gives and never frees it. Its constructor and Symbol record a message in
 * m_strError when loading or lookup fails. ThisModule asks the system which module holds its own
 * code, without adding a reference.
 */
#include "Module.h"
#include "ModuleHandle.h"

#include "Text.h"

namespace platform {

HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

LoadedModule::LoadedModule(const std::string& path)
    : m_hModule(reinterpret_cast<void*>(::LoadLibraryW(MultiByteToWide(CP_ACP, path).c_str()))) {
    if (m_hModule == nullptr) m_strError = path + ": LoadLibraryW failed with error " + std::to_string(::GetLastError());
}

LoadedModule::~LoadedModule() {
    // The module stays loaded: objects it created may still be referenced during exit.
}

void* LoadedModule::Symbol(const char* name) {
    if (m_hModule == nullptr) return nullptr;
    void* symbol = reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(m_hModule), name));
    if (symbol == nullptr) m_strError = std::string(name) + ": not exported";
    return symbol;
}

}  // namespace platform
