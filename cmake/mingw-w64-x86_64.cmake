# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compiler (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTILEWRIGHT_QT=OFF
# The POSIX threads flavour, because the code uses std::thread and std::mutex. Programs are
# linked statically, runtime included, so that they run on Windows without any DLL beside them.
#
# Libraries are looked for in the compiler's own tree and, when TW_WINDOWS_DEPS names a folder,
# in that one too (scripts/build-windows installs libpng and the header-only libraries there), and
# Qt in TW_WINDOWS_QT, Qt for Windows as scripts/build-windows builds it. Qt's tools that run
# during the build (moc, rcc, uic) are the machine's own, of the same version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TW_WINDOWS_QT "${TW_WINDOWS_QT}" CACHE PATH "Qt for Windows, as scripts/build-windows builds it")
set(TW_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TW_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TW_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TW_MINGW_TRIPLET}-windres)

# Carried into the test projects that try_compile makes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TW_WINDOWS_DEPS TW_WINDOWS_QT)
set(CMAKE_FIND_ROOT_PATH /usr/${TW_MINGW_TRIPLET})
if(TW_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TW_WINDOWS_DEPS})
endif()
if(TW_WINDOWS_QT)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TW_WINDOWS_QT})
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
# Build tools come from the machine; libraries, headers and packages only from the roots above,
# never the machine's own (Linux) ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib ships both an import library and a static one: take the static one.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
