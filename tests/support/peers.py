"""The programs that the benchmarks compare the machine with.

Where the machine runs under an emulator, a fair peer must too. Debian's 32-bit packages of it are then unpacked into
the build directory, without being installed.
"""

import subprocess

import harness

PLACE = harness.BUILD / "peers"
FILES = PLACE / "files"

# The program's name in a package, and the packages that it needs besides the C library.
PEERS = {
    "lua5.4": ("lua5.4", ["lua5.4", "libreadline8", "libtinfo6"]),
    "luajit": ("luajit", ["luajit", "libluajit-5.1-2", "libgcc-s1"]),
    "python3": ("python3.11", ["python3.11-minimal", "libpython3.11-minimal", "libexpat1", "zlib1g"]),
}


def apt(*arguments):
    """Runs apt-get for 32-bit packages on lists of its own, so that the system's stay as they are."""
    (PLACE / "lists" / "partial").mkdir(parents=True, exist_ok=True)
    settings = ["APT::Architecture=i386", "APT::Architectures=i386", f"Dir::State::Lists={PLACE}/lists",
                "Dir::State::status=/dev/null", f"Dir::Cache={PLACE}/cache", "APT::Sandbox::User=root"]
    subprocess.run(["apt-get", "-qq", *(f"-o{setting}" for setting in settings), *arguments], cwd=PLACE, check=True)


def unpack(packages):
    apt("update")
    apt("download", *packages)
    for archive in PLACE.glob("*.deb"):
        subprocess.run(["dpkg-deb", "--extract", archive, FILES], check=True)
        archive.unlink()


def command(name):
    """The start of a command that runs Debian's own binary of a peer, and never a version manager's wrapper."""
    if not harness.EMULATOR or harness.WINDOWS:  # Wine runs no Linux program, so the Windows form meets native peers
        return [f"/usr/bin/{name}"]
    program, packages = PEERS[name]
    path = FILES / "usr" / "bin" / program
    if not path.exists():
        unpack(packages)
    libraries = f"{FILES}/lib/i386-linux-gnu:{FILES}/usr/lib/i386-linux-gnu"
    # An installed Python has its modules compiled; this one must be allowed to keep what it compiles.
    variables = ["-E", f"LD_LIBRARY_PATH={libraries}", "-U", "PYTHONDONTWRITEBYTECODE"]
    return ["sh", "-c", 'exec "$@"', name, *harness.EMULATOR, *variables, path]  # through a shell, like the launcher
