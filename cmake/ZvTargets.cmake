# Helpers shared by every folder: warnings, the two-target split and one test program per folder.
include_guard(GLOBAL)

set(ZV_WARNINGS -Wall -Wextra -Wshadow -Wpedantic $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(ZV_WERROR)
  list(APPEND ZV_WARNINGS -Werror)
endif()

# Libraries and test programs compile their sources in batches: the standard headers and the test
# framework are read once per batch instead of once per file, so helpers in anonymous namespaces
# need names of their own within a library or test program. A source that cannot share a batch is
# marked with the source property SKIP_UNITY_BUILD_INCLUSION. The batch files are our own, not
# CMake's unity build: they include their sources by paths relative to the checkout, found through
# the target's include path, so a second clone compiles batches of the same text and the compiler
# cache serves them.
option(ZV_UNITY "Compile the sources of each library in batches" ON)
# Each library and each test program compiles as one batch by default (size 0). Most of a library
# batch's time is its headers, which every further batch of the same library reads again (three
# quarters under mingw); most of a test batch's time is the code of the same inline functions and
# templates (the framework's assertions, the fixtures' helpers), emitted again in every batch.
# Paired against batches of 32, one batch took 0.77 of the processor time of a library's four
# (clang, sanitizers), 0.68 under mingw's g++, and 0.73 of a test program's three. A developer who
# edits one source and rebuilds often may configure a build folder with smaller batches.
set(ZV_UNITY_BATCH 0 CACHE STRING "Sources per batch of a library (0: one batch)")
set(ZV_UNITY_TEST_BATCH 0 CACHE STRING "Sources per batch of a test program (0: one batch)")

# Windows build (mingw-w64): sizes of its own, shadowing the cache entries above there only.
if(WIN32)
  set(ZV_UNITY_BATCH_MINGW 0 CACHE STRING "Sources per batch of a library in the Windows build (0: one batch)")
  set(ZV_UNITY_TEST_BATCH_MINGW 0 CACHE STRING "Sources per batch of a test program in the Windows build (0: one batch)")
  set(ZV_UNITY_BATCH ${ZV_UNITY_BATCH_MINGW})
  set(ZV_UNITY_TEST_BATCH ${ZV_UNITY_TEST_BATCH_MINGW})
  # The win64 preset links with lld (cmake/mingw-lld.specs), whose mingw driver knows no
  # --push-state: a whole archive is switched on and off around it (CMake's own form for a linker
  # without it), which GNU ld reads the same.
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
endif()

# Where the test programs find their data, the built-in fonts the build makes and any further
# folders or files a program names (PATHS). The paths reach the tests through one generated source
# per program and its header zv_test_paths.h, never through compile flags: a flag holding the
# checkout's path would keep every test file of another clone from the compiler cache.
set(ZV_BUILTIN_FONT_DIR "${CMAKE_BINARY_DIR}/fonts" CACHE INTERNAL "")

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

# zv_batch_sources(<target> <size>): the target's C++ sources of the checkout compile in batches of
# <size> when ZV_UNITY is on; each source is included by its path within the checkout, which the
# target's layer view (zv_use_layer) resolves. Sources of a win32/ folder batch only with each
# other: <windows.h>'s macros (GetProp and the like) would rename members in portable sources.
function(zv_batch_sources target size)
  if(NOT ZV_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  set(portable "")
  set(win32 "")
  foreach(src IN LISTS srcs)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${path}")
    if(rel MATCHES "(^|/)win32/")
      # <windowsx.h>'s helper macros (SelectPen, DeleteBitmap ...) would also rename members and
      # calls in the sources after it: such a source compiles on its own.
      if(EXISTS "${path}")
        file(STRINGS "${path}" macros REGEX "^#include <windowsx\\.h>")
      else()
        set(macros "")
      endif()
      if(NOT macros)
        list(APPEND win32 "${src}")
      endif()
    else()
      list(APPEND portable "${src}")
    endif()
  endforeach()
  zv_batch_group(${target} ${size} "" "${portable}")
  zv_batch_group(${target} ${size} "w" "${win32}")
endfunction()

# zv_batch_group(<target> <size> <prefix> <sources>): one group of sources in batches of <size>
# (0: all in one), written to batches/<target>_<prefix><n>.cpp.
function(zv_batch_group target size prefix srcs)
  set(batched "")
  foreach(src IN LISTS srcs)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_source_file_property(skip "${path}" SKIP_UNITY_BUILD_INCLUSION)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${path}")
    string(FIND "${path}" "${PROJECT_BINARY_DIR}/" generated)
    if(path MATCHES "\\.cpp$" AND NOT skip AND NOT rel MATCHES "^\\.\\." AND NOT generated EQUAL 0)
      list(APPEND batched "${rel}")
    endif()
  endforeach()
  list(SORT batched)
  list(LENGTH batched count)
  if(size EQUAL 0)
    # One batch of the whole group.
    set(size ${count})
  endif()
  set(index 0)
  set(batch 0)
  set(text "")
  foreach(rel IN LISTS batched)
    string(APPEND text "#include \"${rel}\"\n")
    set_source_files_properties("${PROJECT_SOURCE_DIR}/${rel}" PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR index "${index} + 1")
    math(EXPR full "${index} % ${size}")
    if(full EQUAL 0 OR index EQUAL count)
      set(file "${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${prefix}${batch}.cpp")
      file(WRITE "${file}.new" "// Generated: one compilation of several sources.\n${text}")
      file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
      target_sources(${target} PRIVATE "${file}")
      math(EXPR batch "${batch} + 1")
      set(text "")
    endif()
  endforeach()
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
# fuzz/<name>.cpp, beside the library of the calling CMakeLists. Only clang builds them, natively
# (the native and fuzz presets, -DZV_FUZZ=ON). All targets go into one program, zv_fuzz
# (zv_add_fuzz_program), which runs the target its first argument or ZV_FUZZ_TARGET names: one
# sanitized link instead of one per target. Each source keeps libFuzzer's entry points; they are
# renamed per target here (zvFuzzOne_<name>, zvFuzzInit_<name>), so no source knows of the others.
option(ZV_FUZZ "Build the libFuzzer targets of the readers of outside bytes (clang)" OFF)
function(zv_add_fuzz_targets)
  if(NOT ZV_FUZZ OR WIN32)
    return()
  endif()
  zv_current_folder(folder)
  get_property(lib GLOBAL PROPERTY ZV_LIBRARY_${folder})
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(objects zv_fuzz_${id})
  if(NOT TARGET ${objects})
    add_library(${objects} OBJECT)
    if(ZV_UNITY)
      # Written once the folder's CMakeLists is read whole, so a folder that names its targets in
      # several calls writes its batch once, and an unchanged batch keeps its time. (A deferred
      # call reads its variables when it runs: the names are put into its text here.)
      cmake_language(EVAL CODE "cmake_language(DEFER CALL zv_fuzz_batch [[${objects}]] [[${folder}]] [[${id}]])")
    endif()
    target_link_libraries(${objects} PRIVATE ${lib})
    zv_use_layer(${objects} "${folder}")
    target_compile_options(${objects} PRIVATE -fsanitize=fuzzer-no-link)
    set_property(GLOBAL APPEND PROPERTY ZV_FUZZ_OBJECTS ${objects})
    set_property(GLOBAL APPEND PROPERTY ZV_FUZZ_LIBRARIES ${lib})
  endif()
  foreach(name IN LISTS ARGN)
    set(src "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.cpp")
    if(ZV_UNITY)
      set_property(GLOBAL APPEND PROPERTY ZV_FUZZ_BATCH_${id} ${name})
    else()
      target_sources(${objects} PRIVATE "${src}")
      set_source_files_properties("${src}" PROPERTIES COMPILE_DEFINITIONS
        "LLVMFuzzerTestOneInput=zvFuzzOne_${name};LLVMFuzzerInitialize=zvFuzzInit_${name}")
    endif()
    set_property(GLOBAL APPEND PROPERTY ZV_FUZZ_NAMES ${name})
  endforeach()
endfunction()

# zv_fuzz_batch(<objects> <folder> <id>): the fuzz targets of a folder, compiled as one batch
# (batches/<objects>.cpp) that renames each source's entry points around its inclusion, as the
# per-source definitions do when the sources compile one by one. Each source alone spends most of
# its time on the headers it shares with the folder's other targets.
function(zv_fuzz_batch objects folder id)
  get_property(names GLOBAL PROPERTY ZV_FUZZ_BATCH_${id})
  set(text "// Generated: the fuzz targets of one folder in one compilation, each with its own entry points.\n")
  foreach(name IN LISTS names)
    string(APPEND text "#define LLVMFuzzerTestOneInput zvFuzzOne_${name}\n"
                       "#define LLVMFuzzerInitialize zvFuzzInit_${name}\n"
                       "#include \"${folder}/fuzz/${name}.cpp\"\n"
                       "#undef LLVMFuzzerTestOneInput\n#undef LLVMFuzzerInitialize\n")
  endforeach()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/batches/${objects}.cpp")
  file(WRITE "${file}.new" "${text}")
  file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
  target_sources(${objects} PRIVATE "${file}")
endfunction()

# zv_add_fuzz_program(): the program zv_fuzz of every target zv_add_fuzz_targets collected, with
# the table of their names (zv_fuzz_targets.inc) that cmake/zv_fuzz_main.cpp chooses from. Called
# once every folder has joined the build.
function(zv_add_fuzz_program)
  get_property(names GLOBAL PROPERTY ZV_FUZZ_NAMES)
  if(NOT names)
    return()
  endif()
  list(SORT names)
  set(dir "${CMAKE_BINARY_DIR}/zv_fuzz_targets")
  set(table "// Generated: the fuzz targets of zv_fuzz, by name.\n")
  foreach(name IN LISTS names)
    string(APPEND table "ZV_FUZZ_TARGET(${name})\n")
  endforeach()
  file(WRITE "${dir}/zv_fuzz_targets.inc.new" "${table}")
  file(COPY_FILE "${dir}/zv_fuzz_targets.inc.new" "${dir}/zv_fuzz_targets.inc" ONLY_IF_DIFFERENT)
  get_property(objects GLOBAL PROPERTY ZV_FUZZ_OBJECTS)
  get_property(libs GLOBAL PROPERTY ZV_FUZZ_LIBRARIES)
  add_executable(zv_fuzz "${PROJECT_SOURCE_DIR}/cmake/zv_fuzz_main.cpp")
  target_include_directories(zv_fuzz PRIVATE "${dir}")
  target_link_libraries(zv_fuzz PRIVATE ${objects} ${libs})
  zv_project_options(zv_fuzz)
  target_compile_options(zv_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(zv_fuzz PRIVATE -fsanitize=fuzzer)
endfunction()
if(ZV_FUZZ AND NOT WIN32)
  cmake_language(DEFER CALL zv_add_fuzz_program)
endif()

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

# zv_add_library(<name> [NO_BATCH] [DEPS ...]): one static library from the folder of the calling
# CMakeLists. It links the libraries of the folders its layer stands on; DEPS adds outside
# libraries; NO_BATCH compiles each source on its own.
function(zv_add_library name)
  cmake_parse_arguments(ARG "NO_BATCH" "" "DEPS" ${ARGN})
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
  if(ZV_FUZZ AND NOT WIN32)
    # The fuzz targets link these same libraries: they carry the fuzzers' coverage (a no-op in the
    # test programs, which do not link the fuzzer).
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(NOT ARG_NO_BATCH)
    zv_batch_sources(${name} ${ZV_UNITY_BATCH})
  endif()
endfunction()

# zv_add_platform_dll(<target> LIBRARY <library> DEF <file> OUTPUT_NAME <name> FOLDER <folder>
#                     [SUFFIX <suffix>] [SOURCES ...] [LIBS ...]): a Windows DLL made of the whole of
# a platform library (its sources compile once, in the library's batches), exporting what the .def
# file names under the file name a host loads, in the given output folder.
function(zv_add_platform_dll target)
  cmake_parse_arguments(ARG "" "LIBRARY;DEF;OUTPUT_NAME;FOLDER;SUFFIX" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED "${ARG_DEF}" ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_LIBRARY}>" ${ARG_LIBS})
  zv_use_layer(${target} platform/${ARG_LIBRARY})
  zv_project_options(${target})
  target_link_options(${target} PRIVATE ${ZV_STATIC_RUNTIME})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${ARG_OUTPUT_NAME} RUNTIME_OUTPUT_DIRECTORY
                        "${ARG_FOLDER}" ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  if(ARG_SUFFIX)
    set_target_properties(${target} PROPERTIES SUFFIX "${ARG_SUFFIX}")
  endif()
endfunction()

# zv_test_paths(<program> <variable> <path> ...): the generated source and header that give the
# program each path as `const char* const <variable>`.
function(zv_test_paths name)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths")
  set(header "// Generated: where this test program finds its data files and folders.\n#pragma once\n\n")
  set(source "#include \"zv_test_paths.h\"\n\n")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args variable path)
    string(APPEND header "extern const char* const ${variable};\n")
    string(APPEND source "const char* const ${variable} = \"${path}\";\n")
  endwhile()
  file(WRITE "${dir}/zv_test_paths.h.new" "${header}")
  file(COPY_FILE "${dir}/zv_test_paths.h.new" "${dir}/zv_test_paths.h" ONLY_IF_DIFFERENT)
  file(WRITE "${dir}/paths.cpp.new" "${source}")
  file(COPY_FILE "${dir}/paths.cpp.new" "${dir}/paths.cpp" ONLY_IF_DIFFERENT)
  target_sources(${name} PRIVATE "${dir}/paths.cpp")
  target_include_directories(${name} PRIVATE "${dir}")
endfunction()

# zv_add_test_program(<name> DIR <folder> LIBS ... [SHARDS <n>] [PATHS <variable> <path> ...]
# [ALONE <gtest filter>]): every *.cpp of the folder becomes one test program, which sees what the
# library of the calling CMakeLists sees. Under Wine the tests ALONE names (those that move the
# real mouse on the shared display) run as one more entry while no other entry runs. Natively the
# program's test suites share out over entries of ZV_SUITES_PER_ENTRY suites (each test is an
# entry of its own with ZV_TEST_PER_SUITE off); under Wine, where every
# entry starts Wine once, the program is one entry, or one per shard (GoogleTest's
# GTEST_SHARD_INDEX) when it has more than ZV_WINE_FILES_PER_SHARD files or SHARDS says so.
include("${CMAKE_CURRENT_LIST_DIR}/ZvTestSuites.cmake")

# The test framework and the standard headers the tests use most are parsed once per test program
# (a precompiled header) instead of once per batch. Only with clang (natively, and the Windows
# build's test programs that clang compiles): there it saves about a sixth of a test batch;
# mingw's g++ saves about a second a batch but takes seven or more to write each program's 100 MB
# header.
option(ZV_TEST_PCH "Precompile the common headers of each test program (clang)" ON)
set(ZV_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <limits> <memory> <numbers> <optional> <random> <set>
    <sstream> <string> <utility> <vector>)
# One precompiled header serves every test program: it holds only the framework and the standard
# library, which no program's include path or definitions change, so writing one per program
# (about 6 processor seconds each) bought nothing.
function(zv_test_precompiled_headers name)
  if(NOT ZV_TEST_PCH OR NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR ZV_CLANG_TESTS))
    return()
  endif()
  if(NOT TARGET zv_test_pch)
    set(source "${CMAKE_BINARY_DIR}/zv_test_pch.cpp")
    file(WRITE "${source}.new" "// Generated: the target that writes the test programs' precompiled header.\n")
    file(COPY_FILE "${source}.new" "${source}" ONLY_IF_DIFFERENT)
    add_library(zv_test_pch OBJECT "${source}")
    target_link_libraries(zv_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(zv_test_pch PRIVATE ${ZV_TEST_PCH_HEADERS})
    zv_project_options(zv_test_pch)
    # The compiler cache takes a precompiled header only without its time stamp.
    target_compile_options(zv_test_pch PRIVATE -Xclang -fno-pch-timestamp)
    if(ZV_CLANG_TESTS)
      zv_clang_code(zv_test_pch)
    endif()
    # The header is written without the compiler cache: it records the paths of the build folder
    # it was made in, and a copy from the cache would send another clone's compiler to that
    # folder's files (missing, or since changed) and fail as a corrupt file.
    get_target_property(launchers zv_test_pch CXX_COMPILER_LAUNCHER)
    if(launchers)
      list(FILTER launchers EXCLUDE REGEX "(^|/)ccache$")
      set_property(TARGET zv_test_pch PROPERTY CXX_COMPILER_LAUNCHER "${launchers}")
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM zv_test_pch)
  target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
endfunction()
# In the Windows build the test programs' own code, which is never shipped, compiles with clang for
# the same target (mingw-w64's headers, libstdc++ and its emulated thread-local storage), at -O0:
# a test batch takes about 0.6 of g++'s processor time at -Og. The libraries and programs under
# test stay with g++, the compiler they ship from.
if(CMAKE_CROSSCOMPILING)
  find_program(ZV_TEST_CLANG clang++)
  if(ZV_TEST_CLANG)
    option(ZV_CLANG_TESTS "Compile the test programs' own code with clang in the Windows build" ON)
  endif()
endif()
# zv_test_gnu_options(<name>): the options of a test program's own code under g++.
function(zv_test_gnu_options name)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test's fixture in an anonymous namespace is the test file's own; in a batch the file is
    # included, and g++ would take it for a header's type.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    # The libraries keep their preset's optimisation; the tests' own code needs little, and
    # optimising it fully costs a third of the build. -Og compiles as fast as -O0 but leaves a
    # third of the sections (the small inline functions of the test framework are inlined, not
    # kept once per batch), and mingw's linker takes a quarter of the time over them. Its
    # may-be-uninitialised guesses are off (-O0 never made them), and the other warnings that only
    # an optimiser's flow analysis gives are shown but stop no build (clang's build of the same
    # tests keeps its own as errors).
    target_compile_options(${name} PRIVATE -Og $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized
                           -Wno-error=uninitialized -Wno-error=array-bounds -Wno-error=stringop-overflow
                           -Wno-error=stringop-overread -Wno-error=restrict -Wno-error=dangling-pointer
                           -Wno-error=use-after-free -Wno-error=free-nonheap-object -Wno-error=nonnull>)
  endif()
endfunction()
# zv_links_gnu_ld(<target> <out-var>): whether <target> or a library it links (at any depth)
# links with GNU ld (cmake/mingw-gnu-ld.specs). That linker takes no mix of clang's and g++'s
# objects: it warns on every type's name and table that the two pad differently, and takes an
# inline variable for two.
function(zv_links_gnu_ld target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    # A static library's own dependencies reach its users as $<LINK_ONLY:...>.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    foreach(property INTERFACE_LINK_OPTIONS LINK_OPTIONS)
      get_target_property(options ${item} ${property})
      if(options MATCHES "mingw-gnu-ld")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
    foreach(property INTERFACE_LINK_LIBRARIES LINK_LIBRARIES)
      get_target_property(libs ${item} ${property})
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
# zv_test_compiler(<name>): called once every target exists (deferred to the end of the top
# folder), so that the libraries a test program links are known.
function(zv_test_compiler name)
  zv_links_gnu_ld(${name} gnu_ld)
  if(gnu_ld)
    zv_test_gnu_options(${name})
  else()
    zv_clang_code(${name})
    zv_test_precompiled_headers(${name})
  endif()
endfunction()
# zv_clang_code(<target>): the target's C++ sources compile with clang for mingw-w64, at -O0.
function(zv_clang_code name)
  target_compile_options(${name} PRIVATE -O0)
  get_target_property(launcher ${name} CXX_COMPILER_LAUNCHER)
  set(launchers "${PROJECT_SOURCE_DIR}/cmake/zv-clang-launcher" "${ZV_TEST_CLANG}" "${CMAKE_CXX_COMPILER}")
  if(launcher)
    list(APPEND launchers ${launcher})
  endif()
  set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER ${launchers})
  # clang finds mingw-w64's C headers and its own; libstdc++ is g++'s, read as g++ reads it (type
  # names compared by their text, out of line, as the library does; threads on).
  set(stdlib "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir MATCHES "/c\\+\\+")
      list(APPEND stdlib "-isystem${dir}")
    endif()
  endforeach()
  target_compile_options(${name} PRIVATE --target=x86_64-w64-mingw32 -femulated-tls -nostdinc++ ${stdlib}
                         -D__GXX_MERGED_TYPEINFO_NAMES=0 -D__GXX_TYPEINFO_EQUALITY_INLINE=0 -D_REENTRANT)
endfunction()
option(ZV_TEST_PER_SUITE "Natively, ctest entries of several test suites instead of one per test" ON)
set(ZV_SUITES_PER_ENTRY 6 CACHE STRING "Test suites per ctest entry of a test program natively")
set(ZV_WINE_FILES_PER_SHARD 8 CACHE STRING "Test files per ctest entry of a test program under Wine")
function(zv_add_test_program name)
  cmake_parse_arguments(ARG "" "DIR;SHARDS;ALONE" "LIBS;PATHS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  # Every test program's temporary folder is its own; compiled once for them all.
  if(NOT TARGET zv_test_temp)
    add_library(zv_test_temp OBJECT "${PROJECT_SOURCE_DIR}/cmake/zv_test_temp.cpp")
    zv_project_options(zv_test_temp)
  endif()
  target_link_libraries(${name} PRIVATE zv_test_temp)
  if(CMAKE_CROSSCOMPILING AND ARG_DIR MATCHES "/win32/tests$")
    # The programs that drive windows park the display's cursor as they start; the others never
    # open the display.
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/win32/zv_wine_test_cursor.cpp")
    set_source_files_properties("${PROJECT_SOURCE_DIR}/cmake/win32/zv_wine_test_cursor.cpp"
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  if(ZV_CLANG_TESTS)
    # A deferred call reads its arguments when it runs: the name goes in as text now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL zv_test_compiler [[${name}]])")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    target_compile_options(${name} PRIVATE "-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/test-code.ignorelist")
  endif()
  zv_current_folder(folder)
  zv_use_layer(${name} "${folder}")
  target_link_options(${name} PRIVATE ${ZV_STATIC_RUNTIME})
  zv_test_paths(${name} zvTestDataDir "${ARG_DIR}/data" zvBuiltinFontDir "${ZV_BUILTIN_FONT_DIR}" ${ARG_PATHS})
  zv_project_options(${name})
  zv_batch_sources(${name} ${ZV_UNITY_TEST_BATCH})
  if(NOT ZV_CLANG_TESTS)
    zv_test_precompiled_headers(${name})
    zv_test_gnu_options(${name})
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
    set(filter "")
    if(ARG_ALONE)
      set(filter "--gtest_filter=-${ARG_ALONE}")
      add_test(NAME ${name}_alone COMMAND ${name} --gtest_brief=1 "--gtest_filter=${ARG_ALONE}")
      set_tests_properties(${name}_alone PROPERTIES TIMEOUT 1200 RUN_SERIAL TRUE)
    endif()
    if(shards LESS_EQUAL 1)
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 ${filter})
      set_tests_properties(${name} PROPERTIES TIMEOUT 1200)
    else()
      foreach(shard RANGE 1 ${shards})
        math(EXPR index "${shard} - 1")
        add_test(NAME ${name}_${shard}of${shards} COMMAND ${name} --gtest_brief=1 ${filter})
        set_tests_properties(${name}_${shard}of${shards} PROPERTIES TIMEOUT 1200
                             ENVIRONMENT "GTEST_SHARD_INDEX=${index};GTEST_TOTAL_SHARDS=${shards}")
      endforeach()
    endif()
  else()
    # Linked as a fixed-address program: a position-independent one spends most of its start-up
    # relocating the sanitizers' data about every check and global, once per ctest entry.
    target_link_options(${name} PRIVATE -no-pie)
    if(ZV_TEST_PER_SUITE)
      zv_discover_suites(${name} 900 ${ZV_SUITES_PER_ENTRY})
    else()
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
    endif()
  endif()
endfunction()
