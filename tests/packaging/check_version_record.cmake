# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the resource script RC_FILE with WINDRES, decompiles the result and compares the version
# record it holds with the one the program file must carry for DOMAIN and VERSION.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${WINDRES} --input ${RC_FILE} --output-format res --output ${WORK_DIR}/brusvol.res
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WINDRES} --input-format res --input ${WORK_DIR}/brusvol.res
                        --output-format rc --output ${WORK_DIR}/decompiled.rc
                COMMAND_ERROR_IS_FATAL ANY)
file(READ ${WORK_DIR}/decompiled.rc decompiled)

# Every resource is Russian (LANG_RUSSIAN 25, SUBLANG_DEFAULT 1).
string(REGEX MATCHALL "\nLANGUAGE [0-9]+, [0-9]+" languages "${decompiled}")
if(NOT languages STREQUAL "\nLANGUAGE 25, 1")
    message(FATAL_ERROR "Resource languages: ${languages}")
endif()

# The icon: one group of the six images of brusvol.ico.
if(NOT decompiled MATCHES "RT_GROUP_ICON[^\n]*\nBEGIN\n[^\n]*Has 6 elements")
    message(FATAL_ERROR "No icon group of six images:\n${decompiled}")
endif()

# windres writes the comment as the UTF-16 code units it holds; these spell "Произведено ".
set(produced [[\x041f\x0440\x043e\x0438\x0437\x0432\x0435\x0434\x0435\x043d\x043e ]])
string(REPLACE "." ", " fixed_version "${VERSION}")
set(expected "1 VERSIONINFO
 FILEVERSION ${fixed_version}
 PRODUCTVERSION ${fixed_version}
 FILEFLAGSMASK 0x3f
 FILEOS 0x40004
 FILETYPE 0x1
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"041904E3\"
    BEGIN
      VALUE \"CompanyName\", \"${DOMAIN}\"
      VALUE \"FileDescription\", \"\"
      VALUE \"FileVersion\", \"${VERSION}\"
      VALUE \"InternalName\", \"\"
      VALUE \"LegalCopyright\", \"\"
      VALUE \"LegalTrademarks\", \"\"
      VALUE \"OriginalFilename\", \"\"
      VALUE \"ProductName\", \"Brusvol\"
      VALUE \"ProductVersion\", \"1.0.0.0\"
      VALUE \"Comments\", L\"${produced}${DOMAIN}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x419, 1251
  END
END
")
string(FIND "${decompiled}" "1 VERSIONINFO" start)
if(start EQUAL -1)
    message(FATAL_ERROR "No version record:\n${decompiled}")
endif()
string(SUBSTRING "${decompiled}" ${start} -1 record)
if(NOT record STREQUAL expected)
    message(FATAL_ERROR "The version record is\n${record}\nbut should be\n${expected}")
endif()
