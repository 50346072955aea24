# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program: Debian's MinGW-w64 (mingw-w64-x86_64.cmake) with the static Qt for MinGW
# that scripts/qt-mingw.sh finds or unpacks. The host tools (moc, rcc, uic) are Debian's own Qt's.
set(BRUSVOL_QT_MINGW_PREFIX "$ENV{BRUSVOL_QT_MINGW_PREFIX}")
if(NOT BRUSVOL_QT_MINGW_PREFIX)
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/qt-mingw.sh
                    OUTPUT_VARIABLE BRUSVOL_QT_MINGW_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "No Qt for MinGW at hand (see above)")
    endif()
    # Compile checks include this file again; they find the prefix without running the script.
    set(ENV{BRUSVOL_QT_MINGW_PREFIX} "${BRUSVOL_QT_MINGW_PREFIX}")
endif()

# A static Qt links its default plugins (the windows platform, the style) into each program only
# when find_package loads their packages too. Debian's Qt sources (6.8) turn that off unless told
# otherwise, and without its platform plugin the program cannot start.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)

set(QT_CHAINLOAD_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine, whose tools the build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
    "The CMake packages of Qt for the build machine")
include(${BRUSVOL_QT_MINGW_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake)
