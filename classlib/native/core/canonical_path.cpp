/*
 * Tries realpath on the whole path, and if that fails walks it name by name from the root or the
 * working directory, so that a path whose end does not exist still gets an answer. The walk keeps
 * its progress in one buffer, which holds an absolute path after each step.
 */
#include "core/canonical_path.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using PathBuffer = char[PATH_MAX];

// Takes one step from a canonical directory, and resolves the result if it exists.
bool step(PathBuffer& path, std::string_view name) {
    if (name.empty() || name == ".") return true;
    if (name == "..") {
        char* slash = strrchr(path, '/');
        // The parent of "/a/b" is "/a", but that of "/a" keeps its slash and is "/".
        slash[slash == path ? 1 : 0] = '\0';
        return true;
    }
    size_t length = strlen(path);
    if (length + 1 + name.size() >= sizeof path) {
        errno = ENAMETOOLONG;
        return false;
    }
    // The root already ends in a slash.
    if (length > 1) path[length++] = '/';
    path[length + name.copy(path + length, name.size())] = '\0';

    PathBuffer resolved;
    if (realpath(path, resolved)) {
        strcpy(path, resolved);
        return true;
    }
    // A name that is missing or out of reach stays as written; any other error, such as a loop of
    // links, ends the walk.
    return errno == ENOENT || errno == ENOTDIR || errno == EACCES;
}

bool resolveStepByStep(std::string_view rest, PathBuffer& resolved) {
    strcpy(resolved, "/");
    if (!rest.starts_with('/') && !getcwd(resolved, sizeof resolved)) return false;
    for (size_t slash; (slash = rest.find('/')) != rest.npos; rest.remove_prefix(slash + 1)) {
        if (!step(resolved, {rest.data(), slash})) return false;
    }
    return step(resolved, rest);
}

}  // namespace

int JNICALL Canonicalize(const char* path, char* out, int size) {
    PathBuffer resolved;
    if (!realpath(path, resolved) && !resolveStepByStep(path, resolved)) return -1;
    // An equal size is too small as well, for the terminator needs a byte.
    if (size <= static_cast<int>(strlen(resolved))) {
        errno = ENAMETOOLONG;
        return -1;
    }
    strcpy(out, resolved);
    return 0;
}
