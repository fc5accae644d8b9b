# The Windows programs' file resources and the tools' console output, for whichever of them the
# build makes. Included when building for Windows (scripts/build-windows), after the programs exist.

# tw_windows_resources(TARGET DESCRIPTION [ICON]): the version, the manifest and, with ICON, the
# program icon, compiled into TARGET's file.
function(tw_windows_resources target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ICON" "" "")
  set(TW_RC_NAME ${target})
  set(TW_RC_DESCRIPTION ${description})
  set(TW_RC_MANIFEST ${PROJECT_SOURCE_DIR}/resources/windows/tilewright.manifest)
  set(TW_RC_ICON "")
  if(arg_ICON)
    # Icon 128 is the program's icon, the one Explorer and the Start menu show.
    set(TW_RC_ICON "128 ICON \"${PROJECT_SOURCE_DIR}/resources/bitmaps/128.ico\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/tilewright.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${TW_RC_MANIFEST}
                                                            ${PROJECT_SOURCE_DIR}/resources/bitmaps/128.ico)
endfunction()

if(TARGET tilewright)
  tw_windows_resources(tilewright "Tilewright, the word-tile game assistant" ICON)
endif()
foreach(tool IN ITEMS tilewright-solve tilewright-scan tilewright-record tilewright-learn)
  if(NOT TARGET ${tool})
    continue()
  endif()
  tw_windows_resources(${tool} "Tilewright command-line tool")
  # The console tools write their text as the Linux build does, "\n" and no "\r", so that their
  # output is the same byte for byte on both systems.
  target_sources(${tool} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/win32/binary_stdout.cpp)
endforeach()
