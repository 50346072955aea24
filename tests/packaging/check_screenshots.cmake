# SPDX-License-Identifier: GPL-3.0-or-later
# The screenshots the metainfo METAINFO names are the pictures in SCREENSHOT_DIR, no more, no fewer.
file(READ ${METAINFO} metainfo)
string(REGEX MATCHALL "<image>[^<]*/([^</]+)</image>" images "${metainfo}")
list(TRANSFORM images REPLACE "<image>[^<]*/([^</]+)</image>" "\\1")
list(SORT images)
file(GLOB pictures RELATIVE ${SCREENSHOT_DIR} ${SCREENSHOT_DIR}/*.png)
list(SORT pictures)
if(NOT images STREQUAL pictures OR images STREQUAL "")
    message(FATAL_ERROR "The metainfo shows [${images}], ${SCREENSHOT_DIR} holds [${pictures}]")
endif()
