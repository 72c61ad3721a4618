# Helpers that keep each module's CMakeLists.txt to a few lines.
#
# Sources are globbed per folder so adding a file needs no build edit:
#   src/<module>/*.cpp          portable code, built everywhere
#   src/<module>/fake/*.cpp     portable test doubles, built everywhere
#   src/<module>/posix/*.cpp    only in native non-Windows builds
#   src/<module>/win32/*.cpp    only in Windows builds
# Tests:
#   tests/<module>/*_test.cpp        native unit tests, one executable per module
#   tests/wine/<module>/*_test.cpp   Win32 tests, one .exe per module, run under Wine

set(TESSARON_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/src)
set_property(GLOBAL PROPERTY TESSARON_WINE_TESTS "")

function(tessaron_module name)
  cmake_parse_arguments(arg "" "" "DEPS;WIN32_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/fake/*.cpp)
  if(WIN32)
    file(GLOB platform_sources CONFIGURE_DEPENDS ${dir}/win32/*.cpp)
  else()
    file(GLOB platform_sources CONFIGURE_DEPENDS ${dir}/posix/*.cpp)
  endif()
  set(scope PUBLIC)
  if(sources OR platform_sources)
    add_library(tessaron_${name} STATIC ${sources} ${platform_sources})
  else()
    # A module that has only headers so far.
    add_library(tessaron_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(tessaron_${name} ${scope} ${TESSARON_SOURCE_ROOT})
  target_link_libraries(tessaron_${name} ${scope} ${arg_DEPS})
  if(WIN32 AND arg_WIN32_LIBS)
    target_link_libraries(tessaron_${name} ${scope} ${arg_WIN32_LIBS})
  endif()
endfunction()

# Native unit tests of one module: tests/<module>/*_test.cpp -> <module>_tests.
function(tessaron_native_tests name)
  cmake_parse_arguments(arg "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${arg_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name}_tests COMMAND ${name}_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # A test that waits for something that never comes fails by this time-out.
  set_tests_properties(${name}_tests PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1"
                                                 TIMEOUT 1200)
endfunction()

# Win32 tests of one module: tests/wine/<module>/*_test.cpp -> wine_<module>_tests.exe,
# listed for tools/wine-tests.sh, which runs each one in a throwaway Wine prefix.
function(tessaron_wine_tests name)
  cmake_parse_arguments(arg "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  if(NOT sources)
    return()
  endif()
  set(target wine_${name}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${arg_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/wine-tests)
  set_property(GLOBAL APPEND PROPERTY TESSARON_WINE_TESTS ${target})
endfunction()

function(tessaron_write_wine_test_list)
  if(NOT WIN32)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY TESSARON_WINE_TESTS)
  set(lines "")
  foreach(target ${targets})
    string(APPEND lines "${target}.exe\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/wine-tests/list.txt CONTENT "${lines}")
endfunction()
