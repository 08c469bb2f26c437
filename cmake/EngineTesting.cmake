# Functions through which every test, probe, fuzz target and benchmark of the project is added.
include(GoogleTest)

if(ENGINE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ENGINE_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
find_package(PkgConfig REQUIRED)

# engine_add_test_executable(NAME LABEL <l> [EXTRA_LABELS ...] [LAUNCHER ...]
#                            [ENVIRONMENT ...] SOURCES ... LIBS ...)
function(engine_add_test_executable name)
  cmake_parse_arguments(T "" "LABEL" "EXTRA_LABELS;LAUNCHER;ENVIRONMENT;SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "engine_add_test_executable(${name}): LABEL is required")
  endif()
  engine_add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} engine_test_support GTest::gmock)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(T_LAUNCHER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${T_LAUNCHER}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${T_LABEL}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
  # gtest_discover_tests passes every list element of PROPERTIES as an argument of its own,
  # which breaks list-valued properties.  The labels and the environment are therefore set by
  # a file that CTest reads after the discovered tests, over their list ${name}_TESTS.
  set(env ${ENGINE_TEST_ENVIRONMENT} ${T_ENVIRONMENT})
  set(labels ${T_LABEL} ${T_EXTRA_LABELS})
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props_file}
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES LABELS [==[${labels}]==] ENVIRONMENT [==[${env}]==])\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

# engine_add_probe_test(NAME (SOURCES ... | COMMAND <target> ARGS ...) LABEL <l>
#                       PASS_REGEX ... [FAIL_REGEX ...] [LIBS ...] [ENVIRONMENT ...])
# A program whose output is checked, for fresh-process behaviour.  The test is <l>.<NAME>.
function(engine_add_probe_test name)
  cmake_parse_arguments(P "" "LABEL;COMMAND" "SOURCES;ARGS;PASS_REGEX;FAIL_REGEX;LIBS;ENVIRONMENT" ${ARGN})
  if(P_SOURCES)
    set(exe probe_${P_LABEL}_${name})
    engine_add_executable(${exe} ${P_SOURCES})
    if(P_LIBS)
      target_link_libraries(${exe} PRIVATE ${P_LIBS})
    endif()
    set(cmd $<TARGET_FILE:${exe}>)
  elseif(P_COMMAND)
    set(cmd $<TARGET_FILE:${P_COMMAND}>)
  else()
    message(FATAL_ERROR "engine_add_probe_test(${name}): SOURCES or COMMAND is required")
  endif()
  add_test(NAME ${P_LABEL}.${name} COMMAND ${cmd} ${P_ARGS})
  set_tests_properties(${P_LABEL}.${name} PROPERTIES
    LABELS "${P_LABEL}"
    PASS_REGULAR_EXPRESSION "${P_PASS_REGEX}"
    TIMEOUT 120
    ENVIRONMENT "${ENGINE_TEST_ENVIRONMENT};${P_ENVIRONMENT}")
  if(P_FAIL_REGEX)
    set_tests_properties(${P_LABEL}.${name} PROPERTIES FAIL_REGULAR_EXPRESSION "${P_FAIL_REGEX}")
  endif()
endfunction()

# engine_add_fuzz_target(NAME SOURCES ... LIBS ... LABEL <l> [ENVIRONMENT ...])
# In the fuzz preset: the libFuzzer binary bin/<NAME>.  Elsewhere: bin/<NAME>_replay, which
# feeds fuzz/corpus/<NAME>/ and fuzz/regressions/<NAME>/ to the target, as CTest test
# <l>.fuzz.<NAME>.
function(engine_add_fuzz_target name)
  cmake_parse_arguments(F "" "LABEL" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT name MATCHES "_fuzz$")
    message(FATAL_ERROR "fuzz target names end in _fuzz: ${name}")
  endif()
  if(NOT F_LABEL)
    message(FATAL_ERROR "engine_add_fuzz_target(${name}): LABEL is required")
  endif()
  if(ENGINE_BUILD_FUZZERS)
    engine_add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(ENGINE_BUILD_TESTS)
    engine_add_executable(${name}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${F_LABEL}.fuzz.${name}
             COMMAND ${name}_replay
                     ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}
                     ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
    set_tests_properties(${F_LABEL}.fuzz.${name} PROPERTIES
      LABELS "${F_LABEL};fuzz"
      TIMEOUT 300
      ENVIRONMENT "${ENGINE_TEST_ENVIRONMENT};${F_ENVIRONMENT}")
  endif()
endfunction()

# engine_add_benchmark(NAME SOURCES ... LIBS ...): bin/<NAME> on Google Benchmark, with a main
# that installs a discarding log sink.
function(engine_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ENGINE_BUILD_BENCHMARKS)
    return()
  endif()
  engine_add_executable(${name} ${B_SOURCES} ${CMAKE_SOURCE_DIR}/bench/BenchMain.cpp)
  target_link_libraries(${name} PRIVATE ${B_LIBS} engine_foundation benchmark::benchmark)
endfunction()
