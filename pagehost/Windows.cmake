# pagehost.dll: ChangeRegedit on the system's registry and CreateDlg's dialog with the system's
# web browser control, exported with their ordinals from the .def file.
add_library(vk_pagehost OBJECT ChangeRegedit.cpp DialogFrameWin32.cpp DpiScale.cpp MyWebDlg.cpp)
target_include_directories(vk_pagehost PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(vk_pagehost PUBLIC vk_platform_base vk_platform_window vk_platform_browser gdi32)

add_library(pagehost SHARED PagehostExports.cpp pagehost.def)
target_link_libraries(pagehost PRIVATE vk_pagehost vk_platform_base vk_platform_window vk_platform_browser)
set_target_properties(pagehost PROPERTIES PREFIX "")
vk_link_without_lto(pagehost)
