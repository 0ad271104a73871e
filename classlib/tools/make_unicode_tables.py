"""Writes the character tables that native/java/character.cpp includes: make_unicode_tables.py OUTPUT

They describe Unicode 3.2, the oldest version that Python carries and the nearest to Java 1.4's.
"""

import itertools
import sys
from pathlib import Path
from unicodedata import ucd_3_2_0 as ucd

# In the order of the constants in java.lang.Character; 17 is unused.
CATEGORIES = "Cn Lu Ll Lt Lm Lo Mn Me Mc Nd Nl No Zs Zl Zp Cc Cf - Co Cs Pd Ps Pe Pc Po Sm Sc Sk So Pi Pf".split()
DIRECTIONS = "L R AL EN ES ET AN CS NSM BN B S WS ON LRE LRO RLE RLO PDF".split()
UNDEFINED_DIRECTION = -1
NOT_A_NATURAL_NUMBER = -2
ASSIGNED = [chr(code) for code in range(0x10000) if ucd.category(chr(code)) != "Cn"]


def runs(value_of):
    """The first character and the value of each stretch of characters with the same value."""
    for value, codes in itertools.groupby(range(0x10000), lambda code: value_of(chr(code))):
        yield next(codes), value


def direction(char):
    name = ucd.bidirectional(char)
    return DIRECTIONS.index(name) if name else UNDEFINED_DIRECTION


def exists(text):
    return all(ucd.category(char) != "Cn" and ord(char) < 0x10000 for char in text)


def single_mappings(*conversions):
    """Each character with the first of its conversions that is one other character."""
    for char in ASSIGNED:
        results = [result for convert in conversions if len(result := convert(char)) == 1 and exists(result)]
        if results and results[0] != char:
            yield ord(char), ord(results[0])


def numeric_values():
    for char in ASSIGNED:
        value = ucd.numeric(char, None)
        name = ucd.name(char, "")
        if name.startswith("FULLWIDTH LATIN"):
            yield ord(char), int(name[-1], 36)
        elif value is not None and not ucd.category(char).startswith("L"):
            yield ord(char), int(value) if value.is_integer() and value >= 0 else NOT_A_NATURAL_NUMBER


def expansions():
    for char in ASSIGNED:
        if len(capitals := char.upper()) > 1 and exists(capitals):
            yield ord(char), "{" + ", ".join(str(ord(capital)) for capital in capitals) + "}"


TABLES = [
    ("Property", "kCategoryRuns", runs(lambda char: CATEGORIES.index(ucd.category(char)))),
    ("Property", "kDirectionRuns", runs(direction)),
    ("Property", "kMirroredRuns", runs(ucd.mirrored)),
    ("Property", "kLowerCase", single_mappings(lambda char: char.lower()[0])),
    ("Property", "kUpperCase", single_mappings(str.upper, str.title)),
    ("Property", "kTitleCase", single_mappings(str.title)),
    ("Property", "kNumericValues", numeric_values()),
    ("Expansion", "kUpperCaseExpansions", expansions()),
]

output = Path(sys.argv[1])
output.parent.mkdir(parents=True, exist_ok=True)
with output.open("w") as out:
    for row_type, name, rows in TABLES:
        print(f"constexpr {row_type} {name}[] = {{", file=out)
        for code, value in rows:
            print(f"    {{{code}, {value}}},", file=out)
        print("};", file=out)
