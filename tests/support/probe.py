"""A Java home whose machine is the build described in tests/probe/probe.cpp."""

import os
import shutil
import unittest
from pathlib import Path

import harness


# The probe replaces the machine's own routines by linking over them, which a Windows DLL does not allow.
NEEDED = unittest.skipIf(harness.WINDOWS, "the probe is built for Linux alone")


def make_home(directory):
    """Answers the home's launcher. It and the machine are real copies, since both find the home by their own place."""

    def place(original, copy):
        if Path(original).name == "libjvm.so":
            shutil.copy(harness.BUILD / "tests" / "probe" / "libjvm.so", copy)
        elif Path(original).stem == "java":
            shutil.copy(original, copy)
        else:
            os.symlink(original, copy)

    shutil.copytree(harness.HOME, directory, copy_function=place)
    return directory / "bin" / "java"
