# SPDX-License-Identifier: GPL-3.0-or-later
# The files an install holds, relative to its prefix, for the application id APP_ID; the program
# itself only when WITH_PROGRAM (the windows are built).
set(expected_files
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man1/brusvol.1.gz
    share/doc/brusvol/copyright
    share/doc/brusvol/changelog.gz)
set(expected_icon_sizes 16 22 24 32 48 64 128 256)
foreach(size IN LISTS expected_icon_sizes)
    list(APPEND expected_files share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
if(WITH_PROGRAM)
    list(APPEND expected_files bin/brusvol)
endif()
list(SORT expected_files)

function(expect_same_files what actual)
    if(NOT actual STREQUAL expected_files)
        list(JOIN expected_files "\n  " e)
        list(JOIN actual "\n  " a)
        message(FATAL_ERROR "${what} holds\n  ${a}\nbut should hold\n  ${e}")
    endif()
endfunction()
