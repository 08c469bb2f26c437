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
