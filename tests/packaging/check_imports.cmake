# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Reads the DLLs that the program file PROGRAM imports (OBJDUMP -p) and fails on any that a clean
# Windows 10 or 11 does not provide: the program must start with nothing beside it. Direct3D 12
# (Qt 6.6 and later link it) is part of every Windows 10 and 11, the oldest that Qt 6 runs on.
set(system_dlls
    advapi32 authz comctl32 comdlg32 d3d9 d3d11 d3d12 dwmapi dwrite dxgi gdi32 imm32 kernel32
    msvcrt netapi32 ole32 oleaut32 setupapi shcore shell32 shlwapi user32 userenv uxtheme version
    winmm ws2_32 wtsapi32)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM} imports no DLL at all: not a Windows program file?")
endif()
set(foreign)
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" name)
    string(REGEX REPLACE "\\.dll$" "" name "${name}")
    # The API sets (api-ms-win-*) are Windows' own names for parts of its system DLLs.
    if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
        list(APPEND foreign ${dll})
    endif()
endforeach()
if(foreign)
    message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not provide: ${foreign}")
endif()
list(LENGTH imports count)
message(STATUS "${count} DLLs imported, all Windows' own")
