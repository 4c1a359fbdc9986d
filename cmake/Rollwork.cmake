# Helpers that keep each module's CMakeLists.txt a few lines long.

set(ROLLWORK_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  $<$<BOOL:${ROLLWORK_WERROR}>:-Werror>)

# rollwork_library(NAME DIR dir [DIRS dirs...] [DEPS targets...] [PCH headers... [SHARED_PCH] |
#                  PCH_FROM target] [INCLUDE_ROOT root])
# A shared library of every .cpp below DIR (or below each of DIRS). Includes are written from the
# repository root ("engine/core/Log.h"), but what a library shows its users is only its include
# root: a folder of links to its own source folders (see rollwork_include_root). A library that
# includes a header of a library it does not link therefore fails to compile. Shared, because type
# registrations are static objects that nothing references by name: a static archive would drop
# them, a shared library runs them all on load. Shared libraries also keep incremental links short:
# a change relinks one library, not every test. PCH_FROM reuses the precompiled header of another
# library (one made with SHARED_PCH), so several libraries pay for one.
function(rollwork_library name)
  cmake_parse_arguments(ARG "SHARED_PCH" "DIR;INCLUDE_ROOT;PCH_FROM" "DIRS;DEPS;PCH" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIR} ${ARG_DIRS})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    return()  # a module that has no code yet
  endif()
  if(NOT ARG_INCLUDE_ROOT)
    rollwork_include_root(${name} ${ARG_DIR} ${ARG_DIRS})
    set(ARG_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include/${name})
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  target_compile_options(${name} PRIVATE ${ROLLWORK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # What a program that takes this library's object files in (rollwork_link_objects) must link
  # besides them: the dependencies that are not our own libraries.
  get_property(ours GLOBAL PROPERTY ROLLWORK_LIBRARIES)
  set(outside ${ARG_DEPS})
  if(ours)
    list(REMOVE_ITEM outside ${ours})
  endif()
  add_library(${name}_outside INTERFACE)
  target_link_libraries(${name}_outside INTERFACE ${outside})
  # Calls inside a library go to its own functions without a symbol lookup at load time: the
  # template code every library instantiates (field readers, std::function handlers) would
  # otherwise be looked up across every loaded library at each start. Data (singletons, type
  # tables) is still shared across libraries as before.
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  set_property(GLOBAL APPEND PROPERTY ROLLWORK_LIBRARIES ${name})
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  elseif(ARG_PCH_FROM)
    target_precompile_headers(${name} REUSE_FROM ${ARG_PCH_FROM})
  endif()
  if(ARG_PCH_FROM OR ARG_SHARED_PCH)
    # No "<name>_EXPORTS" definition (nothing reads it): a precompiled header is used only with
    # the definitions it was compiled with, so libraries that share one must not differ by it.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  endif()
endfunction()

# rollwork_include_root(NAME dirs...)
# Makes build/include/NAME/<dir> a link to the source folder <dir> for each dir given (e.g.
# "game/ball"), so that build/include/NAME is an include root that holds only those folders.
function(rollwork_include_root root)
  foreach(dir ${ARGN})
    set(link ${CMAKE_BINARY_DIR}/include/${root}/${dir})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${link})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${link} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# Links an executable with our libraries, keeping each even when no symbol of it is referenced
# (its registrations still matter).
function(rollwork_link target)
  target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# Builds our libraries' object files into an executable instead of linking the libraries: the
# program then loads no library of ours. Each shared library costs a start its loading, its
# relocations and a symbol lookup across every loaded library for each of its imports; with about
# twenty of them that was a third of a headless run. The objects are those the libraries are built
# from (nothing is compiled twice), and every one of them is linked, registrations included.
# Tests and benchmarks keep linking the libraries: a change relinks one library, not each test.
function(rollwork_link_objects target)
  foreach(library ${ARGN})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
  endforeach()
  rollwork_use_headers(${target} PRIVATE ${ARGN})
endfunction()

# rollwork_use_headers(TARGET PRIVATE|PUBLIC libraries...)
# What compiling against our libraries needs (their include roots and definitions, and what they
# link from outside) without linking the libraries themselves.
function(rollwork_use_headers target scope)
  foreach(library ${ARGN})
    target_include_directories(${target} ${scope} $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} ${scope} $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
    target_link_libraries(${target} ${scope} ${library}_outside)
  endforeach()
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
