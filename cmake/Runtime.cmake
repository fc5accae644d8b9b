# Files the program finds beside itself: its help pages, the default startup sound and the
# template pictures it looks for on the game's screen.
function(tw_copy_beside_program out_var pattern subfolder)
  file(GLOB _files CONFIGURE_DEPENDS ${pattern})
  set(_outputs)
  foreach(_file IN LISTS _files)
    get_filename_component(_name ${_file} NAME)
    set(_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${subfolder}/${_name})
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_file} ${_out}
      DEPENDS ${_file} VERBATIM)
    list(APPEND _outputs ${_out})
  endforeach()
  set(${out_var} ${_outputs} PARENT_SCOPE)
endfunction()

tw_copy_beside_program(_help_outputs ${PROJECT_SOURCE_DIR}/docs/help/* help)
tw_copy_beside_program(_wave ${PROJECT_SOURCE_DIR}/resources/Quorvane.wav .)
tw_copy_beside_program(_templates ${PROJECT_SOURCE_DIR}/resources/templates/*.png templates)
add_custom_target(help_pages ALL DEPENDS ${_help_outputs} ${_wave} ${_templates})
