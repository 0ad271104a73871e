"""Runs many hand-built classes in one machine, each case in an untrusted loader of its own: see DefineEach.java."""

from pathlib import Path

import harness
from classfile import ClassFile, u2, u4

DRIVER = Path(__file__).with_name("DefineEach.java")


def encode_cases(cases):
    """A case is a class or a list of classes. A class is a ClassFile, a (name, bytes) pair, or the bytes of "A"."""

    def encode_class(item):
        name, data = item if isinstance(item, tuple) else (item.name if isinstance(item, ClassFile) else "A", item)
        name, data = name.replace("/", ".").encode(), bytes(data)
        return u2(len(name)) + name + u4(len(data)) + data

    lists = (case if isinstance(case, list) else [case] for case in cases)
    return b"".join(u4(len(classes)) + b"".join(map(encode_class, classes)) for classes in lists)


class ClassCasesTest(harness.VmTest):
    def check_cases(self, rows, *options):
        """Each row is a case and the line that it must print."""
        self.compile(DRIVER)
        self.write("cases", encode_cases(case for case, _ in rows))
        result = self.java(*options, "DefineEach", "cases")
        self.check(result, err="")
        lines = result.out.splitlines()
        self.assertEqual(len(lines), len(rows))
        wrong = [f"row {row}: expected {expected!r}, got {line!r}"
                 for row, ((_, expected), line) in enumerate(zip(rows, lines)) if line != expected]
        self.assertFalse(wrong, "\n" + "\n".join(wrong))
