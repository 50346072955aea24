# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack before each generator runs (CPACK_PROJECT_CONFIG_FILE). The archives' times (the
# .deb's ar, tar and gzip, the zip's entries) come from SOURCE_DATE_EPOCH: when the environment has
# none, the build's, so that two packagings of one commit give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BRUSVOL_SOURCE_DATE_EPOCH}")
endif()

if(CPACK_GENERATOR MATCHES "^(NSIS|ZIP)$")
    include(${CMAKE_CURRENT_LIST_DIR}/windows/package_names.cmake)
endif()
