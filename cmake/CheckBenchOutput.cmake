# cmake -DBENCH=<benchmark binary> -P CheckBenchOutput.cmake
# A benchmark's standard output is data: its list of benchmarks, or its JSON report.  Fails
# when an engine line (or anything else) gets mixed into either.
execute_process(COMMAND ${BENCH} --benchmark_list_tests
                OUTPUT_VARIABLE listed RESULT_VARIABLE status ERROR_VARIABLE ignored)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BENCH} --benchmark_list_tests exited ${status}")
endif()
string(REGEX MATCHALL "[^\n]+" names "${listed}")
if(NOT names)
  message(FATAL_ERROR "${BENCH} --benchmark_list_tests listed nothing")
endif()
foreach(name IN LISTS names)
  if(NOT name MATCHES "^BM_[A-Za-z0-9_/:.<>,-]+$")
    message(FATAL_ERROR "${BENCH} --benchmark_list_tests printed a line that is not a benchmark: ${name}")
  endif()
endforeach()

execute_process(COMMAND ${BENCH} --benchmark_format=json --benchmark_filter=NONE
                OUTPUT_VARIABLE report RESULT_VARIABLE status ERROR_VARIABLE ignored)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BENCH} --benchmark_format=json exited ${status}")
endif()
string(JSON kind ERROR_VARIABLE error TYPE "${report}")
if(error OR NOT kind STREQUAL "OBJECT")
  message(FATAL_ERROR "${BENCH} --benchmark_format=json printed no JSON object: ${error}\n${report}")
endif()
string(JSON benchmarks ERROR_VARIABLE error TYPE "${report}" benchmarks)
if(error OR NOT benchmarks STREQUAL "ARRAY")
  message(FATAL_ERROR "${BENCH} --benchmark_format=json: no \"benchmarks\" array: ${error}")
endif()
