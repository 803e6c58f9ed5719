# vornakel_main.exe: the launcher's start-up half (log, settings, command line, single
# instance, the second start, the game-exit start), a GUI program with its version, its
# icon 107 and the skin package as resource "ZIPRES" 130. Its window half is not built on
# Windows yet: a start that needs a window logs that the window module could not be loaded.
# The program enters at wWinMain (Main.cpp) with its wide command line.
add_executable(vornakel_main WIN32)
target_link_libraries(vornakel_main PRIVATE vk_launcher_core vk_platform_base)
target_link_options(vornakel_main PRIVATE -municode)
vk_windows_resources(vornakel_main VERSION ${PROJECT_VERSION} DESCRIPTION "Vornakel launcher"
  RESOURCES "${VK_ICON_RESOURCE_ID} ICON \"${VK_LAUNCHER_ICO}\"" "${VK_SKIN_RESOURCE_ID} ZIPRES \"${VK_SKIN_PACKAGE}\""
  FILES ${VK_LAUNCHER_ICO} ${VK_SKIN_PACKAGE})
add_dependencies(vornakel_main vk_skin_package_zip vk_launcher_icon_png)

# What the window does on the platform's requests: the clean-up of game clients, the game's
# start and the install registration; here for the tests until the window is built on Windows.
add_library(vk_launcher_supervision OBJECT GameClientSupervision.cpp GameStart.cpp InstallRegistration.cpp)
target_link_libraries(vk_launcher_supervision PUBLIC vk_launcher_core)
