# Runs a Qt Test suite with its log written to a file, then prints the log.
# Qt Test on Windows sends its log to the debugger unless a console is
# attached, and none is under CTest: without this, a failing Windows suite
# would say nothing of why.
#
#   cmake -DPROGRAM=exe -DSUITE=name -DLOG=file [-DEMULATOR=runner] -P RunQtTest.cmake
file(REMOVE "${LOG}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" "${SUITE}" -o "${LOG},txt" RESULT_VARIABLE status)
if(EXISTS "${LOG}")
    file(READ "${LOG}" log)
    message(NOTICE "${log}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SUITE} ended with ${status}")
endif()
