/*
 * Reads the system's local wall-clock time, down to milliseconds, into the program's own
 * LocalTime.
 */
#include "Clock.h"

#include "SystemNames.h"

namespace platform {

LocalTime CurrentLocalTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace platform
