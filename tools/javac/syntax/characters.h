// The characters of a source file as the scanner reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/source_file.h"

namespace javac {

// A source file as the scanner sees it: UTF-16, with Unicode escapes already replaced.
struct SourceCharacters {
    std::u16string units;
    std::vector<uint32_t> offsets;  // where each unit begins in the file, and finally the file's size
};

// The file is UTF-8; a byte that does not fit is taken as ISO-8859-1. Throws CompileError for a malformed escape.
SourceCharacters decodeSource(const SourceFile& file);

inline bool isDigit(char16_t unit) { return unit >= '0' && unit <= '9'; }

// -1 for any other character.
int hexDigitValue(char16_t unit);

bool isIdentifierStart(char16_t unit);
inline bool isIdentifierPart(char16_t unit) { return isIdentifierStart(unit) || isDigit(unit); }

}  // namespace javac
