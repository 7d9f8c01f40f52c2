# Lays out a scratch program folder (the program, the engine, the folders the program expects, the
# templates made through the engine, the database library and the first start's schema; no
# settings file and no database), runs the test driver's three runs under Wine and checks the
# settings file with Python's configparser after the first two, and the database the second made
# with Python's sqlite3; for the fourth run (the main road) Python's sqlite3 adds a second machine
# before it and checks the NC files and the counters after it; the last run draws and saves a line and a
# freehand stroke. BIN, SCRATCH, ARTEFACTS, EMULATOR,
# PYTHON, CHECKER, ROAD (the program the native test expects) and CONTOURS (the sample drawing's
# contours) are given, CADSCRIPT (the CADFunctions library test's script), and RS274CHECK
# (tests/nc_rs274_check.py) where rs274 is installed.
file(REMOVE_RECURSE "${SCRATCH}")
foreach(folder data data/Templates data/Drawings data/Applications Temp images)
  file(MAKE_DIRECTORY "${SCRATCH}/${folder}")
endforeach()
file(MAKE_DIRECTORY "${ARTEFACTS}")
file(COPY "${BIN}/Kelvaro.exe" "${BIN}/Zorvik.dll" DESTINATION "${SCRATCH}")
# The stub of self-extracting programs, looked for beside the program.
if(NOT EXISTS "${BIN}/zipsfx32.bin")
  message(FATAL_ERROR "the stub of self-extracting programs was not built: ${BIN}/zipsfx32.bin")
endif()
file(COPY "${BIN}/zipsfx32.bin" DESTINATION "${SCRATCH}")
# The database library and the first start's schema and sample script; no database yet.
file(COPY "${BIN}/bin/SqLite/sqlite3.dll" DESTINATION "${SCRATCH}/bin/SqLite")
file(COPY "${BIN}/data/db/SqLite/MainDB.sql" "${BIN}/data/db/SqLite/plasma_gcode.psc"
     DESTINATION "${SCRATCH}/data/db/SqLite")
# The driver reads drawings through the engine too.
file(COPY "${BIN}/kelvaro_driver.exe" "${BIN}/Zorvik.dll" DESTINATION "${SCRATCH}/..")

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

# Wine takes a Unix path for the folder as Z:\...
string(REPLACE "/" "\\" folder "Z:${SCRATCH}")
string(REPLACE "/" "\\" artefacts "Z:${ARTEFACTS}")
string(REPLACE "/" "\\" templates "Z:${SCRATCH}/data/Templates")
string(REPLACE "/" "\\" drawings "Z:${SCRATCH}/data/Drawings")
step(${EMULATOR} "${BIN}/kelvaro_templates.exe" "${templates}" "${drawings}")
foreach(made Templates/origin.zvd Templates/CamTemplate01.zvd Drawings/sample.zvd)
  if(NOT EXISTS "${SCRATCH}/data/${made}")
    message(FATAL_ERROR "the drawing data/${made} was not made")
  endif()
endforeach()
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" first "${folder}" "${artefacts}")
step("${PYTHON}" "${CHECKER}" "${SCRATCH}/Kelvaro.ini" first)
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" second "${folder}" "${artefacts}")
step("${PYTHON}" "${CHECKER}" "${SCRATCH}/Kelvaro.ini" second)
# The third run shows the left panel with its file tree.
file(READ "${SCRATCH}/Kelvaro.ini" ini)
if(ini MATCHES "\\[OnAppStart\\]\r\n")
  string(REPLACE "[OnAppStart]\r\n" "[OnAppStart]\r\nLeftPanelVisible=1\r\n" ini "${ini}")
else()
  string(APPEND ini "[OnAppStart]\r\nLeftPanelVisible=1\r\n")
endif()
file(WRITE "${SCRATCH}/Kelvaro.ini" "${ini}")
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" tabs "${folder}" "${artefacts}")
get_filename_component(drivers "${CHECKER}" DIRECTORY)
step("${PYTHON}" "${drivers}/road_machines.py" prepare "${SCRATCH}" "${folder}\\data\\NC")
string(REPLACE "/" "\\" road "Z:${ROAD}")
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" road "${folder}" "${artefacts}" "${road}")
step("${PYTHON}" "${drivers}/road_machines.py" check "${SCRATCH}" "${ROAD}")
# The saved program runs on LinuxCNC's interpreter as the sample drawing is drawn.
if(RS274CHECK)
  step("${PYTHON}" "${RS274CHECK}" "${SCRATCH}/data/NC/road.nc" "${CONTOURS}")
else()
  message(STATUS "rs274 is not installed: the saved program was not run on LinuxCNC's interpreter")
endif()
# The drawing browser: the sample program previewed and exported into a new drawing, which is
# saved and read back.
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" browser "${folder}" "${artefacts}" "Z:${ROAD}" "Z:${CONTOURS}")
# A script app of the Apps menu works a drawing through the CADFunctions library and saves it; the
# engine's test host describes the saved drawing.
string(REPLACE "/" "\\" scripted "Z:${SCRATCH}/data/Drawings/scripted.zvd")
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" scriptapp "${folder}" "${artefacts}" "Z:${CADSCRIPT}" "${scripted}")
execute_process(COMMAND ${EMULATOR} "${BIN}/zorvik_host.exe" --describe "${scripted}" RESULT_VARIABLE result
                OUTPUT_VARIABLE described)
string(REPLACE "\r" "" described "${described}")
message(STATUS "the script app's drawing:\n${described}")
if(NOT result EQUAL 0 OR NOT described MATCHES "(^|\n)layer Cut\n" OR NOT described MATCHES "(^|\n)line 0 0 20.5 0\n"
   OR NOT described MATCHES "(^|\n)polyline 3\nvertex 0 0\nvertex 4 0\nvertex 4 3\n"
   OR described MATCHES "(^|\n)circle 5 5 2.5\n")
  message(FATAL_ERROR "the script app's drawing does not hold what its script made")
endif()
# A line and a freehand stroke drawn by mouse messages, saved and read back.
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" sketch "${folder}" "${artefacts}")
# The menus, the developer mode and the Apps (two small projects the driver writes).
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" menus "${folder}" "${artefacts}")
# A toolbar moved to another dock and one floated, both back on their last docks at the next start.
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" toolbars "${folder}" "${artefacts}")
# The zip utility: the archive it made and the self-extracting program made from it pass Info-ZIP's
# test and list its four files.
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" zip "${folder}" "${artefacts}")
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" ide "${folder}" "${artefacts}")
# The script editors of the machines window and the macro manager (developer mode from the IDE
# run): typed text kept over a save in the debugger, then stored; Python's sqlite3 reads the rows.
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" editors "${folder}" "${artefacts}")
step("${PYTHON}" "${drivers}/check_editors.py" "${SCRATCH}/data/db/SqLite/MainDB.db3")
find_program(UNZIP unzip)
if(UNZIP)
  foreach(made made.zip sfx/made.exe)
    step("${UNZIP}" -t "${SCRATCH}/${made}")
    execute_process(COMMAND "${UNZIP}" -Z1 "${SCRATCH}/${made}" OUTPUT_VARIABLE listed RESULT_VARIABLE result)
    string(REPLACE "\n" ";" listed "${listed}")
    list(FILTER listed EXCLUDE REGEX "/$|^$")
    list(SORT listed)
    if(NOT result EQUAL 0 OR NOT listed STREQUAL "one.txt;sub/inner.txt;zip_a.txt;zip_b.txt")
      message(FATAL_ERROR "unzip lists other files in the zip utility's ${made}: ${listed}")
    endif()
  endforeach()
else()
  message(STATUS "unzip is not installed: the zip utility's archive was not checked by it")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
