# Included by CTest (not by the project's configure step) for each GoogleTest executable that
# runs in shards; see engine_add_test_executable in EngineTesting.cmake.

# engine_add_test_shards(NAME <label>.<executable> LABEL <label> EXECUTABLE <file> [LAUNCHER ...]
#                        CASES_PER_SHARD <n> TIMEOUT_PER_CASE <s> WORKING_DIRECTORY <dir>
#                        [OWN_PROCESS <pattern> ...] LABELS ... ENVIRONMENT ...)
# Adds the tests <label>.<executable>.<i>of<n>, each running every n-th case of the executable
# in one process (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX).  The cases that match
# an OWN_PROCESS pattern (GoogleTest's filter syntax, `*` and `?`, on "Suite.Case") keep a
# process each, the test <label>.<Suite>.<Case> as in a run of one test per case, and the
# shards leave them out (the same patterns as a negative filter).  The cases are read once from
# --gtest_list_tests and kept beside the executable's tests until the executable changes.

# CTest reads this file without the project's minimum version: the function is defined with
# empty list elements kept (policies are recorded where a function is defined).
cmake_policy(PUSH)
cmake_policy(SET CMP0007 NEW)

function(engine_add_test_shards)
  cmake_parse_arguments(S "" "NAME;LABEL;EXECUTABLE;CASES_PER_SHARD;TIMEOUT_PER_CASE;WORKING_DIRECTORY"
                        "LAUNCHER;LABELS;ENVIRONMENT;OWN_PROCESS" ${ARGN})
  if(NOT EXISTS "${S_EXECUTABLE}")
    add_test("${S_NAME}_NOT_BUILT" "${S_NAME}_NOT_BUILT")
    return()
  endif()
  get_filename_component(exe_name "${S_EXECUTABLE}" NAME)
  set(list_file "${S_WORKING_DIRECTORY}/${exe_name}_case_list.txt")
  if(NOT EXISTS "${list_file}" OR NOT "${list_file}" IS_NEWER_THAN "${S_EXECUTABLE}")
    execute_process(COMMAND ${S_LAUNCHER} "${S_EXECUTABLE}" --gtest_list_tests
                    WORKING_DIRECTORY "${S_WORKING_DIRECTORY}"
                    TIMEOUT 60
                    OUTPUT_VARIABLE listing
                    RESULT_VARIABLE listing_result
                    ERROR_QUIET)
    set(names "")
    if(listing_result EQUAL 0)
      # "Suite." lines, then "  Case" lines (a parameter's value after "#"); disabled suites
      # and cases do not run.
      string(REPLACE ";" "," listing "${listing}")
      string(REPLACE "\n" ";" lines "${listing}")
      set(suite "")
      foreach(line IN LISTS lines)
        if(line MATCHES "^  ([^ ]+)")
          set(case "${CMAKE_MATCH_1}")
          if(NOT suite STREQUAL "" AND NOT case MATCHES "^DISABLED_")
            string(APPEND names "${suite}.${case}\n")
          endif()
        elseif(line MATCHES "^([^ ]+)\\.")
          set(suite "${CMAKE_MATCH_1}")
          if(suite MATCHES "(^|/)DISABLED_")
            set(suite "")
          endif()
        endif()
      endforeach()
      file(WRITE "${list_file}" "${names}")
    else()
      # The executable cannot list its cases: one shard runs it, so the failure shows there.
      set(names "")
    endif()
  else()
    file(READ "${list_file}" names)
  endif()
  string(REPLACE "\n" ";" cases "${names}")
  list(FILTER cases EXCLUDE REGEX "^$")

  # The cases with a process of their own.
  set(own "")
  if(S_OWN_PROCESS)
    set(alternatives "")
    foreach(pattern IN LISTS S_OWN_PROCESS)
      string(REGEX REPLACE "([][.+^$(){}|\\\\])" "\\\\\\1" regex "${pattern}")
      string(REPLACE "*" ".*" regex "${regex}")
      string(REPLACE "?" "." regex "${regex}")
      list(APPEND alternatives "${regex}")
    endforeach()
    list(JOIN alternatives "|" own_regex)
    set(own ${cases})
    list(FILTER own INCLUDE REGEX "^(${own_regex})$")
    list(FILTER cases EXCLUDE REGEX "^(${own_regex})$")
  endif()
  foreach(case IN LISTS own)
    set(test "${S_LABEL}.${case}")
    add_test("${test}" ${S_LAUNCHER} "${S_EXECUTABLE}" "--gtest_filter=${case}")
    set_tests_properties("${test}" PROPERTIES
      LABELS "${S_LABELS}"
      ENVIRONMENT "${S_ENVIRONMENT}"
      WORKING_DIRECTORY "${S_WORKING_DIRECTORY}"
      TIMEOUT ${S_TIMEOUT_PER_CASE}
      COST 1)
  endforeach()
  list(LENGTH own own_count)
  list(LENGTH cases count)
  if(count EQUAL 0 AND own_count GREATER 0)
    return()
  endif()

  if(count EQUAL 0)
    # Nothing listed (or the listing failed): one shard runs it, so a failure shows there.
    set(count 1)
  endif()
  set(shards 1)
  if(count GREATER S_CASES_PER_SHARD)
    math(EXPR shards "(${count} + ${S_CASES_PER_SHARD} - 1) / ${S_CASES_PER_SHARD}")
  endif()
  set(filter "")
  if(S_OWN_PROCESS)
    list(JOIN S_OWN_PROCESS ":" exclude)
    set(filter "--gtest_filter=-${exclude}")
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    # GoogleTest deals the cases that pass the filter out in turn: shard i runs cases i,
    # i + n, i + 2n, ...
    math(EXPR shard_cases "(${count} - ${index} + ${shards} - 1) / ${shards}")
    if(shard_cases LESS 1)
      set(shard_cases 1)
    endif()
    math(EXPR timeout "${S_TIMEOUT_PER_CASE} * ${shard_cases}")
    set(test "${S_NAME}.${number}of${shards}")
    add_test("${test}" ${S_LAUNCHER} "${S_EXECUTABLE}" ${filter})
    set_tests_properties("${test}" PROPERTIES
      LABELS "${S_LABELS}"
      ENVIRONMENT "${S_ENVIRONMENT};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      WORKING_DIRECTORY "${S_WORKING_DIRECTORY}"
      TIMEOUT ${timeout}
      # Larger shards start first when CTest has no timings of an earlier run.
      COST ${shard_cases})
  endforeach()
endfunction()

cmake_policy(POP)
