# SPDX-License-Identifier: GPL-3.0-or-later
# The one time that the program file and the packages record, so that one commit builds to the same
# bytes however often and wherever it is built: SOURCE_DATE_EPOCH when it is set, else the commit's
# date when the source folder is the top of its git work tree, else (sources without git of their
# own) midnight UTC of the release date.
#
#   brusvol_source_date_epoch(<variable> <release date YYYY-MM-DD>)
function(brusvol_source_date_epoch variable release_date)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(epoch "$ENV{SOURCE_DATE_EPOCH}")
        if(NOT epoch MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
        endif()
        set(${variable} ${epoch} PARENT_SCOPE)
        return()
    endif()

    # Only a checkout of these sources has their commit: sources unpacked inside some other
    # repository (a home folder kept in git) would take that repository's last commit time.
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE failed ERROR_QUIET)
        set(checkout FALSE)
        if(NOT failed AND NOT top STREQUAL "")
            file(REAL_PATH "${top}" top)
            file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
            if(top STREQUAL source)
                set(checkout TRUE)
            endif()
        endif()
        if(checkout)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                            RESULT_VARIABLE failed ERROR_QUIET)
            if(NOT failed AND epoch MATCHES "^[0-9]+$")
                set(${variable} ${epoch} PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()

    # Days since 1970-01-01 of a Gregorian date (the "days from civil" algorithm, years from 1 on).
    if(NOT release_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "The release date '${release_date}' is not YYYY-MM-DD")
    endif()
    set(year ${CMAKE_MATCH_1})
    set(month ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_3})
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
         "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR epoch "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
    set(${variable} ${epoch} PARENT_SCOPE)
endfunction()
