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
add_link_options(-Wl,-z,noexecstack -Wl,-z,text -Wl,--as-needed)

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
