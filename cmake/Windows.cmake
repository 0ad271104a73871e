# The Windows form: the same sources cross-built for 32-bit Windows, with the posix-thread variant of the compiler,
# whose C++ runtime has std::thread. Programs of the build that must run on the build machine itself, such as the Java
# compiler that makes core.jar, come from the Linux form's home (HEIRLOOM_BUILD_HOME).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(target_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER ${target_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${target_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${target_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
