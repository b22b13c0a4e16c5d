# Cross build for 64-bit Windows against Qt for Windows (tools/windows-qt.sh prints where it
# is; pass it as TREVASK_WINDOWS_QT). Qt's DLLs use the compiler's runtime DLLs, so the programs
# do as well and ship them beside themselves.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TREVASK_WINDOWS_QT)
if(TREVASK_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TREVASK_WINDOWS_QT}")
  list(APPEND CMAKE_PREFIX_PATH "${TREVASK_WINDOWS_QT}")
  # moc, rcc and uic come from the machine's own Qt of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
