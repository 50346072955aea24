# SPDX-License-Identifier: GPL-3.0-or-later
# The time the build records (cmake/reproducible.cmake): SOURCE_DATE_EPOCH as the environment gives
# it, when it is a number; else the commit's date when the source folder is the top of its checkout
# (SOURCE_DIR, and one made in WORK_DIR); else midnight UTC of the release date: where git finds no
# repository, and for sources unpacked inside another one (the seconds below are those of
# `date -u -d`).
include(${SOURCE_DIR}/cmake/reproducible.cmake)

# One value of SOURCE_DATE_EPOCH in a process of its own, since a rejected one ends it.
if(DEFINED ONE_EPOCH)
    brusvol_source_date_epoch(epoch 2026-12-15)
    message("${epoch}")
    return()
endif()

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

# SOURCE_DATE_EPOCH=value | what the configure prints (a leading ! : fails with it)
foreach(case "1234567890|1234567890" "0|0" "2026-12-15|!not a number of seconds: '2026-12-15'"
             "x1|!not a number of seconds: 'x1'" "1x|!not a number of seconds: '1x'"
             " 1|!not a number of seconds: ' 1'")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 value)
    list(GET case 1 expected)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "SOURCE_DATE_EPOCH=${value}"
                    ${CMAKE_COMMAND} -D SOURCE_DIR=${SOURCE_DIR} -D ONE_EPOCH=ON
                    -P ${CMAKE_CURRENT_LIST_FILE}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE failed)
    string(REGEX REPLACE "^!" "" message "${expected}")
    string(FIND "${err}" "${message}" at)
    if(expected MATCHES "^!" AND (NOT failed OR at EQUAL -1))
        message(FATAL_ERROR "SOURCE_DATE_EPOCH='${value}' is not refused with '${message}': ${err}")
    elseif(NOT expected MATCHES "^!" AND (failed OR NOT err STREQUAL "${expected}\n"))
        message(FATAL_ERROR "SOURCE_DATE_EPOCH='${value}' gives: ${err}")
    endif()
endforeach()

find_package(Git QUIET)
if(GIT_FOUND)
    # A home folder kept in git, with one commit of a known time, and these sources unpacked into
    # it: they are no checkout of their own. At its top and through a link to it, its commit time;
    # in a checkout without a commit yet, the release date.
    set(home ${WORK_DIR}/home)
    file(MAKE_DIRECTORY ${home})
    set(ENV{GIT_COMMITTER_DATE} "@1000000000 +0000")
    set(ENV{GIT_AUTHOR_DATE} "@1000000000 +0000")
    execute_process(COMMAND ${GIT_EXECUTABLE} init -q ${home})
    execute_process(COMMAND ${GIT_EXECUTABLE} -c user.name=Home -c user.email=home@example.com
                            -c commit.gpgsign=false commit -q --allow-empty -m home
                    WORKING_DIRECTORY ${home} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "No commit in ${home}")
    endif()
    unset(ENV{GIT_COMMITTER_DATE})
    unset(ENV{GIT_AUTHOR_DATE})
    set(unpacked ${home}/downloads/brusvol-1.0)
    file(MAKE_DIRECTORY ${unpacked})
    file(COPY ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/cmake DESTINATION ${unpacked})
    file(CREATE_LINK ${home} ${WORK_DIR}/home-link SYMBOLIC)
    execute_process(COMMAND ${GIT_EXECUTABLE} init -q ${WORK_DIR}/fresh)
    foreach(case "${unpacked}=1797292800=Unpacked inside another repository"
                 "${home}=1000000000=At the top of a checkout"
                 "${WORK_DIR}/home-link=1000000000=Through a link to the top of a checkout"
                 "${WORK_DIR}/fresh=1797292800=In a checkout without a commit")
        string(REPLACE "=" ";" case "${case}")
        list(GET case 0 PROJECT_SOURCE_DIR)
        list(GET case 1 expected)
        list(GET case 2 what)
        expect(2026-12-15 ${expected} "${what}")
    endforeach()

    # These sources, when they are a checkout (a clone or a work tree of one).
    unset(ENV{GIT_CEILING_DIRECTORIES})
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${SOURCE_DIR}
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE not_a_checkout ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE top
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(NOT not_a_checkout AND top STREQUAL source)
        set(PROJECT_SOURCE_DIR ${SOURCE_DIR})
        expect(2026-12-15 ${commit_time} "In the checkout")
    endif()
endif()
