"""Rules of the machine's sources that the compiler cannot check: where the operating system, the environment and the
parsed options may be reached. Each rule is a pattern, the files that may hold it, and a message."""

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

    def test_the_rules_see_what_they_look_for(self):
        # A check that looks at no files, or matches nothing it should, passes without saying anything.
        self.assertGreater(len(sources()), 300)
        self.assertTrue(system_header("#include <unistd.h>") and system_header("#include <sys/mman.h>"))
        self.assertFalse(system_header("#include <cstdio>") or system_header('#include "platform/host.h"'))


if __name__ == "__main__":
    harness.main()
