# Functions through which every test, probe, fuzz target and benchmark of the project is added.
include(GoogleTest)

if(ENGINE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The headers that most test sources include, precompiled twice for all test executables: once
  # as they are, and once with the generated protocol headers for the executables that link the
  # protocol library.  A test executable that names precompiled headers of its own gets these
  # added to them instead (see engine_finish_tests).  GCC refuses a precompiled header made
  # without a macro that the command line defines and the header looks at: every test compile,
  # the shared headers included, therefore gets -pthread (_REENTRANT), whether or not its
  # libraries ask for it.
  set(ENGINE_TEST_PCH_HEADERS
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <atomic> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory>
    <mutex> <optional> <set> <string> <thread> <unordered_map> <vector>
    ${CMAKE_SOURCE_DIR}/tests/support/TestSupport.h
    ${CMAKE_SOURCE_DIR}/engine/platform/GL.h
    ${CMAKE_SOURCE_DIR}/engine/platform/CCFileUtils.h
    ${CMAKE_SOURCE_DIR}/engine/base/RefPtr.h
    ${CMAKE_SOURCE_DIR}/engine/base/CCArray.h
    ${CMAKE_SOURCE_DIR}/engine/base/CCDictionary.h
    ${CMAKE_SOURCE_DIR}/engine/base/CCString.h
    ${CMAKE_SOURCE_DIR}/engine/base/CCDirector.h
    ${CMAKE_SOURCE_DIR}/engine/base/CCScene.h
    ${CMAKE_SOURCE_DIR}/engine/layers/CCLayer.h
    ${CMAKE_SOURCE_DIR}/engine/sprites/CCSprite.h)
  # The same protocol headers the libraries' precompiled header adds (cmake/EngineOptions.cmake).
  set(ENGINE_GAME_TEST_PCH_HEADERS ${ENGINE_GAME_LIBRARY_PCH_HEADERS})
  set(engine_test_pch_source ${CMAKE_BINARY_DIR}/generated/engine_test_pch.cpp)
  if(NOT EXISTS ${engine_test_pch_source})
    file(WRITE ${engine_test_pch_source} "// The precompiled headers' own translation unit.\n")
  endif()
  add_library(engine_test_pch OBJECT ${engine_test_pch_source})
  target_link_libraries(engine_test_pch PRIVATE engine_test_support)
  target_precompile_headers(engine_test_pch PRIVATE ${ENGINE_TEST_PCH_HEADERS})
  add_library(engine_game_test_pch OBJECT ${engine_test_pch_source})
  target_link_libraries(engine_game_test_pch PRIVATE engine_test_support q7_protocol)
  target_precompile_headers(engine_game_test_pch PRIVATE
    ${ENGINE_TEST_PCH_HEADERS} ${ENGINE_GAME_TEST_PCH_HEADERS})
  foreach(pch IN ITEMS engine_test_pch engine_game_test_pch)
    target_compile_options(${pch} PRIVATE -pthread)
    engine_target_warnings(${pch})
  endforeach()
endif()
if(ENGINE_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
find_package(PkgConfig REQUIRED)

# ThreadSanitizer builds run every test under "setarch -R" when the machine allows it.
if(ENGINE_SANITIZE STREQUAL "thread" AND NOT DEFINED ENGINE_SETARCH_NO_RANDOMIZE)
  find_program(ENGINE_SETARCH setarch)
  set(ENGINE_SETARCH_NO_RANDOMIZE "")
  if(ENGINE_SETARCH)
    execute_process(COMMAND ${ENGINE_SETARCH} -R true RESULT_VARIABLE setarch_result
                    OUTPUT_QUIET ERROR_QUIET)
    if(setarch_result EQUAL 0)
      set(ENGINE_SETARCH_NO_RANDOMIZE ${ENGINE_SETARCH} -R)
    endif()
  endif()
  set(ENGINE_SETARCH_NO_RANDOMIZE "${ENGINE_SETARCH_NO_RANDOMIZE}" CACHE INTERNAL
      "Command prefix that turns address randomisation off")
endif()

# How CTest runs the cases of a GoogleTest executable.  By default in shards: each shard is one
# process that runs its share of the cases (GoogleTest's GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX), named <label>.<executable>.<i>of<n>; GoogleTest's output names every case
# and every failure.  One process per case costs a process start (and a GL context) per case,
# most of a short case's time under the sanitizers.  Where some cases need a fresh process
# (state filled once per process, first-instance checks), OWN_PROCESS names them (GoogleTest
# filter patterns on "Suite.Case"): each gets a CTest test of its own, <label>.<Suite>.<Case>,
# and the shards leave them out.  An executable whose cases all need a fresh process each says
# ISOLATED and gets one CTest test per case.  ENGINE_TEST_PER_CASE=1 in ctest's environment
# gives every executable one test per case, e.g. to run one case with -R.
set(ENGINE_TEST_SHARD_CASES 30 CACHE STRING "GoogleTest cases per CTest shard")

# engine_add_test_executable(NAME LABEL <l> [EXTRA_LABELS ...] [LAUNCHER ...] [TIMEOUT <s>]
#                            [ISOLATED | OWN_PROCESS <pattern> ...] [SHARD_CASES <n>]
#                            [ENVIRONMENT ...] SOURCES ... LIBS ...)
# TIMEOUT is per case (default 120 s); a shard gets it once per case it runs.  SHARD_CASES
# (default ENGINE_TEST_SHARD_CASES) is for executables whose cases each take seconds (programs
# run as processes): smaller shards keep one long shard from being the last test running while
# the other cores are idle.
function(engine_add_test_executable name)
  cmake_parse_arguments(T "ISOLATED" "LABEL;TIMEOUT;SHARD_CASES"
                        "EXTRA_LABELS;LAUNCHER;ENVIRONMENT;SOURCES;LIBS;OWN_PROCESS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(shard_cases ${ENGINE_TEST_SHARD_CASES})
  if(T_SHARD_CASES)
    set(shard_cases ${T_SHARD_CASES})
  endif()
  if(NOT T_LABEL)
    message(FATAL_ERROR "engine_add_test_executable(${name}): LABEL is required")
  endif()
  if(T_ISOLATED AND T_OWN_PROCESS)
    message(FATAL_ERROR "engine_add_test_executable(${name}): ISOLATED already gives every case its own process")
  endif()
  engine_add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} engine_test_support GTest::gmock)
  target_compile_options(${name} PRIVATE -pthread)
  set_property(GLOBAL APPEND PROPERTY ENGINE_TEST_EXECUTABLES ${name})
  set(launcher ${T_LAUNCHER})
  if(ENGINE_SANITIZE STREQUAL "thread" AND ENGINE_SETARCH_NO_RANDOMIZE)
    # GCC 12's ThreadSanitizer dies with "unexpected memory mapping" on kernels that
    # randomise more address bits than it handles; without randomisation it always runs.
    list(PREPEND launcher ${ENGINE_SETARCH_NO_RANDOMIZE})
  endif()
  if(launcher)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  endif()
  # The per-case tests come from GoogleTest's discovery; its script is included below only
  # when the cases run one per process, so a sharded run never lists the cases.
  get_property(includes_before DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${T_LABEL}."
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${name}_TESTS
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  get_property(discovery DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  if(includes_before)
    list(REMOVE_ITEM discovery ${includes_before})
  endif()
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES "${includes_before}")
  # List-valued properties (labels, environment) cannot pass through the discovery
  # script's PROPERTIES, which flattens them; the script below sets them on every test.
  set(envs "")
  foreach(entry IN LISTS ENGINE_TEST_ENVIRONMENT T_ENVIRONMENT)
    if(NOT entry STREQUAL "")
      string(APPEND envs "[==[${entry}]==] ")
    endif()
  endforeach()
  set(launcher_args "")
  foreach(entry IN LISTS launcher)
    string(APPEND launcher_args "[==[${entry}]==] ")
  endforeach()
  if(T_ISOLATED)
    set(isolated TRUE)
  else()
    set(isolated FALSE)
  endif()
  set(own_args "")
  foreach(entry IN LISTS T_OWN_PROCESS)
    string(APPEND own_args "[==[${entry}]==] ")
  endforeach()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(GENERATE OUTPUT "${script}" CONTENT
"set(engine_labels ${T_LABEL} ${T_EXTRA_LABELS})
set(engine_environment ${envs})
set(engine_per_case ${isolated})
if(\"\$ENV{ENGINE_TEST_PER_CASE}\" STREQUAL \"1\")
  set(engine_per_case TRUE)
endif()
if(engine_per_case)
  include([==[${discovery}]==])
  foreach(engine_test IN LISTS ${name}_TESTS)
    set_tests_properties(\"\${engine_test}\" PROPERTIES
      LABELS \"\${engine_labels}\"
      ENVIRONMENT \"\${engine_environment}\")
  endforeach()
else()
  include([==[${CMAKE_SOURCE_DIR}/cmake/EngineTestShards.cmake]==])
  engine_add_test_shards(NAME [==[${T_LABEL}.${name}]==] LABEL [==[${T_LABEL}]==]
    EXECUTABLE [==[$<TARGET_FILE:${name}>]==]
    LAUNCHER ${launcher_args}
    CASES_PER_SHARD ${shard_cases}
    TIMEOUT_PER_CASE ${T_TIMEOUT}
    WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
    OWN_PROCESS ${own_args}
    LABELS \${engine_labels}
    ENVIRONMENT \${engine_environment})
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# engine_add_probe_test(NAME (SOURCES ... | COMMAND <target> ARGS ...) LABEL <l>
#                       PASS_REGEX ... [FAIL_REGEX ...] [LIBS ...] [ENVIRONMENT ...])
# A program whose output is checked, for fresh-process behaviour.  The test is <l>.<NAME>.
# Its time-out is ENGINE_PROBE_TIMEOUT seconds where the calling directory sets it, else 120:
# only a bound on a program that hangs, so a directory whose probes draw hundreds of frames
# sets one that a loaded machine never reaches.
function(engine_add_probe_test name)
  cmake_parse_arguments(P "" "LABEL;COMMAND" "SOURCES;ARGS;PASS_REGEX;FAIL_REGEX;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ENGINE_PROBE_TIMEOUT)
    set(ENGINE_PROBE_TIMEOUT 120)
  endif()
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
  # A home of the test's own in the build tree (the test's ENVIRONMENT may name another): a
  # program run as a probe never reads or writes the user's settings or data, nor shares them
  # with the other tests that CTest runs beside it.
  set(home ${CMAKE_BINARY_DIR}/tests/probe-homes/${P_LABEL}.${name})
  file(MAKE_DIRECTORY ${home})
  set(home_environment "HOME=${home}" "XDG_CONFIG_HOME=${home}/config" "XDG_DATA_HOME=${home}/data"
                       "XDG_CACHE_HOME=${home}/cache")
  set_tests_properties(${P_LABEL}.${name} PROPERTIES
    LABELS "${P_LABEL}"
    PASS_REGULAR_EXPRESSION "${P_PASS_REGEX}"
    TIMEOUT ${ENGINE_PROBE_TIMEOUT}
    ENVIRONMENT "${ENGINE_TEST_ENVIRONMENT};${home_environment};${P_ENVIRONMENT}")
  if(P_FAIL_REGEX)
    set_tests_properties(${P_LABEL}.${name} PROPERTIES FAIL_REGULAR_EXPRESSION "${P_FAIL_REGEX}")
  endif()
endfunction()

# engine_add_fuzz_target(NAME SOURCES ... LIBS ... LABEL <l> [ENVIRONMENT ...]
#                        [DEFINITIONS ...] [SYSTEM_INCLUDES ...] [SOURCE_OPTIONS ...] [DEPENDS ...])
# Each source names its entry points with ENGINE_FUZZ_TARGET(NAME) and, when it has one,
# ENGINE_FUZZ_INITIALIZE(NAME) (fuzz/FuzzTarget.h).
# In the fuzz preset: the libFuzzer binary bin/<NAME>.  Elsewhere: the target's sources and
# libraries join the one replay program bin/fuzz_replays (every target's sources in unity
# batches, one link for all), and the CTest test <l>.fuzz.<NAME> runs `fuzz_replays <NAME>`
# over fuzz/corpus/<NAME>/ and fuzz/regressions/<NAME>/.  fuzz/corpus/<NAME>.seeds, when
# present, names further seed files or folders (relative to the source root, one a line, "#"
# starts a comment line), such as the shipped data that a reader reads.
# DEFINITIONS, SYSTEM_INCLUDES and DEPENDS (targets built first) apply to the whole replay
# program, so a macro must mean the same in every target that defines it; SOURCE_OPTIONS are
# compile options of this target's own sources alone (such a source is compiled on its own,
# outside the batches).
function(engine_add_fuzz_target name)
  cmake_parse_arguments(F "" "LABEL"
                        "SOURCES;LIBS;ENVIRONMENT;DEFINITIONS;SYSTEM_INCLUDES;SOURCE_OPTIONS;DEPENDS" ${ARGN})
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
    target_compile_definitions(${name} PRIVATE ${F_DEFINITIONS})
    target_include_directories(${name} SYSTEM PRIVATE ${F_SYSTEM_INCLUDES})
    target_compile_options(${name} PRIVATE ${F_SOURCE_OPTIONS})
    if(F_DEPENDS)
      add_dependencies(${name} ${F_DEPENDS})
    endif()
  elseif(ENGINE_BUILD_TESTS)
    set(replays fuzz_replays)
    if(NOT TARGET ${replays})
      engine_add_executable(${replays} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
      target_compile_definitions(${replays} PRIVATE ENGINE_FUZZ_REPLAY)
    endif()
    # Sources shared by two targets (a test support file) are compiled once.
    set(sources "")
    foreach(source IN LISTS F_SOURCES)
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      get_property(added GLOBAL PROPERTY ENGINE_FUZZ_REPLAY_SOURCES)
      if(NOT source IN_LIST added)
        set_property(GLOBAL APPEND PROPERTY ENGINE_FUZZ_REPLAY_SOURCES ${source})
        list(APPEND sources ${source})
      endif()
    endforeach()
    target_sources(${replays} PRIVATE ${sources})
    target_link_libraries(${replays} PRIVATE ${F_LIBS})
    foreach(definition IN LISTS F_DEFINITIONS)
      string(REGEX REPLACE "=.*" "" macro "${definition}")
      get_property(known GLOBAL PROPERTY ENGINE_FUZZ_REPLAY_DEFINITION_${macro} SET)
      get_property(value GLOBAL PROPERTY ENGINE_FUZZ_REPLAY_DEFINITION_${macro})
      if(NOT known)
        set_property(GLOBAL PROPERTY ENGINE_FUZZ_REPLAY_DEFINITION_${macro} "${definition}")
        target_compile_definitions(${replays} PRIVATE "${definition}")
      elseif(NOT value STREQUAL definition)
        message(FATAL_ERROR "engine_add_fuzz_target(${name}): ${definition} differs from another "
                            "target's ${value}, and the replay program defines it once")
      endif()
    endforeach()
    target_include_directories(${replays} SYSTEM PRIVATE ${F_SYSTEM_INCLUDES})
    if(F_SOURCE_OPTIONS)
      set_source_files_properties(${sources} TARGET_DIRECTORY ${replays}
                                  PROPERTIES COMPILE_OPTIONS "${F_SOURCE_OPTIONS}")
    endif()
    if(F_DEPENDS)
      add_dependencies(${replays} ${F_DEPENDS})
    endif()
    set(seeds "")
    set(seed_list ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}.seeds)
    if(EXISTS ${seed_list})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${seed_list})
      file(STRINGS ${seed_list} seed_lines REGEX "^[^#]")
      foreach(seed IN LISTS seed_lines)
        list(APPEND seeds ${CMAKE_SOURCE_DIR}/${seed})
      endforeach()
    endif()
    add_test(NAME ${F_LABEL}.fuzz.${name}
             COMMAND $<TARGET_FILE:${replays}> ${name}
                     ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}
                     ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name}
                     ${seeds})
    set_tests_properties(${F_LABEL}.fuzz.${name} PROPERTIES
      LABELS "${F_LABEL};fuzz"
      TIMEOUT 300
      ENVIRONMENT "${ENGINE_TEST_ENVIRONMENT};${F_ENVIRONMENT}")
  endif()
endfunction()

# engine_add_benchmark(NAME SOURCES ... LIBS ...): bin/<NAME> on Google Benchmark, with a main
# that discards engine lines while it runs and sends them to standard error otherwise; in a
# test build also the test core.bench_output.<NAME>, which parses its standard output.
function(engine_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ENGINE_BUILD_BENCHMARKS)
    return()
  endif()
  # The benchmark main is compiled once for every benchmark.
  if(NOT TARGET engine_bench_main)
    add_library(engine_bench_main OBJECT ${CMAKE_SOURCE_DIR}/bench/BenchMain.cpp)
    target_link_libraries(engine_bench_main PRIVATE engine_foundation benchmark::benchmark)
    engine_target_warnings(engine_bench_main)
  endif()
  engine_add_executable(${name} ${B_SOURCES} $<TARGET_OBJECTS:engine_bench_main>)
  target_link_libraries(${name} PRIVATE ${B_LIBS} engine_foundation benchmark::benchmark)
  if(ENGINE_BUILD_TESTS)
    # Its standard output parses: the list of benchmarks, and the JSON report.
    add_test(NAME core.bench_output.${name}
             COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:${name}> -P ${CMAKE_SOURCE_DIR}/cmake/CheckBenchOutput.cmake)
    set_tests_properties(core.bench_output.${name} PROPERTIES
      LABELS "core"
      TIMEOUT 120
      ENVIRONMENT "${ENGINE_TEST_ENVIRONMENT}")
  endif()
endfunction()

# Whether <target> links <wanted>, directly or through the libraries it links.
function(engine_target_links out target wanted)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(direct ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS direct interface)
      if(lib MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
        set(lib ${CMAKE_MATCH_1})
      endif()
      if(lib AND NOT lib MATCHES "NOTFOUND$" AND NOT lib MATCHES "^\\$<")
        list(APPEND queue ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Runs once every folder is read: each test executable reuses one of the shared precompiled
# headers, the one with the protocol headers when it links the protocol library; one that names
# precompiled headers of its own gets the shared ones added to them.
function(engine_finish_tests)
  get_property(executables GLOBAL PROPERTY ENGINE_TEST_EXECUTABLES)
  foreach(name IN LISTS executables)
    get_target_property(own ${name} PRECOMPILE_HEADERS)
    engine_target_links(protocol ${name} q7_protocol)
    if(own)
      if(protocol)
        target_precompile_headers(${name} PRIVATE ${ENGINE_TEST_PCH_HEADERS} ${ENGINE_GAME_TEST_PCH_HEADERS})
      else()
        target_precompile_headers(${name} PRIVATE ${ENGINE_TEST_PCH_HEADERS})
      endif()
    elseif(protocol)
      target_precompile_headers(${name} REUSE_FROM engine_game_test_pch)
    else()
      target_precompile_headers(${name} REUSE_FROM engine_test_pch)
    endif()
  endforeach()
endfunction()
if(ENGINE_BUILD_TESTS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL engine_finish_tests)
endif()

# engine_add_script_road_probe(<name> LABEL <label> TITLE <text> SCRIPT <file> FRAMES <n>
#                              SHOTS <a.png,b.png,...> [SERVER_ARGS <args>] [ACCOUNTS <file>]
#                              [GAME_WORDS <a,b,...>] [PASSWORD <text>] [SECRETS <a,b,...>]
#                              [MAX_FRAME_PROCESSING_MS <ms>] [TOLERATE_WAITS]
#                              [FIGURES <pattern/pattern/...>])
# A road as the README has one try it, through tests/support/probe/ScriptRoadProbe.cpp:
# account-server with its scripted game server (plus SERVER_ARGS, plus `--accounts` with a
# 0600 copy of ACCOUNTS in the probe's scratch folder), then the client playing SCRIPT for
# FRAMES frames with fresh settings.  Passes on exit status 0, every screenshot of SHOTS
# written, each word of GAME_WORDS (default "PlatformLogin,CreateCharacter") at the game
# server, and neither the password PASSWORD (default "abc123", the scripts' own) nor a word of
# SECRETS (default none) in either program's output; with MAX_FRAME_PROCESSING_MS, no frame
# gap holding more of the client's processing (the frame driver's line); and the game server's
# "game figures:" lines matching each FIGURES pattern in order (the figures its updates told the
# client after each step).  A scripted frame the client played after 20 s without the reply it
# waited for fails the road, unless TOLERATE_WAITS (a lying server's roads, whose client waits
# at most 1 s for a reply, `--reply-wait 1`).  Labels: LABEL, gl
# and net.
function(engine_add_script_road_probe name)
  cmake_parse_arguments(R "TOLERATE_WAITS"
                        "LABEL;TITLE;SCRIPT;FRAMES;SHOTS;SERVER_ARGS;ACCOUNTS;GAME_WORDS;PASSWORD;SECRETS;MAX_FRAME_PROCESSING_MS;FIGURES" ""
                        ${ARGN})
  if(NOT DEFINED R_MAX_FRAME_PROCESSING_MS)
    set(R_MAX_FRAME_PROCESSING_MS 0)
  endif()
  if(NOT R_MAX_FRAME_PROCESSING_MS MATCHES "^[1-9][0-9]*$|^0$")
    message(FATAL_ERROR "engine_add_script_road_probe(${name}): MAX_FRAME_PROCESSING_MS is a whole number of ms")
  endif()
  if(NOT DEFINED R_GAME_WORDS)
    set(R_GAME_WORDS "PlatformLogin,CreateCharacter")
  endif()
  if(NOT DEFINED R_PASSWORD)
    set(R_PASSWORD "abc123")
  endif()
  string(REPLACE "," ";" shots "${R_SHOTS}")
  list(LENGTH shots count)
  engine_add_probe_test(${name} SOURCES ${CMAKE_SOURCE_DIR}/tests/support/probe/ScriptRoadProbe.cpp
    LABEL ${R_LABEL}
    PASS_REGEX "${R_TITLE}: ${count} screenshots"
    FAIL_REGEX "FAILED:")
  target_include_directories(probe_${R_LABEL}_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(probe_${R_LABEL}_${name} PRIVATE
    ACCOUNT_SERVER_PATH="$<TARGET_FILE:account-server>"
    CLIENT_PATH="$<TARGET_FILE:client>"
    PROBE_NAME="${R_TITLE}"
    PROBE_SCRIPT="${R_SCRIPT}"
    PROBE_FRAMES="${R_FRAMES}"
    PROBE_SHOTS="${R_SHOTS}"
    PROBE_SERVER_ARGS="${R_SERVER_ARGS}"
    PROBE_ACCOUNTS="${R_ACCOUNTS}"
    PROBE_PASSWORD="${R_PASSWORD}"
    PROBE_GAME_WORDS="${R_GAME_WORDS}"
    PROBE_SECRETS="${R_SECRETS}"
    PROBE_MAX_FRAME_PROCESSING_MS=${R_MAX_FRAME_PROCESSING_MS}L
    PROBE_TOLERATE_WAITS=$<BOOL:${R_TOLERATE_WAITS}>
    PROBE_FIGURES="${R_FIGURES}")
  add_dependencies(probe_${R_LABEL}_${name} account-server client game_bundle)
  set_tests_properties(${R_LABEL}.${name} PROPERTIES LABELS "${R_LABEL};gl;net" TIMEOUT 900)
endfunction()
