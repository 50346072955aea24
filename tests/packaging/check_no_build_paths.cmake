# SPDX-License-Identifier: GPL-3.0-or-later
# The program file PROGRAM, debug information and all, names none of FOLDERS (the source and build
# folders): their names would make its Build ID, computed before the package strips it, differ
# from one checkout to another.
foreach(folder IN LISTS FOLDERS)
    string(REGEX REPLACE "[][\\^$.|?*+(){}]" "\\\\\\0" pattern "${folder}")
    file(STRINGS ${PROGRAM} found REGEX "${pattern}" LIMIT_COUNT 3)
    if(found)
        list(JOIN found "\n  " found)
        message(FATAL_ERROR "${PROGRAM} names ${folder}:\n  ${found}")
    endif()
endforeach()
