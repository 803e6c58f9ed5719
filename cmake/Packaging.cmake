# Debian packages of what ships, from the release build: `cpack -G DEB` in build-release.
#   vornakel-client      the launcher, its window module and helper, its icon, the two libraries
#   vornakel-client-dev  the libraries' headers, links, pkg-config files and CMake packages
set(VK_DEBIAN_MAINTAINER "Vornakel client developers <client@vornakel.example.org>")
set(VK_DEBIAN_REVISION 1)

# Every package carries its copyright and its changelog where Debian policy expects them.
set(VK_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${VK_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${VK_CHANGELOG_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(vk_debian_changelog ALL DEPENDS ${VK_CHANGELOG_GZ})
foreach(component runtime development)
  set(package vornakel-client)
  if(component STREQUAL development)
    set(package vornakel-client-dev)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${VK_CHANGELOG_GZ}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/vornakel-client
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/vornakel-client-dev
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT development)

set(CPACK_PACKAGE_NAME vornakel-client)
set(CPACK_PACKAGE_VENDOR "Vornakel client developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${VK_DIRECTORY_PERMISSIONS})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VK_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VK_DEBIAN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME vornakel-client)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# Every text the launcher shows is Chinese, in the face the layouts name ("微软雅黑", matched
# by fontconfig to a CJK sans face): without such a font its boxes show hex boxes.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")
# The libraries' shlibs file, and the ldconfig trigger in place of maintainer scripts.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/deb/shlibs ${PROJECT_SOURCE_DIR}/packaging/deb/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "launcher and game client libraries of Vornakel
The client-side package of Vornakel for the Tidewell platform: the
launcher that the platform starts, with the game's web page in a skinned
window, and the two libraries the game client loads (a browser dialog,
and the cloud platform's session token and payment pages).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME vornakel-client-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "vornakel-client (= ${PROJECT_VERSION}-${VK_DEBIAN_REVISION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Vornakel game client libraries - development files
Headers, pkg-config files and CMake packages with which a game client
builds against libpagehost (a web address in a dialog sized for the
screen) and libQuorraGameCloudSdk (the cloud platform's session token
and payment pages).")

include(CPack)
