# Compiler settings and the places that every part of the build shares.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON) # the home may be moved

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE}")
endif()

# Debian's own interpreter comes first: a version manager's wrapper is slow to start.
find_program(PYTHON3 python3 HINTS /usr/bin REQUIRED)

add_compile_options(-msse2 -mfpmath=sse -fno-strict-aliasing -Wall -Wextra -Werror -Wno-missing-field-initializers)
add_compile_definitions(_FILE_OFFSET_BITS=64)
if(WIN32)
    # A DLL exports what is marked for export, and visibility means nothing to it. Every program and library carries
    # its C and C++ runtime, so that a home needs no other DLL than the system's.
    add_compile_options(-Wno-attributes -include "${PROJECT_SOURCE_DIR}/cmake/windows/c_library.h")
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0602)
    add_link_options(-static -Wl,--large-address-aware)
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
    set(CMAKE_SHARED_MODULE_PREFIX "")
else()
    add_link_options(-Wl,-z,noexecstack -Wl,-z,text -Wl,--as-needed)
endif()

# Sources are found by their place. On Windows a file in a win32/ folder stands in for its namesake in the folder
# above, and linux/ folders are left out; elsewhere the win32/ folders are.
function(select_platform_sources variable base)
    set(selected "")
    foreach(source IN LISTS ${variable})
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${base}" OUTPUT_VARIABLE path)
        cmake_path(GET path PARENT_PATH folder)
        cmake_path(GET path FILENAME name)
        cmake_path(GET folder FILENAME folder_name)
        if(folder_name STREQUAL "win32")
            if(WIN32)
                list(APPEND selected "${source}")
            endif()
        elseif(folder_name STREQUAL "linux")
            if(NOT WIN32)
                list(APPEND selected "${source}")
            endif()
        elseif(NOT (WIN32 AND EXISTS "${folder}/win32/${name}"))
            list(APPEND selected "${source}")
        endif()
    endforeach()
    set(${variable} ${selected} PARENT_SCOPE)
endfunction()

set(HEIRLOOM_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them")
if(HEIRLOOM_SANITIZE)
    add_compile_options(-fsanitize=${HEIRLOOM_SANITIZE} -fno-sanitize=vptr -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${HEIRLOOM_SANITIZE})
endif()

set(HEIRLOOM_HOME "${PROJECT_BINARY_DIR}/home")
file(MAKE_DIRECTORY "${HEIRLOOM_HOME}/bin" "${HEIRLOOM_HOME}/include" "${HEIRLOOM_HOME}/lib/ext"
     "${HEIRLOOM_HOME}/lib/endorsed")

# jni.h and jvm.h: all that the launcher, the class library and other people's code see.
add_library(public_headers INTERFACE)
target_include_directories(public_headers INTERFACE "${PROJECT_SOURCE_DIR}/include")

# The class-file format: the one list of opcodes, constant-pool tags and access flags, which the machine and the
# compiler both build from.
add_library(class_file_format INTERFACE)
target_include_directories(class_file_format INTERFACE "${PROJECT_SOURCE_DIR}/classfile")

# The tables through which the machine and the host layers call each other.
add_library(host_headers INTERFACE)
target_include_directories(host_headers INTERFACE "${PROJECT_SOURCE_DIR}/host/include")

# Puts a program or library into the home's bin directory. It carries the little that it uses of the C++ runtime,
# since loading that runtime would cost more than the rest of a start-up, and could clash with an embedder's.
function(install_in_home target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HEIRLOOM_HOME}/bin"
                                               LIBRARY_OUTPUT_DIRECTORY "${HEIRLOOM_HOME}/bin")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL -Wl,--gc-sections)
endfunction()

# What a library exports. On Linux a version script keeps the C++ names in; a DLL exports what its sources mark, and
# each stdcall export is given the decorated name `_Name@N` beside the `Name@N` that the linker makes of it. PARTS are
# the object libraries that the target is made of; PLAIN the stdcall exports that callers find by their plain names.
function(export_c_names target map)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PARTS;PLAIN")
    if(WIN32)
        set(definitions "${CMAKE_CURRENT_BINARY_DIR}/${target}_exports.def")
        set(objects "$<TARGET_OBJECTS:${target}>")
        foreach(part IN LISTS arg_PARTS)
            list(APPEND objects "$<TARGET_OBJECTS:${part}>")
        endforeach()
        add_custom_command(TARGET ${target} PRE_LINK
            COMMAND "${PYTHON3}" "${PROJECT_SOURCE_DIR}/cmake/decorated_exports.py" "${CMAKE_OBJDUMP}" "${definitions}"
                    "--plain=$<JOIN:${arg_PLAIN},,>" ${objects}
            COMMAND_EXPAND_LISTS VERBATIM)
        target_link_options(${target} PRIVATE "${definitions}")
    else()
        target_link_options(${target} PRIVATE "-Wl,--version-script=${map}")
        set_target_properties(${target} PROPERTIES LINK_DEPENDS "${map}")
    endif()
endfunction()
