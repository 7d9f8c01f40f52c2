# Checks the plug-in DLL's exports and resources, then runs the plain C host in a scratch engine
# folder of its own holding copies of the engine library, the plug-in and the host, and keeps the
# host's picture of the imported fixture beside rsvg-convert's rendering of the same file. BIN,
# SCRATCH, FIXTURES, ARTEFACTS, EMULATOR, PYTHON, OBJDUMP and CHECKER are given.
execute_process(COMMAND "${PYTHON}" "${CHECKER}" "${OBJDUMP}" "${BIN}/plugins/Plugin_Tarnix.dll" RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the plug-in DLL is not as the host expects it")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/Config" "${ARTEFACTS}")
file(COPY "${BIN}/Zorvik.dll" "${BIN}/tarnix_host.exe" "${BIN}/plugins/Plugin_Tarnix.dll" "${FIXTURES}/fixture.svg"
     "${FIXTURES}/broken.svg" DESTINATION "${SCRATCH}")
execute_process(COMMAND ${EMULATOR} tarnix_host.exe fixture.svg broken.svg tarnix_import.bmp WORKING_DIRECTORY "${SCRATCH}"
                RESULT_VARIABLE result)
if(EXISTS "${SCRATCH}/tarnix_import.bmp")
  file(COPY "${SCRATCH}/tarnix_import.bmp" DESTINATION "${ARTEFACTS}")
endif()
find_program(RSVG rsvg-convert)
if(RSVG)
  execute_process(COMMAND "${RSVG}" -w 480 -b white -o "${ARTEFACTS}/tarnix_import_rsvg.png" "${FIXTURES}/fixture.svg")
else()
  message(STATUS "rsvg-convert is not installed: no reference rendering kept")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host failed in its scratch folder: ${result}")
endif()
