# Helpers shared by every folder: warnings, the two-target split and one test program per folder.
include_guard(GLOBAL)

set(ZV_WARNINGS -Wall -Wextra -Wshadow -Wpedantic $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(ZV_WERROR)
  list(APPEND ZV_WARNINGS -Werror)
endif()

if(WIN32)
  # Every deliverable and test program carries the mingw runtime inside it.
  set(ZV_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
endif()

# zv_sources(<out-var> <folder>): the portable sources of a folder plus those of its win32/
# subfolder in the Windows build, or of its native/ subfolder (the Linux stand-ins) otherwise.
function(zv_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  if(WIN32 AND EXISTS "${dir}/win32")
    file(GLOB wsrcs CONFIGURE_DEPENDS "${dir}/win32/*.cpp" "${dir}/win32/*.c")
    list(APPEND srcs ${wsrcs})
  elseif(NOT WIN32 AND EXISTS "${dir}/native")
    file(GLOB nsrcs CONFIGURE_DEPENDS "${dir}/native/*.cpp" "${dir}/native/*.c")
    list(APPEND srcs ${nsrcs})
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(zv_project_options target)
  target_compile_options(${target} PRIVATE ${ZV_WARNINGS})
  if(WIN32)
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                 _WIN32_WINNT=0x0601)
  endif()
endfunction()

# zv_add_library(<name> [DEPS ...]): one static library from the folder of the calling CMakeLists.
function(zv_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  zv_sources(srcs "${CMAKE_CURRENT_SOURCE_DIR}")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zv_project_options(${name})
endfunction()

# zv_add_test_program(<name> DIR <folder> LIBS ...): every *.cpp of the folder becomes one test
# program. Natively each test is its own ctest entry; under Wine the program is one entry, so that
# Wine starts once per program.
function(zv_add_test_program name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_link_options(${name} PRIVATE ${ZV_STATIC_RUNTIME})
  target_compile_definitions(${name} PRIVATE ZV_TEST_DATA_DIR="${ARG_DIR}/data")
  zv_project_options(${name})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
  endif()
endfunction()
