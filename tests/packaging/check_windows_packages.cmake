# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows packages of the build tree BUILD_DIR with CPack into WORK_DIR: the installer
# and the portable archive, by name; the archive holds exactly the program and the licence, and is
# unpacked into WORK_DIR/portable for the test that starts the program from it.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()

set(base Brusvol-${VERSION}-win64)
file(GLOB packages RELATIVE ${WORK_DIR} ${WORK_DIR}/*.exe ${WORK_DIR}/*.zip)
list(SORT packages)
if(NOT packages STREQUAL "${base}-portable.zip;${base}-setup.exe")
    message(FATAL_ERROR "Expected ${base}-setup.exe and ${base}-portable.zip, found: ${packages}")
endif()

set(unpacked ${WORK_DIR}/portable)
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${WORK_DIR}/${base}-portable.zip
                WORKING_DIRECTORY ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE ${unpacked} ${unpacked}/*)
list(SORT files)
if(NOT files STREQUAL "LICENSE.txt;brusvol.exe")
    message(FATAL_ERROR "The portable archive holds: ${files}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${LICENSE} ${unpacked}/LICENSE.txt
                RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "The portable archive's LICENSE.txt is not the project's licence")
endif()
