# Lays out a scratch program folder (Parlune.exe alone, no configuration file), runs the test
# driver's first run under Wine, checks with Python's configparser the Parlune.cfg the program
# wrote when it ended, runs the second, which starts from that file, and the third, which opens
# the engine's English texts. BIN, SCRATCH, ARTEFACTS, EMULATOR, PYTHON and CHECKER are given.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/program" "${ARTEFACTS}")
file(COPY "${BIN}/Parlune.exe" DESTINATION "${SCRATCH}/program")
# The driver reads the saved file through the engine.
file(COPY "${BIN}/parlune_driver.exe" "${BIN}/Zorvik.dll" DESTINATION "${SCRATCH}")

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

# Wine takes a Unix path for the folder as Z:\...
string(REPLACE "/" "\\" folder "Z:${SCRATCH}/program")
string(REPLACE "/" "\\" artefacts "Z:${ARTEFACTS}")
step(${EMULATOR} "${SCRATCH}/parlune_driver.exe" first "${folder}" "${artefacts}")
step("${PYTHON}" "${CHECKER}" "${SCRATCH}/program/Parlune.cfg" "${folder}")
step(${EMULATOR} "${SCRATCH}/parlune_driver.exe" second "${folder}" "${artefacts}")
# The engine's 2,007 English texts opened as the original and as the translation.
step(${EMULATOR} "${SCRATCH}/parlune_driver.exe" large "${folder}" "${artefacts}")
file(REMOVE_RECURSE "${SCRATCH}")
