# The environment every registered test gets (NAME=VALUE entries).  Later work appends its
# entries here (GL, fonts, sound) and never sets a test's ENVIRONMENT property another way.
set(ENGINE_TEST_ENVIRONMENT
  "LANG=C.UTF-8"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitizers/ubsan.supp"
)
