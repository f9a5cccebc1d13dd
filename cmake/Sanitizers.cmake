# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer on every target of the
# build, the libraries, the program, the asset generators and the tests alike, so that no
# uninstrumented code sits between two instrumented ones. scripts/test-sanitized.sh configures
# such a build in build-asan/ and runs the test suite there.
option(OLVENITIQUE_SANITIZE "Build everything with -fsanitize=address,undefined" OFF)

if(OLVENITIQUE_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "OLVENITIQUE_SANITIZE needs g++ or clang++, not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  set(OLVENITIQUE_SANITIZER_FLAGS
    -fsanitize=address,undefined
    -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_compile_options(${OLVENITIQUE_SANITIZER_FLAGS})
  add_link_options(${OLVENITIQUE_SANITIZER_FLAGS})
  message(STATUS "olvenitique: sanitized build (${OLVENITIQUE_SANITIZER_FLAGS})")
endif()
