# One ctest entry per test suite of a GoogleTest program (natively): the program starts once per
# suite instead of once per test, since each start under the sanitizers costs far more processor
# time than most tests. ctest still runs the suites side by side, slowest first, and a failing
# entry's output names the failing tests. The suites are listed when ctest runs (as
# gtest_discover_tests does in its PRE_TEST mode), so a rebuilt program brings its new suites.
include_guard(GLOBAL)

set(ZV_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# zv_discover_suites(<target> <timeout>): at configure time, the include file ctest reads.
function(zv_discover_suites target timeout)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${base}.cmake\" OR\n"
    "     NOT \"${base}.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${base}.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include(\"${ZV_TEST_SUITES_SCRIPT}\")\n"
    "    zv_write_suite_tests(\"$<TARGET_FILE:${target}>\" \"${base}.cmake\" \"${CMAKE_CURRENT_BINARY_DIR}\" ${timeout})\n"
    "  endif()\n"
    "  include(\"${base}.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# zv_write_suite_tests(<program> <file> <folder> <timeout>): at ctest time, the suites the program
# lists become entries "<suite>" that run "<program> --gtest_filter=<suite>.*".
function(zv_write_suite_tests program file folder timeout)
  execute_process(COMMAND "${program}" --gtest_list_tests WORKING_DIRECTORY "${folder}" TIMEOUT 120
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${listing}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(out "")
  foreach(line IN LISTS lines)
    # A suite's line starts in the first column: "Suite." or "Prefix/Suite.  # TypeParam = ...".
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND out
        "add_test([==[${suite}]==] \"${program}\" [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests --gtest_brief=1)\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY \"${folder}\" TIMEOUT ${timeout})\n")
    endif()
  endforeach()
  file(WRITE "${file}" "${out}")
endfunction()
