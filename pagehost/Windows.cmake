# pagehost.dll: ChangeRegedit on the system's registry, exported with its ordinals from the
# .def file. The dialog of CreateDlg is not built on Windows yet (docs/windows.md): the
# export is there and shows nothing.
add_library(vk_pagehost OBJECT ChangeRegedit.cpp DpiScale.cpp MyWebDlgNotOnWindows.cpp)
target_include_directories(vk_pagehost PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include)
target_link_libraries(vk_pagehost PUBLIC vk_platform_base)

add_library(pagehost SHARED PagehostExports.cpp pagehost.def)
target_link_libraries(pagehost PRIVATE vk_pagehost vk_platform_base)
set_target_properties(pagehost PROPERTIES PREFIX "")
