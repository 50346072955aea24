# SPDX-License-Identifier: GPL-3.0-or-later
# Answers find_package(GTest) by compiling GoogleTest from Debian's sources (package googletest),
# for builds where the installed libgtest, built for the host, cannot link: the MinGW-w64 cross build.
# Load it with -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES=<this file>.
set(BRUSVOL_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest sources compiled for the target")

macro(brusvol_provide_googletest method package)
    if("${package}" STREQUAL "GTest")
        if(NOT TARGET GTest::gtest_main)
            set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
            set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
            add_subdirectory(${BRUSVOL_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest
                             EXCLUDE_FROM_ALL SYSTEM)
        endif()
        set(GTest_FOUND TRUE)
    endif()
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER brusvol_provide_googletest SUPPORTED_METHODS FIND_PACKAGE)
