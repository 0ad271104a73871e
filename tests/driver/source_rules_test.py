"""Rules of the machine's sources that the compiler cannot check: where the operating system, the environment and the
parsed options may be reached, and which component may use which. Each rule is a pattern, the files that may hold it,
and a message."""

import re
import unittest

import harness

VM = harness.ROOT / "vm"

# Headers that the machine may include anywhere: the C++ library's, the compiler's intrinsics, and the emitter's.
PORTABLE_HEADER = re.compile(r"[a-z_]+|xmmintrin\.h|xbyak/xbyak\.h")


def sources():
    return sorted(path for path in VM.rglob("*") if path.suffix in (".cpp", ".h", ".inc"))


def lines_matching(pattern, allowed):
    """Each `file:line: text` in vm/ that matches, outside the files for which `allowed` holds."""
    found = []
    for path in sources():
        if allowed(path):
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if pattern(line):
                found.append(f"{path.relative_to(harness.ROOT)}:{number}: {line.strip()}")
    return found


ARCHITECTURE = harness.ROOT / "docs" / "architecture.md"
PLANTED = harness.ROOT / "tests" / "driver" / "source_rules"

# The facade blocks of `jvm`, by the prefix that names them, and the components that own them.
FACADES = {"ci": "core", "dg": "diagnostics", "xe": "engine", "cl": "classes", "dc": "text", "st": "storage",
           "xm": "threads", "lk": "locks"}


class Uses:
    """The table of docs/architecture.md that says which component may use which, and the headers open to all."""

    def __init__(self, text):
        section = text.split("## Which component uses which", 1)[1].split("\n## ", 1)[0]
        prose, table = section.split("\n|", 1)
        names = re.findall(r"`([^`]+)`", prose)
        self.shared_folders = {name.rstrip("/") for name in names if re.fullmatch(r"[a-z]+/", name)}
        self.shared_headers = {name for name in names if name.endswith(".h")}
        self.allowed = {}
        for row in table.splitlines()[2:]:
            cells = row.strip().strip("|").split("|")
            if len(cells) < 3:
                break
            component = cells[0].strip().strip("`")
            self.allowed[component] = set(re.findall(r"`([a-z]+)`", cells[1] + cells[2]))

    def owner(self, path, root):
        parts = path.relative_to(root).parts
        if parts[0] == "include":
            parts = parts[1:]
        return parts[0] if len(parts) > 1 and parts[0] in self.allowed else None

    def used(self, line, public_headers):
        """The components that a line includes a public header of, or calls through the facade of."""
        included = re.match(r'\s*#\s*include\s*"(([a-z_]+)/[^"]+)"', line)
        if (included and included[2] in self.allowed and included[2] not in self.shared_folders
                and included[1] not in self.shared_headers
                and (public_headers / included[1]).is_file()):
            yield included[2]
        for prefix in re.findall(r"\bjvm\.([a-z]{2})\.", line):
            if prefix in FACADES:
                yield FACADES[prefix]

    def violations(self, root, public_headers=VM / "include"):
        """Each `file:line: text` under `root`, laid out as vm/ is, that uses a component its own may not."""
        found = []
        for path in sorted(path for path in root.rglob("*") if path.suffix in (".cpp", ".h", ".inc")):
            component = self.owner(path, root)
            if component is None:
                continue
            for number, line in enumerate(path.read_text().splitlines(), 1):
                for other in self.used(line, public_headers):
                    if other != component and other not in self.allowed[component]:
                        found.append(f"{path.relative_to(root)}:{number}: {component} uses {other}: {line.strip()}")
        return found


def system_header(line):
    included = re.match(r"\s*#\s*include\s*<([^>]+)>", line)
    return included is not None and not PORTABLE_HEADER.fullmatch(included[1])


class SourceRules(unittest.TestCase):
    def check_none(self, found, rule):
        self.assertEqual(found, [], f"{rule}:\n" + "\n".join(found))

    def test_only_platform_files_include_system_headers(self):
        self.check_none(lines_matching(system_header, lambda path: path.name.endswith("_md.cpp")),
                        "only the *_md.cpp files beside each component include the system's headers")

    def test_only_the_environment_table_reads_the_environment(self):
        self.check_none(lines_matching(lambda line: re.search(r"\bgetenv\s*\(", line),
                                       lambda path: path == VM / "core/environment.cpp"),
                        "the machine reads environment variables only through vm/include/core/environment.h")

    def test_only_option_parsing_writes_the_options(self):
        self.check_none(lines_matching(lambda line: "ciParsedOptions" in line,
                                       lambda path: path in (VM / "core/options.cpp", VM / "include/core/options.h")),
                        "components read the options through the const vmOptions; only option parsing writes them")

    def test_components_use_only_what_the_architecture_allows(self):
        uses = Uses(ARCHITECTURE.read_text())
        self.check_none(uses.violations(VM),
                        "a component includes or calls another that the table in docs/architecture.md does not allow")

    def test_a_use_that_the_table_does_not_name_is_found(self):
        # A planted text conversion that runs Java code and includes the interpreter: both are reported, and its
        # allowed allocation is not.
        uses = Uses(ARCHITECTURE.read_text())
        self.assertEqual(set(uses.allowed) | uses.shared_folders,
                         {path.name for path in (VM / "include").iterdir() if path.is_dir()})
        self.assertEqual(uses.shared_folders, {"support", "platform", "trace"})
        found = uses.violations(PLANTED)
        self.assertEqual(len(found), 2, "\n".join(found))
        self.assertIn('text uses engine: #include "engine/interpreter.h"', found[0])
        self.assertIn("text uses engine: jvm.xe.xeRunStaticMethod", found[1])

    def test_the_rules_see_what_they_look_for(self):
        # A check that looks at no files, or matches nothing it should, passes without saying anything.
        self.assertGreater(len(sources()), 300)
        self.assertTrue(system_header("#include <unistd.h>") and system_header("#include <sys/mman.h>"))
        self.assertFalse(system_header("#include <cstdio>") or system_header('#include "platform/host.h"'))


if __name__ == "__main__":
    harness.main()
