# The warnings we hold our own code to (never Qt's or other headers). Our presets and
# the test command make them errors (CMAKE_COMPILE_WARNING_AS_ERROR); a plain build, as
# a packager's with another compiler, only shows them.
function(sonvirel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# One test executable, run by ctest without a display; STACK_KB runs it with a stack
# of that size.
function(sonvirel_add_test name)
  cmake_parse_arguments(ARG "" "STACK_KB" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  sonvirel_warnings(${name})
  if(ARG_STACK_KB)
    add_test(NAME ${name}
      COMMAND sh -c "ulimit -s ${ARG_STACK_KB} && exec \"$0\"" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0;LC_ALL=C.UTF-8"
    TIMEOUT 600)
endfunction()

# Proves that a layer links on its own: its objects go into a shared library that may
# leave no symbol undefined, so a call into a higher layer (the window, say) fails the
# build instead of waiting for review. Skipped under sanitizers, whose runtime is only
# linked into executables.
option(SONVIREL_LAYER_CHECKS "Link each layer on its own to check its dependencies" ON)
function(sonvirel_layer_link_check target)
  if(NOT SONVIREL_LAYER_CHECKS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  add_library(${target}_link_check SHARED $<TARGET_OBJECTS:${target}>)
  target_link_libraries(${target}_link_check PRIVATE ${target})
  target_link_options(${target}_link_check PRIVATE -Wl,--no-undefined)
endfunction()
