# vesk_add_tests(<name> SOURCES ... LIBS ...)
# One GoogleTest program per folder; tests run with a private settings home
# so that they never touch the user's own settings.
function(vesk_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
               TIMEOUT 120)
endfunction()

# vesk_folder(<target> [SHARED|STATIC|OBJECT|EXECUTABLE] [OUTPUT_NAME n]
#             [SUBDIRS d...] [LIBS l...] [TEST_LIBS l...])
# Builds every .cpp of this folder (and of SUBDIRS) into one target, and every
# .cpp under tests/ (and SUBDIRS' tests/) into <target>_tests when there are any.
# New files join without editing CMake.
function(vesk_folder target)
  cmake_parse_arguments(ARG "SHARED;STATIC;OBJECT;EXECUTABLE" "OUTPUT_NAME" "SUBDIRS;LIBS;TEST_LIBS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(d IN LISTS ARG_SUBDIRS)
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  set(sources)
  set(tests)
  foreach(d IN LISTS dirs)
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
    file(GLOB t CONFIGURE_DEPENDS ${d}/tests/*.cpp)
    list(APPEND sources ${s})
    list(APPEND tests ${t})
  endforeach()
  # A folder whose code has not arrived yet builds nothing.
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
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  if(tests AND NOT ARG_EXECUTABLE)
    vesk_add_tests(${target}_tests SOURCES ${tests} LIBS ${target} ${ARG_TEST_LIBS})
  endif()
endfunction()
