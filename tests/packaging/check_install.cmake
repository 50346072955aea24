# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree BUILD_DIR into WORK_DIR/usr and checks what the install holds.
include(${CMAKE_CURRENT_LIST_DIR}/expected_files.cmake)

set(prefix ${WORK_DIR}/usr)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
expect_same_files("The install" "${installed}")

# Each PNG is as large as its directory says: width and height from its header.
foreach(size IN LISTS expected_icon_sizes)
    set(png ${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${png} is ${width}x${height}")
    endif()
endforeach()

# What the desktop entry starts and shows is installed.
file(STRINGS ${prefix}/share/applications/${APP_ID}.desktop entry ENCODING UTF-8)
list(FILTER entry INCLUDE REGEX "^(Exec|Icon)=")
foreach(line IN LISTS entry)
    string(REGEX REPLACE "^[A-Za-z]+=([^ ]*).*" "\\1" value "${line}")
    if(line MATCHES "^Icon=")
        file(GLOB icons ${prefix}/share/icons/hicolor/*/apps/${value}.*)
        list(LENGTH icons count)
        if(count EQUAL 0)
            message(FATAL_ERROR "No installed icon is named by ${line}")
        endif()
    elseif(WITH_PROGRAM AND NOT EXISTS ${prefix}/bin/${value})
        message(FATAL_ERROR "The program of ${line} is not installed")
    endif()
endforeach()
