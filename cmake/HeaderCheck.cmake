# vesk_header_check(<target> HEADERS <glob>... LIBS <lib>...)
# Compiles each header matched on its own, twice in one source (so that its
# include guard holds too), so that a header that uses a name without
# including its declaration fails the build wherever it is included first.
# Only parsing costs: the sources emit no code and no debug information.
function(vesk_header_check target)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(sources)
  foreach(glob IN LISTS ARG_HEADERS)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${glob})
    foreach(header IN LISTS headers)
      if(header MATCHES "/(tests|bench|sampletests)/")
        continue()
      endif()
      string(MAKE_C_IDENTIFIER ${header} id)
      set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}/${id}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
      list(APPEND sources ${source})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  add_library(${target} OBJECT ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  # Each source alone: a unity source would hide exactly what this checks.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_compile_options(${target} PRIVATE -g0)
endfunction()
