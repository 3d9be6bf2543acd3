# 32-bit Windows, the platform the program was first built for.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ARBOLES_TRIPLETE i686-w64-mingw32)
set(ARBOLES_WINE wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comun.cmake)
