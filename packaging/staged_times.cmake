# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has staged the files (CPACK_PRE_BUILD_SCRIPTS): each staged file and folder
# gets the time SOURCE_DATE_EPOCH names, since makensis records every file's own time and the
# install copies the times of the checkout and of the build.
if(NOT CMAKE_HOST_UNIX)
    return()  # touch, which can set a given time, is a Unix tool
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} --
                ${CPACK_TEMPORARY_DIRECTORY} ${staged}
                COMMAND_ERROR_IS_FATAL ANY)
