# mingw-w64.cmake - cross-builds the Windows executable on Linux with the
# posix-threads flavour of mingw-w64 (Debian: g++-mingw-w64-x86-64-posix).
# Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELKART_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${VELKART_MINGW_PREFIX}-g++-posix)
set(CMAKE_C_COMPILER ${VELKART_MINGW_PREFIX}-gcc-posix)
set(CMAKE_RC_COMPILER ${VELKART_MINGW_PREFIX}-windres)

# Headers and libraries come from the cross sysroot only, never from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VELKART_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
