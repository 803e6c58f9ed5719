# 32-bit Windows programs with Debian's mingw-w64 (posix threads, so std::thread and
# std::mutex are the standard library's own).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VK_MINGW i686-w64-mingw32)

set(CMAKE_C_COMPILER ${VK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VK_MINGW}-windres)
set(CMAKE_AR ${VK_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VK_MINGW}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the cross prefix (and the project's static libraries in
# CMAKE_PREFIX_PATH), never from the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${VK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
