# A GoogleTest program's suites as a few ctest entries (natively): each entry starts the program
# once for several suites, since each start under the sanitizers (their allocator's set-up, the
# registration of every test and the leak check at its end) costs a third of a processor second,
# more than most suites. ctest still runs the entries side by side, slowest first, and a failing
# entry's output names the failing tests. The suites are listed when ctest runs (as
# gtest_discover_tests does in its PRE_TEST mode), so a rebuilt program brings its new suites.
include_guard(GLOBAL)

set(ZV_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# zv_discover_suites(<target> <timeout> <suites per entry>): at configure time, the include file
# ctest reads.
function(zv_discover_suites target timeout per_entry)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${base}.cmake\" OR\n"
    "     NOT \"${base}.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${base}.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include(\"${ZV_TEST_SUITES_SCRIPT}\")\n"
    "    zv_write_suite_tests(${target} \"$<TARGET_FILE:${target}>\" \"${base}.cmake\" \"${CMAKE_CURRENT_BINARY_DIR}\" ${timeout} ${per_entry})\n"
    "  endif()\n"
    "  include(\"${base}.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# zv_write_suite_tests(<name> <program> <file> <folder> <timeout> <suites per entry>): at ctest
# time, the suites the program lists are dealt out over the fewest entries "<name>_<n>of<m>" that
# hold no more than <suites per entry> each (the entry "<name>" when one does), as cards are:
# neighbours in the listing, often alike in cost or split to run side by side, go to different
# entries. Each runs "<program> --gtest_filter=<suite>.*:<suite>.*..."; the program itself runs one
# suite or test ("<program> --gtest_filter=<suite>.<test>").
function(zv_write_suite_tests name program file folder timeout per_entry)
  execute_process(COMMAND "${program}" --gtest_list_tests WORKING_DIRECTORY "${folder}" TIMEOUT 120
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${listing}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    # A suite's line starts in the first column: "Suite." or "Prefix/Suite.  # TypeParam = ...".
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(LENGTH suites count)
  set(out "")
  if(count GREATER 0)
    math(EXPR entries "(${count} + ${per_entry} - 1) / ${per_entry}")
    foreach(entry RANGE 1 ${entries})
      set(filter "")
      math(EXPR index "${entry} - 1")
      while(index LESS count)
        list(GET suites ${index} suite)
        if(filter)
          string(APPEND filter ":")
        endif()
        string(APPEND filter "${suite}.*")
        math(EXPR index "${index} + ${entries}")
      endwhile()
      if(entries EQUAL 1)
        set(test "${name}")
      else()
        set(test "${name}_${entry}of${entries}")
      endif()
      string(APPEND out
        "add_test([==[${test}]==] \"${program}\" [==[--gtest_filter=${filter}]==] --gtest_also_run_disabled_tests --gtest_brief=1)\n"
        "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY \"${folder}\" TIMEOUT ${timeout})\n")
    endforeach()
  endif()
  file(WRITE "${file}" "${out}")
endfunction()
