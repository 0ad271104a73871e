// The machine's texts, paths among them, are UTF-8 on every system, and reach Windows through its wide calls, which
// take any name: the calls of the system's code page lose what that page cannot hold.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

// A text that is no UTF-8 is taken in the system's code page, as the system may have given it out. Empty when it is
// neither.
std::wstring wideText(const char* text);

// A text of the system's, in UTF-8.
std::string utf8Text(std::wstring_view text);

#endif
