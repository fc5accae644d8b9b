# Files the program finds beside itself: its help pages and the default startup sound.
file(GLOB _help_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/*)
set(_help_outputs)
foreach(_page IN LISTS _help_pages)
  get_filename_component(_name ${_page} NAME)
  set(_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help/${_name})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_page} ${_out}
    DEPENDS ${_page} VERBATIM)
  list(APPEND _help_outputs ${_out})
endforeach()
set(_wave ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Quorvane.wav)
add_custom_command(OUTPUT ${_wave}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/resources/Quorvane.wav ${_wave}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/Quorvane.wav VERBATIM)
add_custom_target(help_pages ALL DEPENDS ${_help_outputs} ${_wave})
