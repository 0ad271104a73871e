"""Packs a directory into an archive: make_archive.py DIRECTORY ARCHIVE

Entries are stored, not compressed, since every start of the machine reads a hundred of them. The same files give the
same bytes.
"""

import sys
import zipfile
from pathlib import Path

directory, archive = map(Path, sys.argv[1:])
unfinished = archive.with_suffix(".partial")
with zipfile.ZipFile(unfinished, "w") as out:
    for file in sorted(directory.rglob("*")):
        if file.is_file():
            out.writestr(zipfile.ZipInfo(file.relative_to(directory).as_posix()), file.read_bytes())
unfinished.replace(archive)
