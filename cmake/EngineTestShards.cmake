# Included by CTest (not by the project's configure step) for each GoogleTest executable that
# runs in shards; see engine_add_test_executable in EngineTesting.cmake.

# engine_add_test_shards(NAME <prefix> EXECUTABLE <file> [LAUNCHER ...] CASES_PER_SHARD <n>
#                        TIMEOUT_PER_CASE <s> WORKING_DIRECTORY <dir> LABELS ... ENVIRONMENT ...)
# Adds the tests <prefix>.<i>of<n>, each running every n-th case of the executable.  The number
# of cases is read once from --gtest_list_tests and kept beside the executable's tests until the
# executable changes.
function(engine_add_test_shards)
  cmake_parse_arguments(S "" "NAME;EXECUTABLE;CASES_PER_SHARD;TIMEOUT_PER_CASE;WORKING_DIRECTORY"
                        "LAUNCHER;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT EXISTS "${S_EXECUTABLE}")
    add_test("${S_NAME}_NOT_BUILT" "${S_NAME}_NOT_BUILT")
    return()
  endif()
  get_filename_component(exe_name "${S_EXECUTABLE}" NAME)
  set(count_file "${S_WORKING_DIRECTORY}/${exe_name}_cases.txt")
  if(NOT EXISTS "${count_file}" OR NOT "${count_file}" IS_NEWER_THAN "${S_EXECUTABLE}")
    execute_process(COMMAND ${S_LAUNCHER} "${S_EXECUTABLE}" --gtest_list_tests
                    WORKING_DIRECTORY "${S_WORKING_DIRECTORY}"
                    TIMEOUT 60
                    OUTPUT_VARIABLE listing
                    RESULT_VARIABLE listing_result
                    ERROR_QUIET)
    set(cases 0)
    if(listing_result EQUAL 0)
      # "Suite." lines, then "  Case" lines; disabled suites and cases do not run.
      string(REPLACE ";" "," listing "${listing}")
      string(REPLACE "\n" ";" lines "${listing}")
      set(suite_disabled FALSE)
      foreach(line IN LISTS lines)
        if(line MATCHES "^  ([^ ]+)")
          if(NOT suite_disabled AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
            math(EXPR cases "${cases} + 1")
          endif()
        elseif(line MATCHES "^([^ ]+)\\.")
          if(CMAKE_MATCH_1 MATCHES "(^|/)DISABLED_")
            set(suite_disabled TRUE)
          else()
            set(suite_disabled FALSE)
          endif()
        endif()
      endforeach()
      file(WRITE "${count_file}" "${cases}\n")
    else()
      # The executable cannot list its cases: one shard runs it, so the failure shows there.
      set(cases 1)
    endif()
  else()
    file(READ "${count_file}" cases)
    string(STRIP "${cases}" cases)
  endif()

  set(shards 1)
  if(cases GREATER S_CASES_PER_SHARD)
    math(EXPR shards "(${cases} + ${S_CASES_PER_SHARD} - 1) / ${S_CASES_PER_SHARD}")
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    # GoogleTest deals the cases out in turn: shard i runs cases i, i + n, i + 2n, ...
    math(EXPR shard_cases "(${cases} - ${index} + ${shards} - 1) / ${shards}")
    if(shard_cases LESS 1)
      set(shard_cases 1)
    endif()
    math(EXPR timeout "${S_TIMEOUT_PER_CASE} * ${shard_cases}")
    set(test "${S_NAME}.${number}of${shards}")
    add_test("${test}" ${S_LAUNCHER} "${S_EXECUTABLE}")
    set_tests_properties("${test}" PROPERTIES
      LABELS "${S_LABELS}"
      ENVIRONMENT "${S_ENVIRONMENT};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      WORKING_DIRECTORY "${S_WORKING_DIRECTORY}"
      TIMEOUT ${timeout}
      # Larger shards start first when CTest has no timings of an earlier run.
      COST ${shard_cases})
  endforeach()
endfunction()
