"""Builds class files, legal or not, from a few calls and some assembler text. Nothing is checked.

    t = ClassFile("T")
    t.field("count", "I", STATIC, value=3)
    t.main('''
        start: getstatic T.count I, ifeq done
               ldc "text", invokestatic p/Other.show (Ljava/lang/String;)V
        done:  return
        fault: athrow''', handlers=[("start", "done", "fault", "java/lang/Error")])
    t.save(directory)

Instructions are parted by commas or line ends, and may have a `label:` in front. Their operands are written so:

    iload 3, iinc 3 -1, wide iload 3        an index or increment that needs `wide` gets it by itself
    ldc 5, ldc 1.5, ldc "text"              an int, a float, a string; for ldc2_w a long or a double
    new p/C, anewarray [I, multianewarray [[I 2, newarray int
    getfield p/C.name I, invokeinterface p/I.run ()V        the last may be followed by its count and its zero
    goto label, goto -3                     a number is an offset here, and a position in `handlers`
    tableswitch LOW default first second ...
    lookupswitch default KEY=label ...
    new #7                                  a raw constant-pool index, wherever an entry is named
    invokeignored_quick 2 1                 any other opcode takes its operands as bytes
    .bytes 0xca 0, .line 12                 raw code, and an entry of the line-number table
"""

import re
import struct
from pathlib import Path

# The opcodes, constant-pool tags, element types and access flags come from the one header of the class-file format,
# and the machine's own forms of instructions from its list of opcodes, which follows on in numeric order.
_ROOT = Path(__file__).resolve().parents[2]
_FORMAT = (_ROOT / "classfile/class_file_format.h").read_text()
_OPCODE_LIST = _FORMAT + (_ROOT / "vm/include/engine/opcodes.h").read_text()
OPCODES = {name: value for value, name in enumerate(re.findall(r"\b(?:OP|KEYWORD)\((\w+), ", _OPCODE_LIST))}


def _enumeration(name):
    body = re.search(r"enum class %s : uint8_t \{(.*?)\};" % name, _FORMAT, re.S).group(1)
    return {re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", member).upper(): int(value)
            for member, value in re.findall(r"(\w+) = (\d+),", body)}


_FLAGS = {re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name).upper(): int(value, 16)
          for name, value in re.findall(r"constexpr uint16_t kAcc(\w+) = (0x[0-9A-Fa-f]+);", _FORMAT)}
PUBLIC, PRIVATE, PROTECTED, STATIC, FINAL, SUPER, VOLATILE, TRANSIENT, NATIVE, INTERFACE, ABSTRACT, STRICT = (
    _FLAGS[name] for name in
    "PUBLIC PRIVATE PROTECTED STATIC FINAL SUPER VOLATILE TRANSIENT NATIVE INTERFACE ABSTRACT STRICT".split())
SYNCHRONIZED = _FLAGS["SYNCHRONIZED"]

_TAGS = _enumeration("ConstantTag")
UTF8, INTEGER, FLOAT, LONG, DOUBLE, CLASS, STRING = (
    _TAGS[name] for name in "UTF8 INTEGER FLOAT LONG DOUBLE CLASS STRING".split())
FIELDREF, METHODREF, INTERFACE_METHODREF, NAME_AND_TYPE = (
    _TAGS[name] for name in "FIELDREF METHODREF INTERFACE_METHODREF NAME_AND_TYPE".split())

ARRAY_TYPES = {name.lower(): value for name, value in _enumeration("NewArrayType").items()}


def u1(*values):
    return bytes(value & 0xFF for value in values)


def u2(*values):
    return b"".join(struct.pack(">H", value & 0xFFFF) for value in values)


def u4(*values):
    return b"".join(struct.pack(">I", value & 0xFFFFFFFF) for value in values)


def counted(items):
    return u2(len(items)) + b"".join(items)


def modified_utf8(text):
    units = (unit for (unit,) in struct.iter_unpack(">H", text.encode("utf-16-be", "surrogatepass")))
    return b"".join(chr(unit).encode("utf-8", "surrogatepass") if unit else b"\xc0\x80" for unit in units)


def parameter_types(descriptor):
    return re.findall(r"\[*(?:L[^;]*;|[^()])", descriptor.partition(")")[0])


def argument_words(descriptor):
    return sum(2 if parameter in "JD" else 1 for parameter in parameter_types(descriptor))


class Pool:
    """The constant pool. Each method answers an index, and takes an int as an index that is already known."""

    def __init__(self):
        self.entries = []
        self.count = 1
        self._indexes = {}

    def add(self, tag, body):
        """Appends an entry as it stands, even if there is an equal one."""
        index = self.count
        self.entries.append(u1(tag) + body)
        self.count += 2 if tag in (LONG, DOUBLE) else 1
        return index

    def _shared(self, tag, body):
        if (tag, body) not in self._indexes:
            self._indexes[tag, body] = self.add(tag, body)
        return self._indexes[tag, body]

    def utf8(self, text):
        """Bytes are taken as they are."""
        if isinstance(text, int):
            return text
        encoded = text if isinstance(text, bytes) else modified_utf8(text)
        return self._shared(UTF8, u2(len(encoded)) + encoded)

    def cls(self, name):
        """None is index 0."""
        if name is None or isinstance(name, int):
            return name or 0
        return self._shared(CLASS, u2(self.utf8(name)))

    def member(self, tag, owner, name, descriptor):
        owner_index = self.cls(owner)
        name_and_type = self._shared(NAME_AND_TYPE, u2(self.utf8(name), self.utf8(descriptor)))
        return self._shared(tag, u2(owner_index, name_and_type))

    def constant(self, value, two_words=False):
        """The entry for a string or a number."""
        if isinstance(value, (str, bytes)):
            return self._shared(STRING, u2(self.utf8(value)))
        if isinstance(value, float):
            return self._shared(DOUBLE if two_words else FLOAT, struct.pack(">d" if two_words else ">f", value))
        return self._shared(LONG, u4(value >> 32, value)) if two_words else self._shared(INTEGER, u4(value))


class Assembler:
    """Turns text into `code`, `labels` and `lines`."""

    def __init__(self, pool, text):
        self.pool = pool
        self.labels = {}
        instructions = self._split(text)
        # No instruction's length depends on a label, so a first pass finds them all.
        for self._labels_known in False, True:
            self.code, self.lines = bytearray(), []
            for words in instructions:
                self._assemble(*words)

    @staticmethod
    def _split(text):
        instructions = [[]]
        for word in re.findall(r'"[^"]*"|[,\n]|[^\s,]+', text):
            if word not in (",", "\n"):
                instructions[-1].append(word)
            if word in (",", "\n") or word.endswith(":"):
                instructions.append([])
        return [words for words in instructions if words]

    def position(self, label):
        return label if isinstance(label, int) else self.labels[label]

    def _assemble(self, name, *operands):
        if name.endswith(":"):
            self.labels[name[:-1]] = len(self.code)
        elif name == ".line":
            self.lines.append(u2(len(self.code), int(operands[0])))
        elif name == ".bytes":
            self.code += u1(*self._numbers(operands))
        elif name == "wide":
            self.code += u1(OPCODES[name], OPCODES[operands[0]]) + u2(*self._numbers(operands[1:]))
        elif self._needs_wide(name, operands):
            self._assemble("wide", name, *operands)
        elif name == "ldc" and self._entry(name, operands) > 255:
            self._assemble("ldc_w", *operands)
        else:
            self.code += u1(OPCODES[name]) + self._operands(name, operands)

    def _needs_wide(self, name, operands):
        if not re.fullmatch(r"[ilfda](load|store)|ret|iinc", name):
            return False
        index, *increment = self._numbers(operands)
        return index > 255 or any(not -128 <= value <= 127 for value in increment)

    def _operands(self, name, operands):
        if re.fullmatch(r"if\w*|goto|jsr", name):
            return u2(self._offset(operands[0]))
        if name in ("goto_w", "jsr_w"):
            return u4(self._offset(operands[0]))
        if "switch" in name:
            return bytes(3 - len(self.code) % 4) + u4(*self._switch_table(name, operands))
        if name == "sipush":
            return u2(*self._numbers(operands))
        if name == "newarray" and operands[0] in ARRAY_TYPES:
            return u1(ARRAY_TYPES[operands[0]])
        if name == "ldc":
            return u1(self._entry(name, operands))
        if name == "multianewarray":
            return u2(self._entry(name, operands)) + u1(int(operands[1]))
        if name == "invokeinterface":
            given = self._numbers(operands[1 if operands[0].startswith("#") else 2:])
            tail = [*(given or [argument_words(operands[1]) + 1]), 0][:2]
            return u2(self._entry(name, operands)) + u1(*tail)
        if re.fullmatch(r"ldc2?_w|(get|put|invoke)[a-z]+|new|anewarray|checkcast|instanceof", name):
            return u2(self._entry(name, operands))
        return u1(*self._numbers(operands))

    def _entry(self, name, operands):
        text = operands[0]
        if text.startswith("#"):
            return int(text[1:], 0)
        if name.startswith("ldc"):
            is_integer = re.fullmatch(r"-?(\d+|0x[0-9a-fA-F]+)", text)
            value = text[1:-1] if text.startswith('"') else int(text, 0) if is_integer else float(text)
            return self.pool.constant(value, name == "ldc2_w")
        if name.startswith(("get", "put", "invoke")):
            tag = INTERFACE_METHODREF if name == "invokeinterface" else METHODREF if name[0] == "i" else FIELDREF
            return self.pool.member(tag, *text.rsplit(".", 1), operands[1])
        return self.pool.cls(text)

    def _switch_table(self, name, operands):
        if name.startswith("table"):
            low, (default, *targets) = int(operands[0], 0), map(self._offset, operands[1:])
            return [default, low, low + len(targets) - 1, *targets]
        pairs = [pair.split("=") for pair in operands[1:]]
        words = [word for key, target in pairs for word in (int(key, 0), self._offset(target))]
        return [self._offset(operands[0]), len(pairs), *words]

    def _offset(self, target):
        if re.fullmatch(r"[-+]?\d+", target):
            return int(target)
        return self.labels[target] - len(self.code) if self._labels_known else 0

    @staticmethod
    def _numbers(operands):
        return [int(operand, 0) for operand in operands]


class ClassFile:
    """`fields`, `methods` and `attributes` are lists of bytes, which a test may also fill or damage itself."""

    def __init__(self, name, superclass="java/lang/Object", access=PUBLIC | SUPER, interfaces=(), version=(48, 0)):
        self.name, self.access, self.version = name, access, version
        self.pool = Pool()
        self.this_index, self.super_index = self.pool.cls(name), self.pool.cls(superclass)
        self.superclass = superclass
        self.interfaces = [self.pool.cls(interface) for interface in interfaces]
        self.fields, self.methods, self.attributes = [], [], []

    def attribute(self, name, body):
        """The bytes of an attribute, for one of the lists."""
        return u2(self.pool.utf8(name)) + u4(len(body)) + body

    def source_file(self, name):
        self.attributes.append(self.attribute("SourceFile", u2(self.pool.utf8(name))))
        return self

    def field(self, name, descriptor, access=PUBLIC, value=None, attributes=()):
        if value is not None:
            constant = self.pool.constant(value, descriptor in ("J", "D"))
            attributes = [self.attribute("ConstantValue", u2(constant)), *attributes]
        self.fields.append(self._member(access, name, descriptor, attributes))
        return self

    def method(self, name, descriptor, code=None, access=PUBLIC | STATIC, attributes=(), **code_settings):
        """Without code there is no Code attribute. The other settings are those of `code_attribute`."""
        if code is not None:
            code_settings.setdefault("max_locals", argument_words(descriptor) + 10)
            attributes = [self.code_attribute(code, **code_settings), *attributes]
        self.methods.append(self._member(access, name, descriptor, attributes))
        return self

    def main(self, code, **settings):
        return self.method("main", "([Ljava/lang/String;)V", code, **settings)

    def constructor(self):
        """A public one without parameters."""
        return self.method("<init>", "()V", f"aload_0, invokespecial {self.superclass}.<init> ()V, return", PUBLIC)

    def code_attribute(self, code, max_stack=10, max_locals=10, handlers=(), code_attributes=()):
        """A handler is (start, end, handler, class name or None)."""
        made = Assembler(self.pool, code)
        table = [u2(*map(made.position, places), self.pool.cls(caught)) for *places, caught in handlers]
        if made.lines:
            code_attributes = [self.attribute("LineNumberTable", counted(made.lines)), *code_attributes]
        body = u2(max_stack, max_locals) + u4(len(made.code)) + made.code + counted(table) + counted(code_attributes)
        return self.attribute("Code", body)

    def _member(self, access, name, descriptor, attributes):
        return u2(access, self.pool.utf8(name), self.pool.utf8(descriptor)) + counted(attributes)

    def __bytes__(self):
        major, minor = self.version
        return (u4(0xCAFEBABE) + u2(minor, major, self.pool.count) + b"".join(self.pool.entries)
                + u2(self.access, self.this_index, self.super_index, len(self.interfaces), *self.interfaces)
                + counted(self.fields) + counted(self.methods) + counted(self.attributes))

    def save(self, directory):
        """Writes the file to its place under a class-path directory."""
        path = Path(directory, self.name + ".class")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(bytes(self))
        return path
