# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Qt Test program that follows the script's name on the command line (with the emulator
# before it, if any), its log written to LOG, then prints the log: under Wine a test program's
# standard output is lost.
set(command)
set(take OFF)
foreach(i RANGE ${CMAKE_ARGC})
    if(take AND DEFINED CMAKE_ARGV${i})
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(take ON)
    endif()
endforeach()
file(REMOVE ${LOG})
execute_process(COMMAND ${command} -o ${LOG},txt RESULT_VARIABLE failed)
if(EXISTS ${LOG})
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${LOG})
endif()
if(failed)
    message(FATAL_ERROR "${command}: ${failed}")
endif()
