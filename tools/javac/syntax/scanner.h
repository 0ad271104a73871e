// The scanner.
#pragma once

#include <vector>

#include "compiler.h"
#include "support/source_file.h"
#include "syntax/token.h"

namespace javac {

// All the tokens of a file, of which the last is `End`. Throws CompileError.
std::vector<Token> scan(const SourceFile& file, SourceRelease release);

}  // namespace javac
