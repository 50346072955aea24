# SPDX-License-Identifier: GPL-3.0-or-later
# Which C library the arm64 toolchain (cmake/aarch64-linux-gnu.cmake) gives qemu, whatever this
# machine has installed: fake roots stand for a machine with only the cross compiler's (whose loader
# is always there) and one with Debian's arm64 multiarch C library too (libc6:arm64, its loader in
# /lib). There qemu runs plainly; without it, with the cross compiler's folder as its prefix.
# Usage: cmake -D TOOLCHAIN=<aarch64-linux-gnu.cmake> -D WORK_DIR=<folder> -P check_arm64_toolchain.cmake
file(REMOVE_RECURSE ${WORK_DIR})

# A qemu of our own, found first and never run.
set(qemu ${WORK_DIR}/bin/qemu-aarch64)
file(WRITE ${qemu} "")
file(CHMOD ${qemu} PERMISSIONS OWNER_READ OWNER_EXECUTE)
set(CMAKE_PROGRAM_PATH ${WORK_DIR}/bin)

# The emulator the toolchain chooses with its C libraries looked for under root, in a scope of its
# own as a configure reads it.
function(emulator_under root out)
    set(BRUSVOL_AARCH64_ROOT ${root})
    include(${TOOLCHAIN})
    set(${out} "${CMAKE_CROSSCOMPILING_EMULATOR}" PARENT_SCOPE)
endfunction()

foreach(machine cross-only multiarch)
    set(root ${WORK_DIR}/${machine})
    file(WRITE ${root}/usr/aarch64-linux-gnu/lib/ld-linux-aarch64.so.1 "")
    if(machine STREQUAL multiarch)
        file(WRITE ${root}/lib/ld-linux-aarch64.so.1 "")
        set(expected ${qemu})
    else()
        set(expected ${CMAKE_COMMAND} -E env QEMU_LD_PREFIX=${root}/usr/aarch64-linux-gnu ${qemu})
    endif()
    emulator_under(${root} emulator)
    if(NOT emulator STREQUAL expected)
        message(FATAL_ERROR "${machine}: the emulator is '${emulator}', not '${expected}'")
    endif()
endforeach()
