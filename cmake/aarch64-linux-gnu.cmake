# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiles for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The
# test programs run under qemu's user-mode emulator, found here unless an emulator is given.
# BRUSVOL_AARCH64_ROOT names another folder to look in for the arm64 C libraries than this machine's
# root (a test's fake one; empty, the default, is /).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(BRUSVOL_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${BRUSVOL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BRUSVOL_CROSS_TRIPLET}-g++)

# The target's libraries: the cross compiler's own, and Debian's arm64 packages where multiarch
# installs them (/usr/lib/aarch64-linux-gnu, found through the usual prefix /usr).
set(CMAKE_LIBRARY_ARCHITECTURE ${BRUSVOL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${BRUSVOL_CROSS_TRIPLET} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(BRUSVOL_QEMU_AARCH64 qemu-aarch64)
    if(BRUSVOL_QEMU_AARCH64)
        # The dynamic loader and the C library must come from one package. Where Debian's arm64
        # C library is installed (multiarch, with the arm64 Qt), the loader finds it through the
        # system's library cache, so qemu takes that one's loader too; mixed with the cross
        # compiler's, a program's first thread never starts. Elsewhere qemu takes the cross
        # compiler's (named in the environment: the window tests' runner, cmake -P, would take
        # qemu's -L as its own).
        # libc6:arm64 installs its loader in /lib; the cross compiler's is always in its own folder.
        if(EXISTS ${BRUSVOL_AARCH64_ROOT}/lib/ld-linux-aarch64.so.1)
            set(CMAKE_CROSSCOMPILING_EMULATOR ${BRUSVOL_QEMU_AARCH64})
        else()
            set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
                QEMU_LD_PREFIX=${BRUSVOL_AARCH64_ROOT}/usr/${BRUSVOL_CROSS_TRIPLET}
                ${BRUSVOL_QEMU_AARCH64})
        endif()
    endif()
endif()
