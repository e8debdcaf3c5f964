# Test sources are compiled with both sanitizers, as the code under test is: a
# function defined in a header (inline, a template, a member defined in its
# class) is compiled into the test program too, and the copy the linker keeps,
# often the test program's, also serves the libraries' calls. VESK_UBSAN tells
# the tests that the undefined-behaviour checks are on. Three checks that guard
# every pointer use and member call (null, alignment, dynamic type) are left
# out of the test sources only: they cost a third of the time to compile the
# tests, a null pointer still ends the program under AddressSanitizer, and the
# libraries' own sources keep them.
function(vesk_test_sources target)
  if(VESK_SANITIZE)
    target_compile_definitions(${target} PRIVATE VESK_UBSAN)
    target_compile_options(${target} PRIVATE -fno-sanitize=null,alignment,vptr)
  endif()
  # Qt's signals, slots and emit stay names like any other: headers a test
  # shares with the libraries use them as such.
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  vesk_precompile_common(${target})
endfunction()

# The system headers that many sources of one test program include (GoogleTest,
# Qt's widgets, the standard library) cost each source more to parse than its
# own code: a program of many sources parses those once. Our own headers stay
# out, so that a test still says what it needs and a change to one of them
# rebuilds only the sources that include it.
function(vesk_precompile_common target)
  # Warnings from code inlined out of a precompiled header's system headers
  # are not suppressed as those headers' warnings are (GCC 12): an optimised
  # build then warns (-Warray-bounds) about libstdc++'s own string
  # concatenation in test sources. Only the unoptimised test tree, where
  # compile time matters most, precompiles.
  if(CMAKE_BUILD_TYPE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources n)
  # Below this the precompiling costs more than it saves.
  if(n LESS 6)
    return()
  endif()
  math(EXPR quarter "(${n} + 3) / 4")
  set(included)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^#include <[^>]+>")
    list(TRANSFORM lines REPLACE "^#include (<[^>]+>).*" "\\1")
    list(REMOVE_DUPLICATES lines)
    list(APPEND included ${lines})
  endforeach()
  # Each source counts its headers once, so a header's count is the number of
  # sources that include it.
  set(headers ${included})
  list(REMOVE_DUPLICATES headers)
  set(common)
  foreach(header IN LISTS headers)
    set(count 0)
    foreach(other IN LISTS included)
      if(other STREQUAL header)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(count GREATER_EQUAL quarter)
      list(APPEND common ${header})
    endif()
  endforeach()
  if(common)
    target_precompile_headers(${target} PRIVATE ${common})
  endif()
endfunction()

# vesk_unity_tests(<target>)
# A test program's sources compiled eight to a unity file, as the product's
# are (see vesk_folder).
function(vesk_unity_tests target)
  if(VESK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# vesk_add_tests(<name> SOURCES ... LIBS ...)
# One GoogleTest program per folder, run by CTest as one test: starting a
# sanitized process per test case would cost more than the tests themselves.
# Its main (testing/main) gives every test process a private settings home and
# the offscreen Qt platform. Run one case with: <name> --gtest_filter=Suite.Case
function(vesk_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vesk_test_main)
  vesk_unity_tests(${name})
  vesk_test_sources(${name})
  list(FIND VESK_SHARDED_TESTS ${name} sharded)
  if(sharded GREATER_EQUAL 0)
    # Each shard is a process of its own, with a settings home of its own.
    math(EXPR last "${VESK_TEST_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${name}_${i} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}_${i} PROPERTIES TIMEOUT 900
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${VESK_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
      vesk_test_cost(${name}_${i} ${name})
    endforeach()
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  vesk_test_cost(${name} ${name})
endfunction()

# The longest test programs run as several CTest tests, each a share of the
# cases (GoogleTest's sharding), so that they spread over the cores; a name
# ending in _0, _1, ... is one share.
set(VESK_SHARDED_TESTS editor_shell_tests)
set(VESK_TEST_SHARDS 4)

# The test programs that run longest start first: on a machine with few cores
# a run must not end waiting for one of them alone. CTest orders by COST only
# until it has timings of its own (a clean checkout has none).
set(VESK_LONG_TESTS editor_transfer_tests vesk_install_editor_tests editor_shell_tests reliability_tests
    fuzz_deviceanswer_replay vesk_install_tools_tests vesk_tools_tests VeskColor_tests)
function(vesk_test_cost test program)
  list(FIND VESK_LONG_TESTS ${program} rank)
  if(rank GREATER_EQUAL 0)
    list(LENGTH VESK_LONG_TESTS n)
    math(EXPR cost "1000 * (${n} - ${rank})")
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endif()
endfunction()

# vesk_folder(<target> [SHARED|STATIC|OBJECT|EXECUTABLE] [OUTPUT_NAME n]
#             [SUBDIRS d...] [LIBS l...] [TEST_LIBS l...])
# Builds every .cpp of this folder (and of SUBDIRS) into one target, and every
# .cpp under tests/ (and SUBDIRS' tests/) into <target>_tests when there are any,
# and, with VESK_BENCHMARKS, every .cpp under bench/ into <target>_bench.
# New files join without editing CMake.
function(vesk_folder target)
  cmake_parse_arguments(ARG "SHARED;STATIC;OBJECT;EXECUTABLE" "OUTPUT_NAME" "SUBDIRS;LIBS;TEST_LIBS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(d IN LISTS ARG_SUBDIRS)
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  set(sources)
  set(tests)
  set(benches)
  foreach(d IN LISTS dirs)
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
    file(GLOB t CONFIGURE_DEPENDS ${d}/tests/*.cpp)
    file(GLOB b CONFIGURE_DEPENDS ${d}/bench/*.cpp)
    list(APPEND sources ${s})
    list(APPEND tests ${t})
    list(APPEND benches ${b})
  endforeach()
  # A folder without sources builds nothing.
  if(NOT sources)
    return()
  endif()
  if(ARG_EXECUTABLE)
    add_executable(${target} ${sources})
  else()
    set(kind STATIC)
    if(ARG_SHARED)
      set(kind SHARED)
    elseif(ARG_OBJECT)
      set(kind OBJECT)
    endif()
    add_library(${target} ${kind} ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  # Headers are parsed and inline code generated once for sixteen sources:
  # this more than halves the time to build the product. Helpers private to a source
  # carry names of their own, as they all share one translation unit here. Test
  # sources are batched by eight (vesk_unity_tests): a helper name used by two
  # sources of one program is a compile error there, so each source's private
  # helpers carry names of their own too, and a helper two sources share lives
  # in a test-support header.
  if(VESK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    # A class of one source whose members use that source's private types is
    # not an error when the source is compiled within a unity file.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(tests AND NOT ARG_EXECUTABLE)
    vesk_add_tests(${target}_tests SOURCES ${tests} LIBS ${target} ${ARG_TEST_LIBS})
  endif()
  if(VESK_BENCHMARKS AND benches AND NOT ARG_EXECUTABLE)
    find_package(benchmark REQUIRED)
    add_executable(${target}_bench ${benches})
    target_link_libraries(${target}_bench PRIVATE ${target} ${ARG_TEST_LIBS} benchmark::benchmark_main)
  endif()
endfunction()
