# Runs the plain C host in a scratch engine folder of its own: copies of the engine library, the
# host and the test plug-ins, the frame's fixture drawing, and an empty Config folder. BIN, SCRATCH,
# FIXTURE and EMULATOR are given.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/Config")
file(COPY "${BIN}/Zorvik.dll" "${BIN}/zorvik_host.exe" DESTINATION "${SCRATCH}")
file(GLOB plugins "${BIN}/testplugins/*.dll")
file(COPY ${plugins} DESTINATION "${SCRATCH}")
file(COPY "${FIXTURE}" DESTINATION "${SCRATCH}")
get_filename_component(fixture_name "${FIXTURE}" NAME)
execute_process(COMMAND ${EMULATOR} zorvik_host.exe --plugins --frame "${fixture_name}" WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE result)
file(REMOVE_RECURSE "${SCRATCH}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host failed in its scratch folder: ${result}")
endif()
