# Runs a Qt Test program's test functions except the ones named, which CTest
# runs as entries of their own.
#   cmake -DPROGRAM=<test program> -DEXCEPT=<function>,<function> -P run_test_functions.cmake
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND ${PROGRAM} -functions OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -functions: ${status}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" declared "${listing}")
string(REPLACE "," ";" except "${EXCEPT}")
set(functions "")
foreach(function IN LISTS declared)
    string(REPLACE "()" "" function ${function})
    if(NOT function IN_LIST except)
        list(APPEND functions ${function})
    endif()
endforeach()
if(NOT functions)
    message("Every test function of ${PROGRAM} runs as an entry of its own.")
    return()
endif()

execute_process(COMMAND ${PROGRAM} ${functions} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM}: exit status ${status}")
endif()
