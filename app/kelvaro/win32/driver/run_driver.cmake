# The test driver's runs of Kelvaro.exe under Wine, in parts that ctest runs as entries of their own.
# PART "setup" lays out a program folder in SCRATCH (the program, the engine, the folders the
# program expects, the templates made through the engine, the database library and the first
# start's schema; no settings file and no database), runs the first two runs and checks the
# settings file with Python's configparser after each, and the database the second made with
# Python's sqlite3. Every other part copies that folder (SETUP) into its own SCRATCH, so that it
# runs (and can be run again) by itself, and runs its runs there:
#   tabs_road: the tabs run with the left panel shown, then the main road: Python's sqlite3 adds
#              machines before it and checks the NC files and the counters after it; the saved
#              program runs on LinuxCNC's interpreter as the sample drawing is drawn (RS274CHECK);
#   browser_scriptapp: the drawing browser; a script app of the Apps menu, whose saved drawing the
#              engine's test host describes; a looping app stopped by its Stop box, then Ctrl+V and
#              Ctrl+N typed in the script IDE's editor (developer mode on);
#   sketch_menus: a line and a freehand stroke drawn by mouse messages; the menus, the developer
#              mode and the Apps;
#   toolbars: toolbars moved to other docks and back at the next start;
#   front: the first start again (the stored password taken out), with a window manager on the
#          display (with_openbox.sh): the boxes over the topmost windows and the splash in front;
#   zip_ide: the zip utility, its archives checked by Info-ZIP's unzip; the script IDE; the script
#            editors of the machines window and the macro manager;
#   drafting: polylines ended by Space, the menu's Enter and Enter, a diameter dimension, the Open
#             dialog's preview of the sample drawing;
#   shipped: what scripts/run adds to the folder (the Tarnix plug-in beside the engine, the script
#            applications and the SVG sample from SHIPPED, the program's data folder): the SVG
#            file opened, Tangential Line and an application of the Apps menu.
# BIN, SCRATCH, ARTEFACTS, EMULATOR, PYTHON, CHECKER, ROAD (the program the native test expects),
# CONTOURS (the sample drawing's contours), CADSCRIPT (the CADFunctions library test's script) and
# RS274CHECK (tests/nc_rs274_check.py, where rs274 is installed) and SHIPPED are given. The driver and the
# engine it reads drawings with lie beside the folder, in SCRATCH.driver.
file(REMOVE_RECURSE "${SCRATCH}" "${SCRATCH}.driver")
file(MAKE_DIRECTORY "${ARTEFACTS}")
file(COPY "${BIN}/kelvaro_driver.exe" "${BIN}/Zorvik.dll" DESTINATION "${SCRATCH}.driver")
set(driver "${SCRATCH}.driver/kelvaro_driver.exe")

# Runs a program; its errors are shown as they come and again in the failure's message.
function(step)
  string(TIMESTAMP started "%s")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE errors ECHO_ERROR_VARIABLE)
  string(TIMESTAMP ended "%s")
  math(EXPR took "${ended} - ${started}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}) after ${took} s: ${ARGN}\n${errors}")
  endif()
  message(STATUS "${took} s: ${ARGN}")
endfunction()

# Kelvaro.ini: a line added to a section, which is made when missing.
function(ini_add section line)
  file(READ "${SCRATCH}/Kelvaro.ini" ini)
  if(ini MATCHES "\\[${section}\\]\r\n")
    string(REPLACE "[${section}]\r\n" "[${section}]\r\n${line}\r\n" ini "${ini}")
  else()
    string(APPEND ini "[${section}]\r\n${line}\r\n")
  endif()
  file(WRITE "${SCRATCH}/Kelvaro.ini" "${ini}")
endfunction()

# Wine takes a Unix path for the folder as Z:\...
string(REPLACE "/" "\\" folder "Z:${SCRATCH}")
string(REPLACE "/" "\\" artefacts "Z:${ARTEFACTS}")
get_filename_component(drivers "${CHECKER}" DIRECTORY)

if(PART STREQUAL "setup")
  foreach(made data data/Templates data/Drawings data/Applications Temp images)
    file(MAKE_DIRECTORY "${SCRATCH}/${made}")
  endforeach()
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
  string(REPLACE "/" "\\" templates "Z:${SCRATCH}/data/Templates")
  string(REPLACE "/" "\\" drawings "Z:${SCRATCH}/data/Drawings")
  step(${EMULATOR} "${BIN}/kelvaro_templates.exe" "${templates}" "${drawings}")
  foreach(made Templates/origin.zvd Templates/CamTemplate01.zvd Drawings/sample.zvd)
    if(NOT EXISTS "${SCRATCH}/data/${made}")
      message(FATAL_ERROR "the drawing data/${made} was not made")
    endif()
  endforeach()
  step(${EMULATOR} "${driver}" first "${folder}" "${artefacts}")
  step("${PYTHON}" "${CHECKER}" "${SCRATCH}/Kelvaro.ini" first)
  step(${EMULATOR} "${driver}" second "${folder}" "${artefacts}")
  step("${PYTHON}" "${CHECKER}" "${SCRATCH}/Kelvaro.ini" second)
  return()
endif()

# The setup's folder copied; the paths the program wrote into its settings and its database name
# this folder from now on.
if(NOT EXISTS "${SETUP}/Kelvaro.ini" OR NOT EXISTS "${SETUP}/data/db/SqLite/MainDB.db3")
  message(FATAL_ERROR "the setup's program folder ${SETUP} holds no settings file and no database")
endif()
file(COPY "${SETUP}/" DESTINATION "${SCRATCH}")
string(REPLACE "/" "\\" setupFolder "Z:${SETUP}")
file(READ "${SCRATCH}/Kelvaro.ini" ini)
string(REPLACE "${setupFolder}\\" "${folder}\\" ini "${ini}")
file(WRITE "${SCRATCH}/Kelvaro.ini" "${ini}")
step("${PYTHON}" -c "import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); \
db.execute('UPDATE PostProcessors SET InitialDir = replace(InitialDir, ?, ?)', (sys.argv[2], sys.argv[3])); db.commit()"
     "${SCRATCH}/data/db/SqLite/MainDB.db3" "${setupFolder}\\" "${folder}\\")

if(PART STREQUAL "tabs_road")
  # The tabs run shows the left panel with its file tree.
  ini_add(OnAppStart "LeftPanelVisible=1")
  step(${EMULATOR} "${driver}" tabs "${folder}" "${artefacts}")
  step("${PYTHON}" "${drivers}/road_machines.py" prepare "${SCRATCH}" "${folder}\\data\\NC")
  string(REPLACE "/" "\\" road "Z:${ROAD}")
  step(${EMULATOR} "${driver}" road "${folder}" "${artefacts}" "${road}")
  step("${PYTHON}" "${drivers}/road_machines.py" check "${SCRATCH}" "${ROAD}")
  # The saved program runs on LinuxCNC's interpreter, with the sample tool's kerf of 1.5 mm, as the
  # sample drawing is drawn.
  if(RS274CHECK)
    step("${PYTHON}" "${RS274CHECK}" --tool-diameter 1.5 "${SCRATCH}/data/NC/road.nc" "${CONTOURS}")
  else()
    message(STATUS "rs274 is not installed: the saved program was not run on LinuxCNC's interpreter")
  endif()
elseif(PART STREQUAL "browser_scriptapp")
  # The drawing browser: the sample program previewed and exported into a new drawing, which is
  # saved and read back.
  step(${EMULATOR} "${driver}" browser "${folder}" "${artefacts}" "Z:${ROAD}" "Z:${CONTOURS}")
  # A script app of the Apps menu works a drawing through the CADFunctions library and saves it;
  # the engine's test host describes the saved drawing.
  string(REPLACE "/" "\\" scripted "Z:${SCRATCH}/data/Drawings/scripted.zvd")
  step(${EMULATOR} "${driver}" scriptapp "${folder}" "${artefacts}" "Z:${CADSCRIPT}" "${scripted}")
  execute_process(COMMAND ${EMULATOR} "${BIN}/zorvik_host.exe" --describe "${scripted}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE described)
  string(REPLACE "\r" "" described "${described}")
  message(STATUS "the script app's drawing:\n${described}")
  if(NOT result EQUAL 0 OR NOT described MATCHES "(^|\n)layer Cut\n" OR NOT described MATCHES "(^|\n)line 0 0 20.5 0\n"
     OR NOT described MATCHES "(^|\n)polyline 3\nvertex 0 0\nvertex 4 0\nvertex 4 3\n"
     OR described MATCHES "(^|\n)circle 5 5 2.5\n")
    message(FATAL_ERROR "the script app's drawing does not hold what its script made")
  endif()
  # An app of the Apps menu caught in a loop, stopped by its Stop box; then keys typed in the
  # script IDE's editor stay there.
  ini_add(Admin "KelvaroMode=1")
  step(${EMULATOR} "${driver}" stop "${folder}" "${artefacts}")
elseif(PART STREQUAL "sketch_menus")
  # A line and a freehand stroke drawn by mouse messages, saved and read back.
  step(${EMULATOR} "${driver}" sketch "${folder}" "${artefacts}")
  # The menus, the developer mode and the Apps (two small projects the driver writes).
  step(${EMULATOR} "${driver}" menus "${folder}" "${artefacts}")
elseif(PART STREQUAL "toolbars")
  # A toolbar moved to another dock and one floated, both back on their last docks at the next start.
  step(${EMULATOR} "${driver}" toolbars "${folder}" "${artefacts}")
elseif(PART STREQUAL "front")
  file(READ "${SCRATCH}/Kelvaro.ini" ini)
  string(REGEX REPLACE "\r*\nPwd=[^\r\n]*" "" ini "${ini}")
  file(WRITE "${SCRATCH}/Kelvaro.ini" "${ini}")
  step(${EMULATOR} "${driver}" front "${folder}" "${artefacts}")
elseif(PART STREQUAL "zip_ide")
  # The zip utility: the archive it made and the self-extracting program made from it pass Info-ZIP's
  # test and list its four files.
  step(${EMULATOR} "${driver}" zip "${folder}" "${artefacts}")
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
  step(${EMULATOR} "${driver}" ide "${folder}" "${artefacts}")
  # The script editors of the machines window and the macro manager (developer mode from the IDE
  # run): typed text kept over a save in the debugger, then stored, and more typed and not saved,
  # stored when the program closes; Python's sqlite3 reads the rows.
  step(${EMULATOR} "${driver}" editors "${folder}" "${artefacts}")
  step("${PYTHON}" "${drivers}/check_editors.py" "${SCRATCH}/data/db/SqLite/MainDB.db3")
elseif(PART STREQUAL "shipped")
  file(COPY "${BIN}/plugins/Plugin_Tarnix.dll" DESTINATION "${SCRATCH}")
  file(COPY "${SHIPPED}/Applications/" DESTINATION "${SCRATCH}/data/Applications")
  file(COPY "${SHIPPED}/Drawings/bracket.svg" DESTINATION "${SCRATCH}/data/Drawings")
  step(${EMULATOR} "${driver}" shipped "${folder}" "${artefacts}")
elseif(PART STREQUAL "drafting")
  # Polylines ended by Space, by the menu's Enter and by Enter, a diameter dimension, and the Open
  # dialog's preview of the sample drawing.
  step(${EMULATOR} "${driver}" drafting "${folder}" "${artefacts}")
else()
  message(FATAL_ERROR "no part of the driver's runs is named \"${PART}\"")
endif()
file(REMOVE_RECURSE "${SCRATCH}" "${SCRATCH}.driver")
