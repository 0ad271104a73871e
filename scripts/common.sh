# Shared by the scripts beside it, which source it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# release, debug, ubsan or windows: see CMakePresets.json. A first argument --windows chooses the Windows form.
preset=${HEIRLOOM_PRESET:-release}
if [ "${1:-}" = --windows ]; then
    preset=windows
    shift
fi
build_dir=$root/build
[ "$preset" = release ] || build_dir=$root/build/$preset
export HEIRLOOM_BUILD=$build_dir

build_packages=(g++ g++-multilib cmake ninja-build libxbyak-dev zlib1g-dev lib32z1-dev python3)
test_packages=(binutils googletest clang libclang-rt-dev)
# The cross-compiler, its zlib, and Wine to run what it makes.
windows_packages=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix libz-mingw-w64-dev wine wine32:i386)

# Installs those of the named Debian packages that are missing.
require_packages() {
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        [ -f "$build_dir/build.ninja" ] || echo "This needs your distribution's equivalents of: $*" >&2
        return
    fi
    local package missing=() as_root=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    quietly "${as_root[@]}" apt-get update
    quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Runs a command and shows its output only if it fails.
quietly() {
    local output
    output=$("$@" 2>&1 </dev/null) || {
        printf '%s\n' "$output" >&2
        return 1
    }
}

# The emulator is for a kernel that runs no 32-bit programs: see cmake/Emulation.cmake.
require_build_packages() {
    if [ "$preset" = windows ] && command -v dpkg >/dev/null && ! dpkg --print-foreign-architectures | grep -qx i386; then
        [ "$(id -u)" = 0 ] && dpkg --add-architecture i386 || sudo dpkg --add-architecture i386
    fi
    require_packages "${build_packages[@]}" "$@"
    [ "$preset" != windows ] || require_packages "${windows_packages[@]}"
    /lib/ld-linux.so.2 --version >/dev/null 2>&1 || require_packages qemu-user
}

# The Windows form is built with the compiler of the Linux form's home.
build_home() {
    require_build_packages
    [ "$preset" != windows ] || HEIRLOOM_PRESET=release "$root/scripts/build"
    if [ ! -f "$build_dir/build.ninja" ]; then
        echo "Building Heirloom VM; the first time takes a few minutes" >&2
        quietly cmake -S "$root" --preset "$preset" -DHEIRLOOM_TESTS=OFF
    fi
    quietly cmake --build "$build_dir"
}

# Arguments are further targets.
build_home_and_tests() {
    require_build_packages "${test_packages[@]}"
    [ "$preset" != windows ] || HEIRLOOM_PRESET=release "$root/scripts/build"
    quietly cmake -S "$root" --preset "$preset" -DHEIRLOOM_TESTS=ON
    quietly cmake --build "$build_dir" --target all "$@"
}

# Runs a Python driver with tests/support on its path.
run_driver() {
    local python=/usr/bin/python3
    [ -x "$python" ] || python=python3
    PYTHONPATH=$root/tests/support PYTHONDONTWRITEBYTECODE=1 exec "$python" "$@"
}
