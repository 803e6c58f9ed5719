# The seam on Windows: a thin layer over the system's own interfaces.
add_library(vk_platform_base OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/ActivationToken.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/BackslashEscapes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TemporaryFiles.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/XmlSafety.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActivationTokenWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClockWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLineWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirectoriesWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileIOWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostProcessStateWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NamedMutexWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NamedPipeWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessIdentityWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessSnapshotWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourcesWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellLinkWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardStreamsWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowMessagingWin32.cpp
)
target_include_directories(vk_platform_base PUBLIC ${VK_PLATFORM_INCLUDES})
target_link_libraries(vk_platform_base PUBLIC vk::tinyxml shell32 ole32 uuid advapi32 ktmw32 user32)

add_library(vk_platform_http OBJECT ${CMAKE_CURRENT_LIST_DIR}/HttpClientWinInet.cpp)
target_include_directories(vk_platform_http PUBLIC ${VK_PLATFORM_INCLUDES})
target_link_libraries(vk_platform_http PUBLIC wininet)

# Windows and their message loop, on user32.
add_library(vk_platform_window OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/BrowserProfile.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MessageLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultBrowserShell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainThreadCallWin32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowCoreWin32.cpp
)
target_include_directories(vk_platform_window PUBLIC ${VK_PLATFORM_INCLUDES})
target_link_libraries(vk_platform_window PUBLIC user32 shell32 wininet)

# The embedded browser: the system's web browser control in an OLE site of our own.
add_library(vk_platform_browser OBJECT ${CMAKE_CURRENT_LIST_DIR}/BrowserControlWebBrowser.cpp)
target_include_directories(vk_platform_browser PUBLIC ${VK_PLATFORM_INCLUDES})
target_link_libraries(vk_platform_browser PUBLIC ole32 oleaut32 uuid wininet)
