/*
 * Writes the given bytes to the process's standard error handle in a single call.
 */
#include "StandardStreams.h"

#include "SystemNames.h"

namespace platform {

void WriteStandardError(std::string_view bytes) {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    // With no handle (null) or a failed lookup (invalid), the bytes are dropped.
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace platform
