// The encodings in which source files may be written, as -encoding names them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace javac {

// The text in UTF-8, which the scanner reads; nothing if the name is no encoding known here. A byte that the
// encoding does not map, or a malformed UTF-16 unit, becomes U+FFFD.
std::optional<std::string> toUtf8(std::string_view bytes, std::string_view encoding);

}  // namespace javac
