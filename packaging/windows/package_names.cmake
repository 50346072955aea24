# SPDX-License-Identifier: GPL-3.0-or-later
# Included by ../cpack_project.cmake for the Windows generators: the installer and the
# portable archive differ in name, and the archive holds the files themselves, without a folder.
set(CPACK_PACKAGE_FILE_NAME "${CPACK_NSIS_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64")
if(CPACK_GENERATOR STREQUAL "NSIS")
    string(APPEND CPACK_PACKAGE_FILE_NAME "-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    string(APPEND CPACK_PACKAGE_FILE_NAME "-portable")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
