// The properties that describe Linux and the user.
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "java/host_properties.h"

namespace {

// Collects what the system and the environment say about the host and the user, and hands it to
// putProperties as one list. The list and this pair hold only pointers, many of them into buffers
// on the stack of putHostProperties, so they are good only until it returns.
struct Account {
    const char* name;
    const char* home;
};

// The environment is asked first, because the user database can be slow.
Account findAccount(passwd& entry, std::span<char> entryTexts) {
    Account account{getenv("USER"), getenv("HOME")};
    if (account.name && account.home) return account;
    passwd* found = nullptr;
    // The texts of the entry lie in the caller's buffer, which must outlive the account. If the
    // lookup fails or knows no such user, found stays null and a missing name or home becomes "?".
    getpwuid_r(getuid(), &entry, entryTexts.data(), entryTexts.size(), &found);
    if (!account.name) account.name = found ? found->pw_name : "?";
    if (!account.home) account.home = found ? found->pw_dir : "?";
    return account;
}

}  // namespace

bool putHostProperties(JNIEnv* env, jobject table) {
    utsname system{};
    uname(&system);
    passwd entry;
    char entryTexts[1024];
    Account account = findAccount(entry, entryTexts);
    char directory[PATH_MAX];
    const Property properties[] = {
        {"java.io.tmpdir", "/tmp"},     {"file.encoding", "UTF-8"},
        {"file.separator", "/"},        {"path.separator", ":"},
        {"line.separator", "\n"},       {"os.name", system.sysname},
        {"os.version", system.release}, {"user.name", account.name},
        {"user.home", account.home},    {"user.dir", getcwd(directory, sizeof directory) ? directory : "/"},
    };
    return putProperties(env, table, properties);
}
