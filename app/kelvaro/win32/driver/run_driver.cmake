# Lays out a scratch program folder (the program, the engine, the folders the program expects, the
# templates made through the engine, the database library and the first start's schema; no
# settings file and no database), runs the test driver's three runs under Wine and checks the
# settings file with Python's configparser after the first two, and the database the second made
# with Python's sqlite3; for the fourth run (the main road) Python's sqlite3 adds a second machine
# before it and checks the NC files and the counters after it. BIN, SCRATCH, ARTEFACTS, EMULATOR,
# PYTHON, CHECKER and ROAD (the program the native test expects) are given.
file(REMOVE_RECURSE "${SCRATCH}")
foreach(folder data data/Templates data/Applications Temp images)
  file(MAKE_DIRECTORY "${SCRATCH}/${folder}")
endforeach()
file(MAKE_DIRECTORY "${ARTEFACTS}")
file(COPY "${BIN}/Kelvaro.exe" "${BIN}/Zorvik.dll" DESTINATION "${SCRATCH}")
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
step(${EMULATOR} "${BIN}/kelvaro_templates.exe" "${templates}")
foreach(template origin.zvd CamTemplate01.zvd)
  if(NOT EXISTS "${SCRATCH}/data/Templates/${template}")
    message(FATAL_ERROR "the template ${template} was not made")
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
file(REMOVE_RECURSE "${SCRATCH}")
