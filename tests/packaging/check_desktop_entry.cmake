# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the desktop entry ENTRY with VALIDATE and checks that it names the windows' X11 class
# WM_CLASS, by which docks match the running program to its launcher.
execute_process(COMMAND ${VALIDATE} ${ENTRY} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()

file(STRINGS ${ENTRY} wm_class REGEX "^StartupWMClass=" ENCODING UTF-8)
if(NOT wm_class STREQUAL "StartupWMClass=${WM_CLASS}")
    message(FATAL_ERROR "Expected StartupWMClass=${WM_CLASS}, found: '${wm_class}'")
endif()
