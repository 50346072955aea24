# SPDX-License-Identifier: GPL-3.0-or-later
# The time the build records (cmake/reproducible.cmake): SOURCE_DATE_EPOCH as the environment gives
# it; else the commit's date in the checkout SOURCE_DIR; else, in WORK_DIR, where git finds no
# repository, midnight UTC of the release date (the seconds below are those of `date -u -d`).
include(${SOURCE_DIR}/cmake/reproducible.cmake)

function(expect release_date expected what)
    brusvol_source_date_epoch(epoch ${release_date})
    if(NOT epoch STREQUAL expected)
        message(FATAL_ERROR "${what}, release date ${release_date}: ${epoch}, not ${expected}")
    endif()
endfunction()

unset(ENV{SOURCE_DATE_EPOCH})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(above ${WORK_DIR} DIRECTORY)
set(ENV{GIT_CEILING_DIRECTORIES} ${above})
set(PROJECT_SOURCE_DIR ${WORK_DIR})
foreach(case 1970-01-01=0 1999-01-31=917740800 2000-02-29=951782400 2024-03-01=1709251200
             2026-12-15=1797292800 2100-12-31=4133894400)
    string(REPLACE "=" ";" case ${case})
    expect(${case} "Without git")
endforeach()

set(ENV{SOURCE_DATE_EPOCH} 1234567890)
expect(2026-12-15 1234567890 "SOURCE_DATE_EPOCH set")
unset(ENV{SOURCE_DATE_EPOCH})

unset(ENV{GIT_CEILING_DIRECTORIES})
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${SOURCE_DIR}
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE not_a_checkout ERROR_QUIET)
    if(NOT not_a_checkout)
        set(PROJECT_SOURCE_DIR ${SOURCE_DIR})
        expect(2026-12-15 ${commit_time} "In the checkout")
    endif()
endif()
