# Some 64-bit kernels refuse to run 32-bit programs. There, and only there, ours run under QEMU's user-mode emulator:
# correctly, but many times slower.

# The Windows form runs under Wine.

set(HEIRLOOM_EMULATOR "")
if(WIN32)
    find_program(WINE wine REQUIRED)
    set(HEIRLOOM_EMULATOR "${WINE}")
    set(refused FALSE)
else()
    execute_process(COMMAND sh -c "/lib/ld-linux.so.2 --version" RESULT_VARIABLE refused OUTPUT_QUIET ERROR_QUIET)
endif()
if(refused)
    find_program(QEMU_I386 qemu-i386 REQUIRED)
    set(HEIRLOOM_EMULATOR "${QEMU_I386}")
    message(STATUS "This kernel runs no 32-bit programs; they will run under ${QEMU_I386}")
endif()

# For the test drivers and the benchmarks.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/emulator" CONTENT "${HEIRLOOM_EMULATOR}")

# Makes DIRECTORY/NAME start the 32-bit program `target` on any kernel. Where that takes the emulator, NAME is a script
# and the program itself is NAME.i386.
function(make_runnable target directory name)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY "${directory}")
    if(HEIRLOOM_EMULATOR AND NOT WIN32)
        set_target_properties(${target} PROPERTIES SUFFIX .i386)
        file(GENERATE OUTPUT "${directory}/${name}"
             CONTENT "#!/bin/sh\nexec '${HEIRLOOM_EMULATOR}' \"$(readlink -f \"$0\").i386\" \"$@\"\n"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endfunction()
