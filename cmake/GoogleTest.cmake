# GoogleTest from Debian's source package, compiled with the same toolchain as the project.
include_guard(GLOBAL)
include(GoogleTest)

set(ZV_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory("${ZV_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
  add_library(GTest::gmock ALIAS gmock)
endif()

# The benchmarks build only where asked (the bench preset): the sanitizer build of the tests would
# spend a fifth of its time on programs it never runs.
option(ZV_BENCH "Build the benchmarks (Google Benchmark)" OFF)
if(ZV_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(ZLIB REQUIRED)
