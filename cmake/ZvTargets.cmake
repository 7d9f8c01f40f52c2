# Helpers shared by every folder: warnings, the two-target split and one test program per folder.
include_guard(GLOBAL)

set(ZV_WARNINGS -Wall -Wextra -Wshadow -Wpedantic $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(ZV_WERROR)
  list(APPEND ZV_WARNINGS -Werror)
endif()

# Libraries and test programs compile their sources in batches (CMake's unity build): the
# standard headers and the test framework are read once per batch instead of once per file, so
# helpers in anonymous namespaces need names of their own within a library or test program. A
# source that cannot share a batch is marked with the source property SKIP_UNITY_BUILD_INCLUSION.
# (A precompiled header of the test framework saved nothing with debug information on, and its
# absolute paths kept another clone's test files out of the compiler cache.)
option(ZV_UNITY "Compile the sources of each library in batches" ON)
set(ZV_UNITY_BATCH 8 CACHE STRING "Sources per batch of the unity build")

# Where the test programs find their data and the built-in fonts the build makes. The paths reach
# the tests through one generated source per program (zv_test_paths.h declares them), never
# through compile flags: a flag holding the checkout's path would keep every test file of another
# clone from the compiler cache.
set(ZV_BUILTIN_FONT_DIR "${CMAKE_BINARY_DIR}/fonts" CACHE INTERNAL "")
set(ZV_TEST_PATHS_DIR "${CMAKE_BINARY_DIR}/test-paths")
file(WRITE "${ZV_TEST_PATHS_DIR}/zv_test_paths.h.new"
  "// Generated: where this test program finds its data files and the built-in fonts.\n"
  "#pragma once\n\n"
  "extern const char* const zvTestDataDir;\n"
  "extern const char* const zvBuiltinFontDir;\n")
file(COPY_FILE "${ZV_TEST_PATHS_DIR}/zv_test_paths.h.new" "${ZV_TEST_PATHS_DIR}/zv_test_paths.h" ONLY_IF_DIFFERENT)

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

# zv_batch_sources(<target>): the target compiles in unity batches when ZV_UNITY is on.
function(zv_batch_sources target)
  if(ZV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZV_UNITY_BATCH})
  endif()
endfunction()

function(zv_project_options target)
  target_compile_options(${target} PRIVATE ${ZV_WARNINGS})
  if(WIN32)
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                 _WIN32_WINNT=0x0601)
  endif()
endfunction()

# The layers of cmake/layers.txt: ZV_USES_<folder> lists every folder that <folder> may include
# (its own excluded), with "*" patterns expanded to the folders that exist.
function(zv_layer_folders out pattern)
  if(pattern MATCHES "^(.*)/\\*$")
    set(base "${CMAKE_MATCH_1}")
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${base}/*")
    set(folders "")
    foreach(child IN LISTS children)
      if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${child}")
        list(APPEND folders "${child}")
      endif()
    endforeach()
    set(${out} ${folders} PARENT_SCOPE)
  else()
    set(${out} "${pattern}" PARENT_SCOPE)
  endif()
endfunction()

function(zv_read_layers)
  file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/layers")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${PROJECT_SOURCE_DIR}/cmake/layers.txt")
  file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/layers.txt" lines REGEX "^[^#].*:")
  set(all "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${line}")
    string(STRIP "${CMAKE_MATCH_1}" name)
    string(REGEX MATCHALL "[^ \t]+" words "${CMAKE_MATCH_2}")
    set(direct "")
    foreach(word IN LISTS words)
      zv_layer_folders(used "${word}")
      list(APPEND direct ${used})
    endforeach()
    zv_layer_folders(names "${name}")
    foreach(folder IN LISTS names)
      # The folders a line names stand below it, so their closures are known already.
      set(closure ${direct})
      foreach(used IN LISTS direct)
        list(APPEND closure ${ZV_USES_${used}})
      endforeach()
      list(REMOVE_DUPLICATES closure)
      set(ZV_USES_${folder} ${closure})
      set(ZV_USES_${folder} ${closure} PARENT_SCOPE)
      list(APPEND all "${folder}")
    endforeach()
  endforeach()
  set(ZV_LAYER_FOLDERS ${all} PARENT_SCOPE)
endfunction()
zv_read_layers()

# The folder of the calling CMakeLists, relative to the project.
function(zv_current_folder out)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# zv_add_fuzz_targets(<name>...): a libFuzzer target of a reader of outside bytes from
# fuzz/<name>.cpp, linked with the library of the calling CMakeLists. Only the fuzz preset (clang,
# -DZV_FUZZ=ON) builds them, natively.
option(ZV_FUZZ "Build the libFuzzer targets of the readers of outside bytes (clang)" OFF)
function(zv_add_fuzz_targets)
  if(NOT ZV_FUZZ OR WIN32)
    return()
  endif()
  zv_current_folder(folder)
  get_property(lib GLOBAL PROPERTY ZV_LIBRARY_${folder})
  foreach(name IN LISTS ARGN)
    add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.cpp")
    target_link_libraries(${name} PRIVATE ${lib})
    zv_use_layer(${name} "${folder}")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()

# zv_use_layer(<target> <folder>): the target sees, through its include path, only its folder and
# the folders its layer may use: a tree of links under the build folder, one per allowed folder.
function(zv_use_layer target folder)
  set(view "${CMAKE_BINARY_DIR}/layers/${folder}")
  if(NOT EXISTS "${view}")
    set(shown ${ZV_USES_${folder}} ${folder})
    foreach(used IN LISTS shown)
      get_filename_component(parent "${view}/${used}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${used}" "${view}/${used}" SYMBOLIC)
    endforeach()
  endif()
  target_include_directories(${target} PRIVATE "${view}")
endfunction()

# zv_add_library(<name> [DEPS ...]): one static library from the folder of the calling CMakeLists.
# It links the libraries of the folders its layer stands on; DEPS adds outside libraries.
function(zv_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  zv_current_folder(folder)
  zv_sources(srcs "${CMAKE_CURRENT_SOURCE_DIR}")
  add_library(${name} STATIC ${srcs})
  set_property(GLOBAL PROPERTY ZV_LIBRARY_${folder} ${name})
  foreach(used IN LISTS ZV_USES_${folder})
    get_property(lib GLOBAL PROPERTY ZV_LIBRARY_${used})
    if(lib)
      target_link_libraries(${name} PUBLIC ${lib})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zv_use_layer(${name} "${folder}")
  zv_project_options(${name})
  zv_batch_sources(${name})
endfunction()

# zv_add_test_program(<name> DIR <folder> LIBS ... [SHARDS <n>]): every *.cpp of the folder becomes
# one test program, which sees what the library of the calling CMakeLists sees. Natively each test
# suite is its own ctest entry (each test one with ZV_TEST_PER_SUITE off); under Wine, where every
# entry starts Wine once, the program is one entry, or one per shard (GoogleTest's
# GTEST_SHARD_INDEX) when it has more than ZV_WINE_FILES_PER_SHARD files or SHARDS says so.
include("${CMAKE_CURRENT_LIST_DIR}/ZvTestSuites.cmake")
option(ZV_TEST_PER_SUITE "Natively, one ctest entry per test suite instead of one per test" ON)
set(ZV_WINE_FILES_PER_SHARD 8 CACHE STRING "Test files per ctest entry of a test program under Wine")
function(zv_add_test_program name)
  cmake_parse_arguments(ARG "" "DIR;SHARDS" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  zv_current_folder(folder)
  zv_use_layer(${name} "${folder}")
  target_link_options(${name} PRIVATE ${ZV_STATIC_RUNTIME})
  set(paths "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp")
  file(WRITE "${paths}.new"
    "#include \"zv_test_paths.h\"\n\n"
    "const char* const zvTestDataDir = \"${ARG_DIR}/data\";\n"
    "const char* const zvBuiltinFontDir = \"${ZV_BUILTIN_FONT_DIR}\";\n")
  file(COPY_FILE "${paths}.new" "${paths}" ONLY_IF_DIFFERENT)
  target_sources(${name} PRIVATE "${paths}")
  set_source_files_properties("${paths}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${name} PRIVATE "${ZV_TEST_PATHS_DIR}")
  zv_project_options(${name})
  zv_batch_sources(${name})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test's fixture in an anonymous namespace is the test file's own; in a batch the file is
    # included, and g++ would take it for a header's type.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    # The libraries under test keep their optimisation; the tests' own code needs none, and
    # optimising it costs a third of the build.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # A program of many test files runs as several shards that ctest starts side by side.
    list(LENGTH srcs files)
    set(shards 1)
    if(ARG_SHARDS)
      set(shards ${ARG_SHARDS})
    elseif(files GREATER ZV_WINE_FILES_PER_SHARD)
      math(EXPR shards "(${files} + ${ZV_WINE_FILES_PER_SHARD} - 1) / ${ZV_WINE_FILES_PER_SHARD}")
    endif()
    if(shards LESS_EQUAL 1)
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
    else()
      foreach(shard RANGE 1 ${shards})
        math(EXPR index "${shard} - 1")
        add_test(NAME ${name}_${shard}of${shards} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}_${shard}of${shards} PROPERTIES TIMEOUT 1200
                             ENVIRONMENT "GTEST_SHARD_INDEX=${index};GTEST_TOTAL_SHARDS=${shards}")
      endforeach()
    endif()
  else()
    # Linked as a fixed-address program: a position-independent one spends most of its start-up
    # relocating the sanitizers' data about every check and global, once per ctest entry.
    target_link_options(${name} PRIVATE -no-pie)
    if(ZV_TEST_PER_SUITE)
      zv_discover_suites(${name} 900)
    else()
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
    endif()
  endif()
endfunction()
