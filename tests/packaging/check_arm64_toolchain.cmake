# SPDX-License-Identifier: GPL-3.0-or-later
# Which C library the arm64 toolchain (cmake/aarch64-linux-gnu.cmake) gives qemu, whatever this
# machine has installed: fake roots stand for a machine with only the cross compiler's (whose loader
# is always there) and one with Debian's arm64 multiarch C library too (libc6:arm64, its loader in
# /lib). There qemu runs plainly; without it, with the cross compiler's folder as its prefix.
# Then the check proves itself: run on toolchains that choose wrongly, it must fail, naming the
# machine each gets wrong.
# Usage: cmake -D TOOLCHAIN=<aarch64-linux-gnu.cmake> -D WORK_DIR=<folder> -P check_arm64_toolchain.cmake
# (WRONG=<machine> marks a run on a wrong toolchain, which checks nothing further.)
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

# Each list compared whole: a pattern would take the cross compiler's prefix for a plain qemu.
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

if(DEFINED WRONG)
    return()
endif()

# Toolchains that choose one way on every machine, each named after the machine it gets wrong.
set(wrong_multiarch [=[
find_program(BRUSVOL_QEMU_AARCH64 qemu-aarch64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
    QEMU_LD_PREFIX=${BRUSVOL_AARCH64_ROOT}/usr/aarch64-linux-gnu ${BRUSVOL_QEMU_AARCH64})
]=])
set(wrong_cross-only [=[
find_program(BRUSVOL_QEMU_AARCH64 qemu-aarch64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRUSVOL_QEMU_AARCH64})
]=])
foreach(machine multiarch cross-only)
    set(toolchain ${WORK_DIR}/wrong-${machine}.cmake)
    file(WRITE ${toolchain} "${wrong_${machine}}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -D TOOLCHAIN=${toolchain} -D WORK_DIR=${WORK_DIR}/wrong-${machine}
        -D WRONG=${machine} -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT failed OR NOT output MATCHES "${machine}: the emulator is")
        message(FATAL_ERROR "a toolchain that gets ${machine} wrong passed the check:\n${output}")
    endif()
endforeach()
