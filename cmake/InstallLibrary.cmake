# vk_install_library(TARGET HEADER DESCRIPTION)
# Installs a game client's library: the versioned file and its SONAME link for the runtime
# package; the unversioned link, the header, a pkg-config file and a CMake package (imported
# target TARGET::TARGET) for the development package. The pkg-config and CMake files find
# the library relative to where they are, so a staged or relocated install works as well.
include(CMakePackageConfigHelpers)

function(vk_install_library target header description)
  get_target_property(version ${target} VERSION)
  get_target_property(soversion ${target} SOVERSION)
  install(TARGETS ${target}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

  set(VK_LIBRARY ${target})
  set(VK_LIBRARY_VERSION ${version})
  set(VK_LIBRARY_SONAME lib${target}.so.${soversion})
  set(VK_LIBRARY_DESCRIPTION "${description}")
  set(VK_LIBDIR ${CMAKE_INSTALL_LIBDIR})
  set(VK_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/install-${target})
  file(RELATIVE_PATH VK_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" VK_PC_TO_PREFIX "${VK_PC_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/library.pc.in ${generated}/${target}.pc @ONLY)
  file(RELATIVE_PATH VK_CONFIG_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/cmake/${target} /)
  string(REGEX REPLACE "/$" "" VK_CONFIG_TO_PREFIX "${VK_CONFIG_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/LibraryConfig.cmake.in ${generated}/${target}Config.cmake @ONLY)
  write_basic_package_version_file(${generated}/${target}ConfigVersion.cmake
    VERSION ${version} COMPATIBILITY SameMajorVersion)
  install(FILES ${generated}/${target}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
  install(FILES ${generated}/${target}Config.cmake ${generated}/${target}ConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${target} COMPONENT development)
endfunction()
