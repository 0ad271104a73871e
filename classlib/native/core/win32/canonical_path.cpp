#include "core/canonical_path.h"

#include <cerrno>
#include <cstring>

#include "core/win32/wide_path.h"

namespace {

// The long name of the longest part of the path that exists, with the rest as it was given: the spelling of each
// name as the directory holds it, whatever case or short name the caller used.
std::wstring spelledAsStored(const std::wstring& full) {
    for (size_t end = full.size(); end != std::wstring::npos && end > 0; end = full.rfind(L'\\', end - 1)) {
        const std::wstring head = full.substr(0, end);
        const DWORD length = GetLongPathNameW(head.c_str(), nullptr, 0);
        if (length == 0) continue;
        std::wstring stored(length, L'\0');
        const DWORD written = GetLongPathNameW(head.c_str(), stored.data(), length);
        if (written == 0 || written >= length) continue;  // changed since: gone, or renamed to a longer name
        stored.resize(written);
        return stored + full.substr(end);
    }
    return full;
}

}  // namespace

// Makes a path absolute and takes out ".", ".." and the separators that repeat, and writes each name as the file
// system spells it; a drive letter is upper case.
int JNICALL Canonicalize(const char* path, char* out, int size) {
    const std::wstring given = widePath(path);
    const DWORD length = given.empty() ? 0 : GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        errno = EINVAL;
        return -1;
    }
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(given.c_str(), length, full.data(), nullptr));
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    std::wstring canonical = spelledAsStored(full);
    if (canonical.size() >= 2 && canonical[1] == L':') canonical[0] = towupper(canonical[0]);
    const std::string text = utf8Path(canonical);
    if (text.empty() || size <= static_cast<int>(text.size())) {
        errno = ENAMETOOLONG;
        return -1;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}
