# SPDX-License-Identifier: GPL-3.0-or-later
# The program file PROGRAM records the build's SOURCE_DATE_EPOCH as its link time, in the COFF
# header and in the export table (OBJDUMP -p), not the clock's: else no two builds are the same.
function(little_endian_hex offset size variable)
    file(READ ${PROGRAM} bytes OFFSET ${offset} LIMIT ${size} HEX)
    string(REGEX MATCHALL ".." bytes "${bytes}")
    list(REVERSE bytes)
    list(JOIN bytes "" bytes)
    set(${variable} ${bytes} PARENT_SCOPE)
endfunction()


# The COFF header follows the "PE\0\0" signature, at the offset stored at 0x3c; its link time is
# the 32 bits after the machine and the number of sections.
little_endian_hex(60 4 pe_offset)
math(EXPR time_offset "0x${pe_offset} + 8")
little_endian_hex(${time_offset} 4 header_time)
math(EXPR header_time "0x${header_time}")

# The export table, where the program has one: Debian 12's MinGW-w64 links one in, Debian 13's
# leaves its directory entry empty (and its objdump then prints none).
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
if(headers MATCHES "Time/Date stamp[ \t]+([0-9a-f]+)")
    math(EXPR export_time "0x${CMAKE_MATCH_1}")
else()
    set(export_time ${SOURCE_DATE_EPOCH})
endif()

if(NOT header_time EQUAL SOURCE_DATE_EPOCH OR NOT export_time EQUAL SOURCE_DATE_EPOCH)
    message(FATAL_ERROR "${PROGRAM} was linked at ${header_time} (header) and ${export_time} "
            "(export table), not at SOURCE_DATE_EPOCH ${SOURCE_DATE_EPOCH}")
endif()
