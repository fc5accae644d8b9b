# The build without Qt: the Qt-free libraries, the desktop backends and the command-line tools that
# stand on them (tilewright-solve, -scan, -record) with their word list and templates beside them.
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
  include(cmake/Windows.cmake)
endif()
