// The window half as a module beside the program, loaded on the first start that needs a
// window; it stays loaded for the rest of the process.
#include "LauncherWindowModule.h"

#include "Directories.h"
#include "Module.h"
#include "Text.h"

RunLauncherWindowFunction FindLauncherWindow(std::string& error) {
    const std::wstring modulePath =
        platform::GetModuleDir() + platform::kPathSeparator + platform::AnsiToWide(kLauncherWindowModule);
    platform::LoadedModule module(platform::WideToMultiByte(CP_ACP, modulePath));
    auto run = reinterpret_cast<RunLauncherWindowFunction>(module.Symbol(kRunLauncherWindowSymbol));
    if (run == nullptr) error = module.Error();
    return run;
}
