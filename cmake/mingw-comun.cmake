# Shared by the MinGW-w64 toolchain files: a Windows console program linked statically against
# the C and C++ runtimes, so that it starts on a bare Windows (or under wine) with no extra DLL.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${ARBOLES_TRIPLETE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ARBOLES_TRIPLETE}-g++-posix)
set(CMAKE_RC_COMPILER ${ARBOLES_TRIPLETE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ARBOLES_TRIPLETE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Release programs carry no symbols: a quarter of the size, and what the zips hand out.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)
