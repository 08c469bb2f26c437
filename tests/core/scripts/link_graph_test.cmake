cmake_minimum_required(VERSION 3.25)
# The library cycle check on small graphs: run with "cmake -P".  With LINK_GRAPH_FAIL_EDGES
# set, the script only runs the failing check on those edges (used as a child process).
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/LinkGraph.cmake)

if(DEFINED LINK_GRAPH_FAIL_EDGES)
  engine_fail_on_link_cycle(${LINK_GRAPH_FAIL_EDGES})
  message("no cycle")
  return()
endif()

set(failures 0)
function(expect_cycle expected)
  engine_find_link_cycle(found ${ARGN})
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "edges [${ARGN}]: expected \"${expected}\", found \"${found}\"")
  endif()
endfunction()

# Acyclic graphs, a diamond and a chain among them.
expect_cycle("" "game_data>game_utils" "game_utils>engine_foundation" "game_net>game_account")
expect_cycle("" "a>b" "a>c" "b>d" "c>d")
expect_cycle("")
# Cycles, also behind an acyclic part and with a self link.
expect_cycle("a -> b -> a" "a>b" "b>a")
expect_cycle("game_data -> game_utils -> game_data"
             "game_data>game_utils" "game_utils>engine_foundation" "game_utils>game_data")
expect_cycle("b -> c -> d -> b" "a>b" "b>c" "c>d" "d>b" "d>e")
expect_cycle("x -> x" "w>x" "x>x")

# The configure-time check stops with the cycle named, and passes an acyclic graph.
foreach(run cyclic acyclic)
  if(run STREQUAL "cyclic")
    set(edges "a>b;b>a")
  else()
    set(edges "a>b;b>c")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} "-DLINK_GRAPH_FAIL_EDGES=${edges}" -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(run STREQUAL "cyclic")
    if(result EQUAL 0 OR NOT err MATCHES "library cycle: a -> b -> a")
      message(SEND_ERROR "cyclic graph: exit ${result}, output: ${err}")
    endif()
  elseif(NOT result EQUAL 0 OR NOT err MATCHES "no cycle")
    message(SEND_ERROR "acyclic graph: exit ${result}, output: ${err}")
  endif()
endforeach()
