# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the build tree BUILD_DIR with CPack into WORK_DIR and checks its name,
# its fields, the paths it holds and their times.
include(${CMAKE_CURRENT_LIST_DIR}/expected_files.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()

file(GLOB debs RELATIVE ${WORK_DIR} ${WORK_DIR}/*.deb)
if(NOT debs MATCHES "^brusvol_${VERSION}_[a-z0-9]+\\.deb$")
    message(FATAL_ERROR "Expected one brusvol_${VERSION}_<arch>.deb, found: ${debs}")
endif()
set(deb ${WORK_DIR}/${debs})

execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listing "${listing}")
set(paths)
foreach(line IN LISTS listing)
    # Regular files only: "-rw-r--r-- root/root 454 2026-01-01 00:00 ./usr/share/..."
    if(line MATCHES "^-.* \\./usr/(.*)$")
        list(APPEND paths ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[^d]")
        message(FATAL_ERROR "Unexpected entry in the package: ${line}")
    endif()
endforeach()
list(SORT paths)
expect_same_files("The package" "${paths}")

execute_process(COMMAND dpkg-deb --field ${deb} Package Version Depends
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
if(NOT fields MATCHES "Package: brusvol\n" OR NOT fields MATCHES "Version: ${VERSION}\n")
    message(FATAL_ERROR "Wrong package fields:\n${fields}")
endif()
# The dependencies come from the libraries the program links, not from a written list.
if(WITH_PROGRAM AND NOT (fields MATCHES "Depends: [^\n]*libc6[ ,\n]" AND
                         fields MATCHES "Depends: [^\n]*libqt6widgets6[ ,\n]"))
    message(FATAL_ERROR "The package does not depend on the C and Qt libraries:\n${fields}")
endif()
# The font that the windows' layout is made for.
if(NOT fields MATCHES "Depends: [^\n]*fonts-liberation[ ,\n]")
    message(FATAL_ERROR "The package does not depend on fonts-liberation:\n${fields}")
endif()

# Every file of the package, and of its control part, carries the build's SOURCE_DATE_EPOCH, not
# the time it was built (tar shows local time, as string(TIMESTAMP) does).
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
string(TIMESTAMP time "%Y-%m-%d %H:%M:%S")
foreach(part fsys ctrl)
    execute_process(COMMAND dpkg-deb --${part}-tarfile ${deb}
                    COMMAND tar --list --verbose --full-time
                    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" listing "${listing}")
    string(REPLACE "\n" ";" listing "${listing}")
    foreach(line IN LISTS listing)
        if(NOT line MATCHES " ${time} ")
            message(FATAL_ERROR "Not of the time ${time} (SOURCE_DATE_EPOCH ${SOURCE_DATE_EPOCH}): ${line}")
        endif()
    endforeach()
endforeach()
