# 64-bit Windows: the same code, for machines whose wine can only start 64-bit programs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ARBOLES_TRIPLETE x86_64-w64-mingw32)
set(ARBOLES_WINE wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-comun.cmake)
