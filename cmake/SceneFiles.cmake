# add_scene_files(TARGET <t> SOURCES <file or glob>... [OUTPUT_DIR <d>])
# Compiles each NAME.json scene description with ccbc (lint on) into <d>/NAME.ccbi at build
# time; <d> defaults to <build>/resources/ccb.  Glob patterns are expanded with
# CONFIGURE_DEPENDS, so new files are picked up on the next build.  In the tsan preset ccbc
# runs behind the same address-randomisation prefix as the tests.  <t> is created (built by
# default) when it does not exist; otherwise building <t> also compiles the files.
function(add_scene_files)
  cmake_parse_arguments(S "" "TARGET;OUTPUT_DIR" "SOURCES" ${ARGN})
  if(NOT S_TARGET OR NOT S_SOURCES)
    message(FATAL_ERROR "add_scene_files: TARGET and SOURCES are required")
  endif()
  if(NOT S_OUTPUT_DIR)
    set(S_OUTPUT_DIR ${CMAKE_BINARY_DIR}/resources/ccb)
  endif()
  set(sources "")
  foreach(entry IN LISTS S_SOURCES)
    if(entry MATCHES "[*?]")
      file(GLOB matched CONFIGURE_DEPENDS ${entry})
      list(APPEND sources ${matched})
    else()
      get_filename_component(absolute ${entry} ABSOLUTE)
      list(APPEND sources ${absolute})
    endif()
  endforeach()
  list(SORT sources)
  set(outputs "")
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WLE)
    set(output ${S_OUTPUT_DIR}/${name}.ccbi)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${S_OUTPUT_DIR}
      COMMAND ${ENGINE_SETARCH_NO_RANDOMIZE} $<TARGET_FILE:ccbc> ${source} ${output}
      DEPENDS ${source} ccbc
      COMMENT "Compiling scene file ${name}.ccbi"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  if(TARGET ${S_TARGET})
    get_property(count GLOBAL PROPERTY ENGINE_SCENE_FILE_SETS)
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY ENGINE_SCENE_FILE_SETS ${count})
    add_custom_target(${S_TARGET}_scene_files_${count} DEPENDS ${outputs})
    add_dependencies(${S_TARGET} ${S_TARGET}_scene_files_${count})
  else()
    add_custom_target(${S_TARGET} ALL DEPENDS ${outputs})
  endif()
endfunction()
