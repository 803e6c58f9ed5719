# vornakel_main.exe: a GUI program with its version, its icon 107, the skin package as
# resource "ZIPRES" 130 and the page's script object, entered at wWinMain (Main.cpp) with its
# wide command line. Its window half is part of the program: the system's own libraries draw
# and browse, so a window-less start loads nothing more for it.
add_library(vk_launcher_window OBJECT ${VK_LAUNCHER_WINDOW_SOURCES})
target_include_directories(vk_launcher_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vk_launcher_window PUBLIC vk_launcher_core vk_platform_window vk_uikit vk_uikit_win32 vk::jsoncpp vk::tinyxml)
target_compile_definitions(vk_launcher_window PUBLIC VK_GAME_SITE="${VK_GAME_SITE}")

add_executable(vornakel_main WIN32 Main.cpp LauncherWindowLinked.cpp LauncherWindowModule.cpp)
target_link_libraries(vornakel_main PRIVATE
  vk_launcher_window vk_launcher_core vk_uikit_win32 vk_uikit vk_platform_browser vk_platform_window vk_platform_base)
target_link_options(vornakel_main PRIVATE -municode)
vk_windows_resources(vornakel_main VERSION ${PROJECT_VERSION} DESCRIPTION "Vornakel launcher"
  RESOURCES "${VK_ICON_RESOURCE_ID} ICON \"${VK_LAUNCHER_ICO}\"" "${VK_SKIN_RESOURCE_ID} ZIPRES \"${VK_SKIN_PACKAGE}\""
            "1 SCRIPT \"${CMAKE_CURRENT_SOURCE_DIR}/bridge/ScriptObject.js\""
  FILES ${VK_LAUNCHER_ICO} ${VK_SKIN_PACKAGE} ${CMAKE_CURRENT_SOURCE_DIR}/bridge/ScriptObject.js)
add_dependencies(vornakel_main vk_skin_package_zip vk_launcher_icon_png)
vk_link_without_lto(vornakel_main)

# What the window does on the platform's requests without a window of its own, for the tests:
# the clean-up of game clients, the game's start and the install registration.
add_library(vk_launcher_supervision OBJECT GameClientSupervision.cpp GameStart.cpp InstallRegistration.cpp)
target_link_libraries(vk_launcher_supervision PUBLIC vk_launcher_core)
