"""Writes the module-definition file that gives each stdcall export of a DLL its decorated name.

The compiler marks an export in its object's .drectve section, and the linker exports a stdcall function `Name`
with N bytes of arguments as `Name@N`. Callers of the period look for `_Name@N`, so each such export gets that name
too, and those that the machine looks up by their plain names get those as well.
Usage: decorated_exports.py OBJDUMP OUTPUT --plain=NAME,NAME... OBJECT...
"""
import re
import subprocess
import sys


def directives(objdump, path):
    dump = subprocess.run([objdump, "-s", "-j", ".drectve", path], capture_output=True, text=True).stdout
    data = bytearray()
    for line in dump.splitlines():
        match = re.match(r"^ [0-9a-f]{4,} ((?:[0-9a-f]{2,8} ?){1,4})", line)
        if match:
            data += bytes.fromhex(match.group(1).replace(" ", ""))
    return data.decode("latin-1")


def main(objdump, output, plain, *objects):
    plain = set(filter(None, plain.removeprefix("--plain=").split(",")))
    names = set()
    for path in objects:
        for match in re.finditer(r'-export:"?([^",\s]+)"?', directives(objdump, path)):
            names.add(match.group(1))
    lines = ["EXPORTS"]
    for name in sorted(names):
        if re.fullmatch(r"\w+@\d+", name):
            lines.append(f"    _{name} = {name}")
            if name.split("@")[0] in plain:
                lines.append(f"    {name.split('@')[0]} = {name}")
    text = "\n".join(lines) + "\n"
    try:
        with open(output) as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(output, "w") as file:
        file.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
