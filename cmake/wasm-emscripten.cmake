# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for WebAssembly with Debian's emscripten (package emscripten) on its own toolchain file;
# the test programs are single .js files run by Node.
set(BRUSVOL_EMSCRIPTEN_ROOT /usr/share/emscripten
    CACHE PATH "Emscripten's folder, which holds cmake/Modules/Platform/Emscripten.cmake")

# emcc runs its JavaScript tools (acorn) from Debian's node modules, which a Node not built by
# Debian does not search.
if(NOT DEFINED ENV{NODE_PATH} OR "$ENV{NODE_PATH}" STREQUAL "")
    set(ENV{NODE_PATH} /usr/share/nodejs)
elseif(NOT ":$ENV{NODE_PATH}:" MATCHES ":/usr/share/nodejs:")
    set(ENV{NODE_PATH} "$ENV{NODE_PATH}:/usr/share/nodejs")
endif()

# The libraries emscripten builds for a program (libc++ with exceptions, ...) go into its cache.
# Debian 12 ships them prebuilt there, read-only and frozen, and only that one can serve; any
# other cache would be built into, never into a folder of the system: one under the build tree.
# Set once, by the first configuration; compile checks configure again and find it set.
if(NOT DEFINED ENV{EM_CACHE})
    execute_process(COMMAND em-config FROZEN_CACHE OUTPUT_VARIABLE brusvol_frozen
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT brusvol_frozen STREQUAL "True")
        set(ENV{EM_CACHE} ${CMAKE_BINARY_DIR}/emscripten-cache)
    endif()
endif()
set(BRUSVOL_EM_ENV NODE_PATH=$ENV{NODE_PATH})
if(DEFINED ENV{EM_CACHE})
    list(APPEND BRUSVOL_EM_ENV EM_CACHE=$ENV{EM_CACHE})
endif()
# The build runs emcc with the same settings, however it is started (cmake --build, ninja).
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${BRUSVOL_EM_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${BRUSVOL_EM_ENV})

include(${BRUSVOL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# C++ exceptions thrown and caught (emscripten turns catching off by default); each program one
# .js file with its WebAssembly inside, which Node loads without fetch (emscripten 3.1.6 fetches a
# separate .wasm by its path, which Node 18 and later refuse as a URL); memory that grows.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -sDISABLE_EXCEPTION_CATCHING=0")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1")
