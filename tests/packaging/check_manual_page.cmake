# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the manual page PAGE with GROFF and fails on any warning (-ww turns them all on).
execute_process(COMMAND ${GROFF} -ww -man -Tutf8 -z ${PAGE}
                RESULT_VARIABLE result ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff on ${PAGE} (exit ${result}):\n${warnings}")
endif()
