# The libraries the Windows build links: static, from the prefix scripts/windows-deps builds
# (VK_WINDOWS_DEPS, default .deps/mingw-i686), and the system's own import libraries.
set(VK_WINDOWS_DEPS ${PROJECT_SOURCE_DIR}/.deps/mingw-i686 CACHE PATH "Static libraries built by scripts/windows-deps")
if(NOT EXISTS ${VK_WINDOWS_DEPS}/.versions)
  message(FATAL_ERROR "no Windows libraries in ${VK_WINDOWS_DEPS}: run scripts/windows-deps first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${VK_WINDOWS_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${VK_WINDOWS_DEPS})

# Wide-character interfaces of the system, and no min/max macros in the way of std::min.
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)
# Every program stands alone: the compiler's runtime, the C++ library and the thread library
# are linked in, so nothing but the system's own DLLs is needed beside it.
add_link_options(-static -static-libgcc -static-libstdc++)
# Objects of an optimised build keep their ordinary code too, for a program that cannot be
# linked with link-time optimisation (vk_link_without_lto).
if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
  add_compile_options(-ffat-lto-objects)
endif()

# mingw-w64's GCC 12 fails inside the link-time optimisation of what holds the window core
# and the browser control (an internal compiler error in binds_to_current_def_p): such a
# target is linked from its objects' ordinary code.
function(vk_link_without_lto target)
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
    target_link_options(${target} PRIVATE -fno-lto)
  endif()
endfunction()

find_package(jsoncpp CONFIG REQUIRED)
# libzip's package names zlib's target without looking for it.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(libzip CONFIG REQUIRED)
set(OPENSSL_USE_STATIC_LIBS TRUE)
set(OPENSSL_ROOT_DIR ${VK_WINDOWS_DEPS})
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
# Static libcrypto takes the system's sockets, certificate store and random source.
set_property(TARGET OpenSSL::Crypto APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32 bcrypt)

add_library(vk_jsoncpp INTERFACE)
target_link_libraries(vk_jsoncpp INTERFACE JsonCpp::JsonCpp)
add_library(vk_libzip INTERFACE)
target_link_libraries(vk_libzip INTERFACE libzip::zip)
add_library(vk_tinyxml INTERFACE)
target_include_directories(vk_tinyxml INTERFACE ${VK_WINDOWS_DEPS}/include)
target_compile_definitions(vk_tinyxml INTERFACE TIXML_USE_STL)
target_link_libraries(vk_tinyxml INTERFACE ${VK_WINDOWS_DEPS}/lib/libtinyxml.a)
foreach(dependency jsoncpp tinyxml libzip)
  add_library(vk::${dependency} ALIAS vk_${dependency})
endforeach()
