# Helpers that keep each module's CMakeLists.txt a few lines long.

set(ROLLWORK_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  $<$<BOOL:${ROLLWORK_WERROR}>:-Werror>)

# rollwork_library(NAME DIR dir [DEPS targets...] [PCH headers...])
# A shared library of every .cpp below DIR. Includes are written from the repository root
# ("engine/core/Log.h"). Shared, because type registrations are static objects that nothing
# references by name: a static archive would drop them, a shared library runs them all on load.
# Shared libraries also keep incremental links short: a change relinks one library, not every test.
function(rollwork_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PCH" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()  # a module that has no code yet
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ROLLWORK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ROLLWORK_LIBRARIES ${name})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# Links an executable with our libraries, keeping each even when no symbol of it is referenced
# (its registrations still matter).
function(rollwork_link target)
  target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# rollwork_tests(NAME DIR dir LIBS libs...)
# One GoogleTest executable of every .cpp below tests/DIR, each test registered with CTest.
function(rollwork_tests name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${ROLLWORK_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  rollwork_link(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} rollwork_test_support GTest::gmock GTest::gtest_main)
  # Test files include the test framework and usually the JSON reader: compiled once for all.
  target_precompile_headers(${name} REUSE_FROM rollwork_test_pch)
  target_compile_definitions(${name} PRIVATE
    ROLLWORK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ROLLWORK_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    ROLLWORK_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
