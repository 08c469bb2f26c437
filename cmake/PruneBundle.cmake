# cmake -DBUNDLE_DIR=<bundle> -DLISTS_DIR=<build>/bundle-lists -DSTEPS=<step>,<step>... -P PruneBundle.cmake
# Removes every file of the bundle outside demo/ that none of the steps' lists
# (<LISTS_DIR>/<step>.list, one bundle path a line) names, so a file dropped from its source
# does not survive an incremental build.  Two lists naming the same path stop the build: one
# step would silently overwrite the other's file.
if(NOT BUNDLE_DIR OR NOT LISTS_DIR OR NOT STEPS)
  message(FATAL_ERROR "PruneBundle: BUNDLE_DIR, LISTS_DIR and STEPS are required")
endif()
string(REPLACE "," ";" steps "${STEPS}")

set(duplicates "")
foreach(step IN LISTS steps)
  set(list_file ${LISTS_DIR}/${step}.list)
  if(NOT EXISTS ${list_file})
    message(FATAL_ERROR "PruneBundle: the ${step} step wrote no list (${list_file})")
  endif()
  file(STRINGS ${list_file} paths ENCODING UTF-8)
  foreach(path IN LISTS paths)
    # One variable per path, named through a second variable (paths hold characters that a
    # literal variable reference does not allow).
    set(owner "owner:${path}")
    if(DEFINED "${owner}")
      string(APPEND duplicates "  ${path} (${${owner}} and ${step})\n")
    else()
      set("${owner}" ${step})
    endif()
  endforeach()
endforeach()
if(duplicates)
  message(FATAL_ERROR "PruneBundle: paths listed by two steps:\n${duplicates}")
endif()

if(NOT IS_DIRECTORY ${BUNDLE_DIR})
  return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${BUNDLE_DIR} ${BUNDLE_DIR}/*)
list(SORT files)
foreach(path IN LISTS files)
  if(path MATCHES "^demo/")
    continue()
  endif()
  set(owner "owner:${path}")
  if(NOT DEFINED "${owner}")
    file(REMOVE ${BUNDLE_DIR}/${path})
    message(STATUS "Bundle: removed ${path}, which no step produces")
  endif()
endforeach()
