# Shared build rules: warnings, sanitizers, and helpers that give every subsystem the same layout.
#
# Rules every subsystem follows (the functions below enforce what they can):
# - A library is a folder: orvane_library(NAME DIR) takes every source below DIR but its tests/,
#   orvane_tests(NAME DIR LIBRARIES...) one test program per library. A folder without sources or
#   a test program whose library is missing is a mistake and stops the configure step.
# - Test names are stable and readable: ctest names parameterised cases by their generated names
#   only (NO_PRETTY_VALUES), so every INSTANTIATE_TEST_SUITE_P passes a name generator (a case
#   struct with a `name` field and testing::PrintToStringParamName, or a lambda), and every case
#   struct has a PrintTo for readable failure messages. Values printed into names would carry heap
#   addresses that change from run to run.
# - Warnings are errors where ORVANE_WERROR is on (the asan preset, and the ci preset of the tests
#   and CI).

include(OrvaneIncludeOrder)

option(ORVANE_WERROR "Treat compiler warnings as errors" OFF)

set(ORVANE_WARNINGS -Wall -Wextra -Wpedantic)
if(ORVANE_WERROR)
  list(APPEND ORVANE_WARNINGS -Werror)
endif()
# Branch-free tests combine Booleans with & and | on purpose (the spatial index's hot loops).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND ORVANE_WARNINGS -Wno-bitwise-instead-of-logical)
endif()
# GCC 12 reports overlapping memcpy inside std::string concatenation at -O2 where none can
# happen (a known false positive of that release); it fires in the standard headers, not in ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ORVANE_WARNINGS -Wno-restrict)
endif()

if(ORVANE_SANITIZE OR ORVANE_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# How the libraries are instrumented for the fuzz targets, which alone link the fuzzer's own
# main: the fuzzer's full instrumentation for long runs; the test build, whose fuzz targets run
# only briefly, may count edges alone, which costs its tests less.
set(ORVANE_FUZZ_COVERAGE "-fsanitize=fuzzer-no-link" CACHE STRING "Compile options of the libraries for fuzzing")

# The libraries that exist so far, in dependency order; tools, benchmarks and fuzz targets link them.
set_property(GLOBAL PROPERTY ORVANE_LIBRARIES "")

# orvane_library(NAME DIR) builds a static library from every source below DIR except its tests/.
# Sources are globbed so that a new file needs no edit of a shared list.
function(orvane_library name dir)
  get_filename_component(root "${dir}" ABSOLUTE)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/*.cpp" "${root}/*.h")
  list(FILTER sources EXCLUDE REGEX "^${root}/(.*/)?tests/")
  if(NOT sources)
    message(FATAL_ERROR "orvane_library(${name}): no sources below ${dir}")
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVANE_LIBRARIES ${name})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${ORVANE_WARNINGS})
  if(ORVANE_FUZZ)
    separate_arguments(coverage UNIX_COMMAND "${ORVANE_FUZZ_COVERAGE}")
    target_compile_options(${name} PRIVATE ${coverage})
  endif()
  # Qt's headers are most of what a window's source costs to compile: parsed once per library
  # (by clang, whose precompiled headers are cheap to load).
  if(name MATCHES "_qt$" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${name} PRIVATE <QtWidgets>)
  endif()
endfunction()

# orvane_tests(NAME DIR LIBRARIES...) builds one test program from every source in DIR. Each test
# gets ORVANE_TEST_TIMEOUT seconds when the caller sets it, else 300.
function(orvane_tests name dir)
  if(NOT ORVANE_TESTS)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  if(NOT sources)
    message(FATAL_ERROR "orvane_tests(${name}): no test sources in ${dir}")
  endif()
  foreach(library IN LISTS ARGN)
    if(NOT TARGET ${library})
      message(FATAL_ERROR "orvane_tests(${name}): ${library} is not a target")
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${ORVANE_WARNINGS})
  # Test programs compile fastest unoptimised; the libraries they test keep the build's level
  # (-O1 in the clang test build; GCC's Debug is unoptimised already).
  if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # The test framework, and Qt for the programs that test windows, parsed once per program.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(headers <gtest/gtest.h> <gmock/gmock.h>)
    if(ARGN MATCHES "_qt(;|$)")
      list(APPEND headers <QtWidgets>)
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})
  endif()
  target_compile_definitions(${name} PRIVATE ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A window test that waits for an event that never comes fails after the timeout, not never.
  set(timeout 300)
  if(ORVANE_TEST_TIMEOUT)
    set(timeout ${ORVANE_TEST_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${timeout})
endfunction()

# Walks the link closure of a target at configure time and stops the build if Qt is in it.
function(_orvane_collect_links target out)
  set(seen ${${out}})
  if(target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  if(TARGET ${target})
    get_target_property(real ${target} ALIASED_TARGET)
    if(real)
      set(target ${real})
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(ilinks ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links ilinks)
      if(link AND NOT link MATCHES "NOTFOUND$" AND NOT link MATCHES "^\\$<")
        _orvane_collect_links(${link} seen)
      endif()
    endforeach()
  endif()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(orvane_assert_no_qt target)
  set(closure "")
  _orvane_collect_links(${target} closure)
  foreach(link IN LISTS closure)
    if(link MATCHES "^Qt[0-9]*::" OR link MATCHES "Qt[0-9]*(Core|Gui|Widgets)")
      message(FATAL_ERROR "${target} must not link Qt, but its link closure holds ${link}")
    endif()
  endforeach()
endfunction()
