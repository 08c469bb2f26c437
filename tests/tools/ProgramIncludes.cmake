# The client and the libraries under it stand below the developer tools: none of their sources
# includes a header from tools/.  Fails naming each include that does.
#   cmake -DSOURCE_DIR=... -P ProgramIncludes.cmake
set(found "")
foreach(room proj.linux Classes engine extensions audio)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${room}/*.h ${SOURCE_DIR}/${room}/*.hpp ${SOURCE_DIR}/${room}/*.cpp
       ${SOURCE_DIR}/${room}/*.inc)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]tools/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      string(APPEND found "\n  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "program sources include tools headers:${found}")
endif()
message(STATUS "no program source includes a tools header")
