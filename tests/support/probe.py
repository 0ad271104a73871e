"""A Java home whose machine is the build described in tests/probe/probe.cpp."""

import os
import shutil

import harness


def make_home(directory):
    """Answers the home's launcher. That is a copy, since it finds the machine by its own place."""
    shutil.copytree(harness.HOME, directory, copy_function=os.symlink)
    machine, launcher = directory / "bin" / "heirloom" / "libjvm.so", directory / "bin" / "java"
    for copy, original in (machine, harness.BUILD / "tests" / "probe" / "libjvm.so"), (launcher, harness.JAVA):
        copy.unlink()
        shutil.copy(original, copy)
    return launcher
