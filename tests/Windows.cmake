# The tests of the Windows build, each program run under 32-bit Wine (the build's
# CMAKE_CROSSCOMPILING_EMULATOR, scripts/wine-run) in a prefix of its own.
add_library(vk_isolated_environment STATIC support/IsolatedEnvironment.cpp support/IsolatedEnvironmentWindows.cpp)
target_include_directories(vk_isolated_environment PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(vk_isolated_environment PUBLIC vk_platform_base)

add_library(vk_test_main STATIC support/TestMain.cpp)
target_link_libraries(vk_test_main PUBLIC GTest::gtest vk_isolated_environment vk_platform_base)

# The tests that hold on both systems, and those of the seam's Windows side.
add_executable(vk_windows_tests
  cloudsdk/Base64_test.cpp
  cloudsdk/CmdLineParser_test.cpp
  cloudsdk/DesCbc_test.cpp
  cloudsdk/TokenCodec_test.cpp
  cloudsdk/VMChannel_test.cpp
  platform/CommandLine_test.cpp
  platform/WindowCore_test.cpp
  platform/XmlSafety_test.cpp
  GameLoader/CmdParam_test.cpp
  GameLoader/LogRedaction_test.cpp
  GameLoader/WindowActivation_test.cpp
  GameLoader/TestLogDir.cpp
  windows/GameClientCleanup_test.cpp
  windows/GameStartInstall_test.cpp
  windows/Seam_test.cpp
)
target_link_libraries(vk_windows_tests PRIVATE vk_test_main vk_launcher_supervision vk_launcher_core vk_cloudsdk vk_platform_base vk_platform_http vk_platform_window)
add_dependencies(vk_windows_tests tidewell-sim argv-recorder)
target_compile_definitions(vk_windows_tests PRIVATE VK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data" VK_TEST_PROGRAM="vk_windows_tests")
target_compile_options(vk_windows_tests PRIVATE -Wno-deprecated-declarations)
add_test(NAME windows.unit COMMAND vk_windows_tests)
set_tests_properties(windows.unit PROPERTIES TIMEOUT 300)

# A program that shows the launcher's windows: the launcher's icon 107 and skin package 130.
function(vk_windows_launcher_resources target description)
  vk_windows_resources(${target} VERSION ${PROJECT_VERSION} DESCRIPTION "${description}"
    RESOURCES "${VK_ICON_RESOURCE_ID} ICON \"${VK_LAUNCHER_ICO}\"" "${VK_SKIN_RESOURCE_ID} ZIPRES \"${VK_SKIN_PACKAGE}\""
    FILES ${VK_LAUNCHER_ICO} ${VK_SKIN_PACKAGE})
  add_dependencies(${target} vk_skin_package_zip vk_launcher_icon_png)
endfunction()

# The display back end on the system's desktop: run under Wine with an X server (label
# "display"; scripts/test runs them under xvfb-run and a window manager).
add_executable(vk_windows_display_tests
  uikit/DisplayContract_test.cpp support/LoopWaitWin32.cpp support/ContractDisplaysWin32.cpp)
target_include_directories(vk_windows_display_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(vk_windows_display_tests PRIVATE vk_test_main vk_uikit_win32 vk_uikit vk_platform_window vk_platform_base)
vk_windows_launcher_resources(vk_windows_display_tests "Display tests")
add_test(NAME windows.display COMMAND vk_windows_display_tests)

# A skinned window on the desktop, for the Linux build's pictures of it under Wine.
add_executable(skinned-window-host support/SkinnedWindowHost.cpp)
target_include_directories(skinned-window-host PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(skinned-window-host PRIVATE vk_uikit_win32 vk_uikit vk_platform_window vk_platform_base)
vk_windows_launcher_resources(skinned-window-host "Skinned window host")
set_tests_properties(windows.display PROPERTIES TIMEOUT 300 LABELS display)

# What the process tests of the Linux build ask of the Windows programs (label "windows").
add_executable(pe-version windows/PeVersion.cpp)
target_link_libraries(pe-version PRIVATE version)
target_link_options(pe-version PRIVATE -municode)

# The game client's stand-in: it reports the arguments it was started with.
add_executable(argv-recorder windows/ArgvRecorder.cpp)
target_link_options(argv-recorder PRIVATE -municode)

# The game's uninstall key, set as an earlier install left it and shown.
add_executable(uninstall-key windows/UninstallKey.cpp)

# The least window program, which the launcher's start is measured beside.
add_executable(minimal-window WIN32 windows/MinimalWindow.cpp)
target_link_options(minimal-window PRIVATE -municode)

# The system's web browser control in a window, reporting its events.
add_executable(browser-host windows/BrowserHost.cpp)
target_link_libraries(browser-host PRIVATE vk_platform_browser vk_platform_window vk_platform_base)

add_executable(pagehost-client windows/PagehostClient.cpp)
target_link_libraries(pagehost-client PRIVATE ole32 gdi32)
add_dependencies(pagehost-client pagehost)

# Every header of the seam compiles after <windows.h>: one translation unit each, built with
# the rest (a header that redefines a name of the system's fails the build).
file(GLOB VK_SEAM_HEADERS RELATIVE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/platform/*.h)
set(VK_SEAM_CHECKS)
foreach(header ${VK_SEAM_HEADERS})
  string(REPLACE ".h" "" name ${header})
  set(check ${CMAKE_CURRENT_BINARY_DIR}/seam-headers/${name}.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "#include <windows.h>\n#include \"${header}\"\n")
  list(APPEND VK_SEAM_CHECKS ${check})
endforeach()
add_library(vk_seam_header_check OBJECT ${VK_SEAM_CHECKS})
target_link_libraries(vk_seam_header_check PRIVATE vk_platform_headers)
add_dependencies(vk_windows_tests vk_seam_header_check)

# The launcher's message box over a launcher window, for the desktop tests under Wine.
add_executable(msgbox-host support/MsgBoxHost.cpp)
target_link_libraries(msgbox-host PRIVATE
  vk_launcher_window vk_launcher_core vk_uikit_win32 vk_uikit vk_platform_browser vk_platform_window vk_platform_base)
vk_windows_launcher_resources(msgbox-host "Message box host")
