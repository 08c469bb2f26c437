# Compiler warnings, linker and sanitizer flags shared by every target of ours.
include(CheckLinkerFlag)

# The sanitized test build compiles with clang and the release build with GCC: both take these
# flags, and -Wsuggest-override in both asks every override to say `override`.  clang's -Wall
# adds checks GCC 12's lacks (hidden overloaded virtuals, unused private fields and lambda
# captures, side effects inside typeid), kept on: the code is clean of them.
set(ENGINE_WARNING_FLAGS
  -Wall -Wextra -Wformat=2 -Wsuggest-override
  -Werror=format-security -Werror=format-nonliteral)
if(ENGINE_WERROR)
  list(APPEND ENGINE_WARNING_FLAGS -Werror)
endif()

check_linker_flag(CXX "-fuse-ld=lld" ENGINE_HAVE_LLD)
if(ENGINE_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(ENGINE_SANITIZER_FLAGS "")
if(ENGINE_SANITIZE STREQUAL "address;undefined")
  set(ENGINE_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  # Instrumented executables hold millions of pointers in their data.  Linked position
  # independent, every process start rewrote all of them (about a second of a short test's
  # process, most of it page faults); the sanitizer build is for tests and tools run by tests,
  # so its executables load at a fixed address.  Release builds stay position independent.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
elseif(ENGINE_SANITIZE STREQUAL "thread")
  set(ENGINE_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT ENGINE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ENGINE_SANITIZE must be 'address;undefined', 'thread' or empty")
endif()
if(ENGINE_SANITIZER_FLAGS)
  add_compile_options(${ENGINE_SANITIZER_FLAGS})
  add_link_options(${ENGINE_SANITIZER_FLAGS})
endif()

# libFuzzer: libraries get the coverage instrumentation, targets link the fuzzer main.
if(ENGINE_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ENGINE_BUILD_FUZZERS needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The sanitizer run-time defaults, compiled into every executable of a sanitizer build.
set(ENGINE_SANITIZER_DEFAULTS_OBJECT "")
if(ENGINE_SANITIZER_FLAGS OR ENGINE_BUILD_FUZZERS)
  file(READ ${CMAKE_SOURCE_DIR}/cmake/sanitizers/lsan.supp ENGINE_LSAN_SUPPRESSIONS)
  # Keep only the rule lines, one per line, as a C string literal.
  string(REGEX REPLACE "#[^\n]*" "" ENGINE_LSAN_SUPPRESSIONS "${ENGINE_LSAN_SUPPRESSIONS}")
  string(REGEX REPLACE "\n[ \t\n]*" "\\\\n" ENGINE_LSAN_SUPPRESSIONS "${ENGINE_LSAN_SUPPRESSIONS}")
  string(REGEX REPLACE "^\\\\n" "" ENGINE_LSAN_SUPPRESSIONS "${ENGINE_LSAN_SUPPRESSIONS}")
  string(REPLACE "\"" "\\\"" ENGINE_LSAN_SUPPRESSIONS "${ENGINE_LSAN_SUPPRESSIONS}")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/sanitizers/defaults.cpp.in
                 ${CMAKE_BINARY_DIR}/generated/sanitizer_defaults.cpp @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/cmake/sanitizers/lsan.supp)
  add_library(engine_sanitizer_defaults OBJECT ${CMAKE_BINARY_DIR}/generated/sanitizer_defaults.cpp)
  set(ENGINE_SANITIZER_DEFAULTS_OBJECT $<TARGET_OBJECTS:engine_sanitizer_defaults>)
endif()

# Unity builds: the sources of each executable and each library of ours compiled in batches of
# ENGINE_UNITY_BUILD_BATCH_SIZE, one compiler run per batch, so the headers they share are
# parsed, and their inline functions generated, once per batch instead of once per source.
# Names local to a source (anonymous namespaces, static functions, file-scope using
# declarations, macros) must therefore differ between the sources of one target.
# A batch of a static library is one object: a program that needs one source of a batch links
# all of it, and what those sources need in turn, with their objects built before main.  The
# test executables link most of the game anyway; a library where that pulls too much into a
# small program opts out with the target property ENGINE_NO_UNITY_BUILD (the engine does), a
# source with SKIP_UNITY_BUILD_INCLUSION (generated code, which shares no header worth it).
# The sanitizer presets turn it on; the release and fuzz builds compile each source on its own.
option(ENGINE_UNITY_BUILD "Compile the sources of each executable and library in batches" OFF)
set(ENGINE_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

# With ENGINE_UNITY_BUILD, every static and object library of the source tree with more than
# one source compiles in batches too (executables do through engine_add_executable); called
# once every target is defined.
function(engine_batch_libraries)
  if(NOT ENGINE_UNITY_BUILD)
    return()
  endif()
  _engine_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(opt_out ${target} ENGINE_NO_UNITY_BUILD)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(c|cc|cpp|cxx)$")
    list(LENGTH sources source_count)
    # A library of one source has nothing to share.
    if(opt_out OR source_count LESS 2)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ENGINE_UNITY_BUILD_BATCH_SIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()

# With ENGINE_UNITY_BUILD, our libraries and programs also include the headers most of their
# sources parse from a precompiled header (the test executables have their own, see
# engine_finish_tests): the engine's, or for those that link the protocol library the engine's
# with the generated protocol headers, each precompiled once.  The engine itself, compiled one
# source per run and with its own floating-point contraction setting, precompiles its own copy.
# Builds of one source per run (release, fuzz, the developer's preset) precompile nothing, so a
# source that forgets an include still fails there.
set(ENGINE_LIBRARY_PCH_HEADERS
  <algorithm> <atomic> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory>
  <mutex> <set> <string> <unordered_map> <vector>
  ${CMAKE_SOURCE_DIR}/engine/support/CCLog.h
  ${CMAKE_SOURCE_DIR}/engine/support/CCAssert.h
  ${CMAKE_SOURCE_DIR}/engine/support/CCNotificationCenter.h
  ${CMAKE_SOURCE_DIR}/engine/platform/GL.h
  ${CMAKE_SOURCE_DIR}/engine/platform/CCFileUtils.h
  ${CMAKE_SOURCE_DIR}/engine/base/CCArray.h
  ${CMAKE_SOURCE_DIR}/engine/base/CCDictionary.h
  ${CMAKE_SOURCE_DIR}/engine/base/CCString.h
  ${CMAKE_SOURCE_DIR}/engine/base/CCDirector.h
  ${CMAKE_SOURCE_DIR}/engine/base/CCScene.h
  ${CMAKE_SOURCE_DIR}/engine/layers/CCLayer.h
  ${CMAKE_SOURCE_DIR}/engine/sprites/CCSprite.h
  ${CMAKE_SOURCE_DIR}/engine/sprites/CCSpriteFrameCache.h
  ${CMAKE_SOURCE_DIR}/engine/labels/CCLabelTTF.h
  ${CMAKE_SOURCE_DIR}/engine/textures/CCTexture2D.h
  ${CMAKE_SOURCE_DIR}/engine/actions/CCIntervalActions.h)
set(ENGINE_GAME_LIBRARY_PCH_HEADERS
  ${CMAKE_SOURCE_DIR}/Classes/main/protocol/Kelvoran.pb.h
  ${CMAKE_SOURCE_DIR}/Classes/main/protocol/ProtocolSupport.h)

function(engine_share_precompiled_headers)
  if(NOT ENGINE_UNITY_BUILD)
    return()
  endif()
  target_precompile_headers(engine_foundation PRIVATE ${ENGINE_LIBRARY_PCH_HEADERS})
  set(pch_source ${CMAKE_BINARY_DIR}/generated/engine_library_pch.cpp)
  if(NOT EXISTS ${pch_source})
    file(WRITE ${pch_source} "// The precompiled headers' own translation unit.\n")
  endif()
  add_library(engine_library_pch OBJECT ${pch_source})
  target_link_libraries(engine_library_pch PRIVATE engine_foundation)
  target_precompile_headers(engine_library_pch PRIVATE ${ENGINE_LIBRARY_PCH_HEADERS})
  add_library(engine_game_library_pch OBJECT ${pch_source})
  target_link_libraries(engine_game_library_pch PRIVATE q7_protocol)
  target_precompile_headers(engine_game_library_pch PRIVATE
    ${ENGINE_LIBRARY_PCH_HEADERS} ${ENGINE_GAME_LIBRARY_PCH_HEADERS})
  foreach(pch IN ITEMS engine_library_pch engine_game_library_pch)
    engine_target_warnings(${pch})
  endforeach()
  get_property(tests GLOBAL PROPERTY ENGINE_TEST_EXECUTABLES)
  _engine_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target IN_LIST tests
       OR target MATCHES "^(engine_foundation|q7_protocol|engine_library_pch|engine_game_library_pch|engine_test_pch|engine_game_test_pch)$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cc|cpp|cxx)$")
    if(own OR reused OR NOT sources)
      continue()
    endif()
    engine_target_links(protocol ${target} q7_protocol)
    engine_target_links(engine ${target} engine_foundation)
    if(protocol)
      target_precompile_headers(${target} REUSE_FROM engine_game_library_pch)
    elseif(engine)
      target_precompile_headers(${target} REUSE_FROM engine_library_pch)
    endif()
  endforeach()
endfunction()

# Applies the project's warnings to one of our own targets.
function(engine_target_warnings target)
  target_compile_options(${target} PRIVATE ${ENGINE_WARNING_FLAGS})
endfunction()

# Every executable of ours (tests, tools, client, fuzz targets) goes through this,
# so sanitizer builds carry their run-time defaults.
function(engine_add_executable name)
  add_executable(${name} ${ARGN} ${ENGINE_SANITIZER_DEFAULTS_OBJECT})
  engine_target_warnings(${name})
  if(ENGINE_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ENGINE_UNITY_BUILD_BATCH_SIZE})
    # GCC warns about a class whose base lives in an anonymous namespace when the class is
    # defined in an included file, which in a batch every source is (a test fixture in an
    # anonymous namespace and its TEST_F classes); builds of one source per run still warn.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()
