"""A reader of portable heap dumps, for tests: it parses a dump to its end tag and answers the records."""

import struct
from dataclasses import dataclass, field

SIZES = [1, 2, 4, 8]  # of the size codes in tags and flag bytes


@dataclass
class Record:
    kind: str
    address: int
    references: list = field(default_factory=list)  # absolute addresses


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def unsigned(self, size):
        value = int.from_bytes(self.data[self.at:self.at + size], "big")
        if self.at + size > len(self.data):
            raise ValueError(f"the dump ends inside a field at {self.at}")
        self.at += size
        return value

    def signed(self, size):
        value = self.unsigned(size)
        return value - (1 << (8 * size)) if value >> (8 * size - 1) else value

    def text(self):
        length = self.unsigned(2)
        value = self.data[self.at:self.at + length].decode("latin-1")
        self.at += length
        return value


def parse(data):
    """The header's fields and the records, in order. Raises ValueError where the stream is malformed."""
    reader = Reader(data)
    header = {"magic": reader.text(), "version": reader.unsigned(4), "flags": reader.unsigned(4)}
    if header["magic"] != "portable heap dump" or reader.unsigned(1) != 1:
        raise ValueError("no portable heap dump header")
    while (tag := reader.unsigned(1)) != 2:
        if tag == 3:
            header["seeds"] = (reader.unsigned(4), reader.unsigned(4))
        elif tag == 4:
            header["full version"] = reader.text()
        else:
            raise ValueError(f"unknown header tag {tag}")
    if reader.unsigned(1) != 2:
        raise ValueError("no start of dump")

    records, previous = [], 0
    while (tag := reader.unsigned(1)) != 3:
        kind, gap, count, code, hashed = read_head(reader, tag)
        address = (previous + 4 * gap) & 0xFFFFFFFF
        record = Record(kind, address)
        read_body(reader, tag, hashed)
        record.references = [(address + 4 * reader.signed(SIZES[code])) & 0xFFFFFFFF for _ in range(count())]
        if tag == 8:
            reader.unsigned(4)  # the element count
        records.append(record)
        previous = address
    if reader.at != len(data):
        raise ValueError(f"{len(data) - reader.at} bytes follow the end tag")
    return header, records


def read_head(reader, tag):
    """The record's kind and gap, a function that reads its reference count, its reference-size code and whether it
    carries a hash. What lies between the gap and the references is read by read_body."""
    if tag & 0x80:
        gap = reader.signed(2 if tag & 0x04 else 1)
        return "object", gap, lambda: (tag >> 3) & 3, tag & 3, False
    if (tag & 0xC0) == 0x40:
        gap = reader.signed(2 if tag & 0x04 else 1)
        return "object", gap, lambda: (tag >> 3) & 7, tag & 3, False
    if (tag & 0xE0) == 0x20:
        size = SIZES[tag & 3]
        gap = reader.signed(size)
        reader.unsigned(size)  # the length
        return "primitive array", gap, lambda: 0, 0, False
    if tag == 7:
        flags = reader.unsigned(1)
        size = 4 if flags & 0x10 else 1
        gap = reader.signed(size)
        reader.unsigned(size)
        return "primitive array", gap, lambda: 0, 0, True
    if tag in (4, 6, 8):
        flags = reader.unsigned(1)
        gap = reader.signed(SIZES[flags >> 6])
        hashed = bool(flags & (0x08 if tag == 6 else 0x02))
        kind = {4: "object", 6: "class", 8: "object array"}[tag]
        return kind, gap, lambda: reader.unsigned(4), (flags >> 4) & 3, hashed
    raise ValueError(f"unknown record tag 0x{tag:02X} at {reader.at - 1}")


def read_body(reader, tag, hashed):
    if tag == 7:
        reader.unsigned(4)  # the hash
    elif tag == 4 or tag == 8:
        reader.unsigned(4)  # the class
        if hashed:
            reader.unsigned(4)
    elif tag == 6:
        reader.unsigned(4)  # the instance size
        if hashed:
            reader.unsigned(4)
        reader.unsigned(4)  # the superclass
        reader.text()
    elif (tag & 0xC0) == 0x40:
        reader.unsigned(4)  # the class, which the short form takes from its cache
