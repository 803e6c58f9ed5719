// The process entry on Linux: the locale, then the launcher's start-up (a Windows program
// enters at wWinMain itself).
#include "Main.h"

#include "Text.h"

int main() {
    platform::InitProcessLocale();
    return wWinMain(nullptr, nullptr, nullptr, 0);
}
