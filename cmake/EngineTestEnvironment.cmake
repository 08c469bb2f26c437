# The environment every registered test gets (NAME=VALUE entries).  Later work appends its
# entries here (GL, fonts, sound) and never sets a test's ENVIRONMENT property another way.
set(ENGINE_TEST_ENVIRONMENT
  "LANG=C.UTF-8"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitizers/ubsan.supp"
)

# Sound: no test opens a real audio device or reads the machine's OpenAL settings.  OpenAL
# Soft uses its null backend (which mixes in real time) and reads only this empty file.
# Tests that capture output with the wave writer override these three per test.
set(ENGINE_ALSOFT_CONF ${CMAKE_BINARY_DIR}/tests/alsoft-null.conf)
file(WRITE ${ENGINE_ALSOFT_CONF} "[general]\n")
list(APPEND ENGINE_TEST_ENVIRONMENT
  "ALSOFT_DRIVERS=null"
  "ALSOFT_LOGLEVEL=0"
  "ALSOFT_CONF=${ENGINE_ALSOFT_CONF}")
# GL: Mesa's software rasteriser (llvmpipe) with two threads, and one shader cache in the build
# tree that every test process shares, so the built-in programs are compiled once per build
# instead of once per test process.
set(ENGINE_MESA_SHADER_CACHE_DIR ${CMAKE_BINARY_DIR}/mesa-shader-cache)
file(MAKE_DIRECTORY ${ENGINE_MESA_SHADER_CACHE_DIR})
list(APPEND ENGINE_TEST_ENVIRONMENT
  "LIBGL_ALWAYS_SOFTWARE=1"
  "LP_NUM_THREADS=2"
  "MESA_SHADER_CACHE_DIR=${ENGINE_MESA_SHADER_CACHE_DIR}")
# Fonts: tests and tools render text with a fontconfig configuration of their own that lists
# only the folders holding DejaVu Sans and WenQuanYi Micro Hei, with its cache in the build
# tree, so layouts do not depend on the fonts a machine happens to have.
find_program(ENGINE_FC_MATCH fc-match)
if(NOT ENGINE_FC_MATCH)
  message(FATAL_ERROR "fc-match not found: install the Debian package fontconfig")
endif()
set(ENGINE_TEST_FONT_DIRS "")
foreach(pinned IN ITEMS "DejaVu Sans|fonts-dejavu-core" "WenQuanYi Micro Hei|fonts-wqy-microhei")
  string(REPLACE "|" ";" pinned "${pinned}")
  list(GET pinned 0 pinned_family)
  list(GET pinned 1 pinned_package)
  execute_process(COMMAND ${ENGINE_FC_MATCH} -f "%{family}|%{file}" "${pinned_family}"
                  OUTPUT_VARIABLE pinned_match RESULT_VARIABLE pinned_result ERROR_QUIET)
  string(FIND "${pinned_match}" "${pinned_family}" pinned_found)
  if(NOT pinned_result EQUAL 0 OR pinned_found EQUAL -1 OR NOT pinned_match MATCHES "\\|(/.+)$")
    message(FATAL_ERROR "Font \"${pinned_family}\" not found: install the Debian package ${pinned_package}")
  endif()
  get_filename_component(pinned_dir "${CMAKE_MATCH_1}" DIRECTORY)
  list(APPEND ENGINE_TEST_FONT_DIRS "${pinned_dir}")
endforeach()
set(ENGINE_TEST_FONTS_CONF ${CMAKE_BINARY_DIR}/tests/fonts.conf)
set(fonts_conf "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n")
foreach(dir IN LISTS ENGINE_TEST_FONT_DIRS)
  string(APPEND fonts_conf "  <dir>${dir}</dir>\n")
endforeach()
string(APPEND fonts_conf "  <cachedir>${CMAKE_BINARY_DIR}/fontconfig-cache</cachedir>\n</fontconfig>\n")
file(WRITE ${ENGINE_TEST_FONTS_CONF} "${fonts_conf}")
list(APPEND ENGINE_TEST_ENVIRONMENT "FONTCONFIG_FILE=${ENGINE_TEST_FONTS_CONF}")
