# The environment every registered test gets (NAME=VALUE entries).  Later work appends its
# entries here (GL, fonts, sound) and never sets a test's ENVIRONMENT property another way.
set(ENGINE_TEST_ENVIRONMENT
  "LANG=C.UTF-8"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitizers/ubsan.supp"
)

# GL: Mesa's software rasteriser (llvmpipe) with two threads, and one shader cache in the build
# tree that every test process shares, so the built-in programs are compiled once per build
# instead of once per test process.
set(ENGINE_MESA_SHADER_CACHE_DIR ${CMAKE_BINARY_DIR}/mesa-shader-cache)
file(MAKE_DIRECTORY ${ENGINE_MESA_SHADER_CACHE_DIR})
list(APPEND ENGINE_TEST_ENVIRONMENT
  "LIBGL_ALWAYS_SOFTWARE=1"
  "LP_NUM_THREADS=2"
  "MESA_SHADER_CACHE_DIR=${ENGINE_MESA_SHADER_CACHE_DIR}")
