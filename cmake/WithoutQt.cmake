# The build without Qt: the Qt-free libraries, the desktop backends, the command-line tools that
# stand on them (tilewright-solve, -scan, -record) with their word list and templates beside them,
# and, when building for Windows, the tests that run there (tests/windows). scripts/build-windows
# makes this build for Windows with cmake/mingw-w64-x86_64.cmake.
include(cmake/Dictionary.cmake)
include(cmake/Runtime.cmake)

foreach(library IN LISTS TW_LIBRARIES)
  add_subdirectory(src/${library})
endforeach()

find_package(cxxopts REQUIRED)
foreach(tool IN ITEMS cli solve glyph_table scan record_screen)
  add_subdirectory(tools/${tool})
endforeach()

add_custom_target(programs ALL)
add_dependencies(programs tilewright-solve tilewright-scan tilewright-record)

if(WIN32)
  # The console programs write their text as the Linux build does, "\n" and no "\r", so that
  # their output is the same byte for byte on both systems.
  foreach(program IN ITEMS tilewright-solve tilewright-scan tilewright-record)
    target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/win32/binary_stdout.cpp)
  endforeach()
  if(BUILD_TESTING)
    add_subdirectory(tests/windows)
  endif()
endif()
