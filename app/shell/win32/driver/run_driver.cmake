# Lays out a scratch program folder (the program, the engine and the folders the program
# expects, no settings file), runs the test driver's two runs under Wine and checks the
# settings file with Python's configparser after each. BIN, SCRATCH, ARTEFACTS, EMULATOR,
# PYTHON and CHECKER are given.
file(REMOVE_RECURSE "${SCRATCH}")
foreach(folder data data/Templates data/Applications Temp images)
  file(MAKE_DIRECTORY "${SCRATCH}/${folder}")
endforeach()
file(MAKE_DIRECTORY "${ARTEFACTS}")
file(COPY "${BIN}/Kelvaro.exe" "${BIN}/Zorvik.dll" DESTINATION "${SCRATCH}")
file(COPY "${BIN}/kelvaro_driver.exe" DESTINATION "${SCRATCH}/..")

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

# Wine takes a Unix path for the folder as Z:\...
string(REPLACE "/" "\\" folder "Z:${SCRATCH}")
string(REPLACE "/" "\\" artefacts "Z:${ARTEFACTS}")
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" first "${folder}" "${artefacts}")
step("${PYTHON}" "${CHECKER}" "${SCRATCH}/Kelvaro.ini" first)
step(${EMULATOR} "${SCRATCH}/../kelvaro_driver.exe" second "${folder}" "${artefacts}")
step("${PYTHON}" "${CHECKER}" "${SCRATCH}/Kelvaro.ini" second)
file(REMOVE_RECURSE "${SCRATCH}")
