# The game bundle: the folder "resources" beside every executable, which the file utilities
# use as their default bundle root.  `game_bundle` (built by default) copies the project's
# own data into it with copy_if_different, so an unchanged file keeps its time stamp and a
# deleted one comes back with the next build.
#
# game_bundle_copy(NAME <n> SOURCE_DIR <d> FILES <relative path or glob>...)
# adds the files (relative to <d>, globs expanded with CONFIGURE_DEPENDS) to the bundle under
# the same relative paths; <n> names the step.
set(GAME_BUNDLE_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/resources)

add_custom_target(game_bundle ALL)

function(game_bundle_copy)
  cmake_parse_arguments(B "" "NAME;SOURCE_DIR" "FILES" ${ARGN})
  if(NOT B_NAME OR NOT B_SOURCE_DIR OR NOT B_FILES)
    message(FATAL_ERROR "game_bundle_copy: NAME, SOURCE_DIR and FILES are required")
  endif()
  set(relatives "")
  foreach(entry IN LISTS B_FILES)
    if(entry MATCHES "[*?]")
      file(GLOB matched CONFIGURE_DEPENDS RELATIVE ${B_SOURCE_DIR} ${B_SOURCE_DIR}/${entry})
      list(APPEND relatives ${matched})
    else()
      list(APPEND relatives ${entry})
    endif()
  endforeach()
  list(SORT relatives)
  set(outputs "")
  foreach(relative IN LISTS relatives)
    set(output ${GAME_BUNDLE_DIR}/${relative})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${B_SOURCE_DIR}/${relative} ${output}
      DEPENDS ${B_SOURCE_DIR}/${relative}
      COMMENT "Bundle: ${relative}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(game_bundle_${B_NAME} DEPENDS ${outputs})
  add_dependencies(game_bundle game_bundle_${B_NAME})
endfunction()

# The build settings, the language files and the rules tables.
game_bundle_copy(NAME data SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources
  FILES game.cfg config/*.csv lang/*.xml)
