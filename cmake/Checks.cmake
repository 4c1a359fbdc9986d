# Build options for the tools that check the code: sanitizers, fuzzing and warnings as errors.
# Included before any target is defined, so the flags reach every library, test and program.

# ROLLWORK_SANITIZE: a comma-separated list of sanitizers for GCC or clang, e.g. "address,undefined"
# (scripts/test-sanitize). Every target is built and linked with them; a report stops the program
# (no recovery), so a test with one fails.
set(ROLLWORK_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined (empty: none)")
if(ROLLWORK_SANITIZE)
  add_compile_options(-fsanitize=${ROLLWORK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ROLLWORK_SANITIZE})
endif()

# ROLLWORK_FUZZ: builds the entry points in fuzz/ as libFuzzer programs (clang only; scripts/fuzz).
# Every library gets the fuzzer's coverage instrumentation. Without it the same entry points are
# plain programs that run over their committed corpus as tests.
option(ROLLWORK_FUZZ "Build the fuzz entry points with libFuzzer (needs CMAKE_CXX_COMPILER=clang++)" OFF)
if(ROLLWORK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ROLLWORK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ROLLWORK_WERROR: a warning stops the build. On by default so that none creeps in.
option(ROLLWORK_WERROR "Treat compiler warnings as errors" ON)
