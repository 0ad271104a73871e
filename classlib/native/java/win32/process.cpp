// The natives of ChildProcess on Windows: a program started with its three streams on pipes.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/text.h"
#include "core/win32/wide_path.h"

namespace {

constexpr jint kTerminatedExitCode = 1;

// The processes that are started and not yet waited for, by their ids: a process's handle keeps its id from being
// given to another.
std::mutex childrenLock;
std::vector<std::pair<DWORD, HANDLE>> children;

HANDLE takeChild(DWORD id, bool keep) {
    const std::lock_guard locked(childrenLock);
    for (auto child = children.begin(); child != children.end(); child++) {
        if (child->first != id) continue;
        HANDLE handle = child->second;
        if (!keep) children.erase(child);
        return handle;
    }
    return nullptr;
}

// Quoted as the C runtime of the child splits its command line again: backslashes are literal except before a quote.
void appendArgument(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t character : argument) {
        if (character == L'\\') {
            backslashes++;
            continue;
        }
        line.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += character;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// A text that the system cannot take, such as one with half a surrogate pair, fails the start rather than change the
// command.
std::wstring wideText(JNIEnv* env, jstring string, bool& valid) {
    PlatformText text(env, string);
    std::wstring wide = text ? widePath(text.asName()) : std::wstring();
    valid = valid && text && (!wide.empty() || *text.asName() == '\0');
    return wide;
}

// The child's ends are inherited, and only by the child: the system hands it exactly those three, so that a child
// that another thread starts meanwhile takes none of them, which would keep this child's pipes open for as long as it
// lived. Ours are not inherited, and become the runtime's descriptors.
struct Pipes {
    HANDLE child[3] = {};
    HANDLE ours[3] = {};

    bool open() {
        SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = true};
        for (int stream = 0; stream < 3; stream++) {
            HANDLE read = nullptr;
            HANDLE write = nullptr;
            if (!CreatePipe(&read, &write, &inherited, 0)) return false;
            const bool reads = stream == 0;  // the child reads its standard input and writes the other two
            child[stream] = reads ? read : write;
            ours[stream] = reads ? write : read;
            SetHandleInformation(ours[stream], HANDLE_FLAG_INHERIT, 0);
        }
        return true;
    }

    ~Pipes() {
        for (int stream = 0; stream < 3; stream++) {
            if (child[stream]) CloseHandle(child[stream]);
            if (ours[stream]) CloseHandle(ours[stream]);
        }
    }
};

// The list of the handles that a child inherits.
class InheritedHandles {
public:
    explicit InheritedHandles(HANDLE (&handles)[3]) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        bytes_.resize(size);
        made_ = InitializeProcThreadAttributeList(list(), 1, 0, &size);
        made_ = made_ && UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                                   sizeof handles, nullptr, nullptr);
    }
    InheritedHandles(const InheritedHandles&) = delete;
    ~InheritedHandles() {
        if (!bytes_.empty()) DeleteProcThreadAttributeList(list());
    }

    explicit operator bool() const { return made_; }
    LPPROC_THREAD_ATTRIBUTE_LIST list() { return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(bytes_.data()); }

private:
    std::vector<char> bytes_;
    bool made_ = false;
};

jobject newDescriptor(JNIEnv* env, int fd) {
    jclass type = env->FindClass("java/io/FileDescriptor");
    jmethodID make = type ? env->GetMethodID(type, "<init>", "(I)V") : nullptr;
    return make ? env->NewObject(type, make, fd) : nullptr;
}

void raiseLastError(JNIEnv* env, const char* subject) {
    char reason[256] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(),
                                  0, reason, sizeof reason, nullptr);
    while (length > 0 && (reason[length - 1] == '\n' || reason[length - 1] == '\r')) reason[--length] = '\0';
    raiseFormatted(env, "java/io/IOException", "%s: %s", subject, reason);
}

}  // namespace

NATIVE(jint, java_lang_ChildProcess, spawn)
(JNIEnv* env, jclass, jobjectArray command, jobjectArray environment, jstring directory, jobjectArray pipesOut) {
    bool valid = true;
    std::wstring line;
    const jsize words = env->GetArrayLength(command);
    for (jsize i = 0; i < words && valid; i++) {
        auto word = static_cast<jstring>(env->GetObjectArrayElement(command, i));
        appendArgument(line, wideText(env, word, valid));
        env->DeleteLocalRef(word);
    }
    // The block of variables is a run of terminated texts, ended by an empty one.
    std::wstring variables;
    const jsize variableCount = environment ? env->GetArrayLength(environment) : 0;
    for (jsize i = 0; i < variableCount && valid; i++) {
        auto variable = static_cast<jstring>(env->GetObjectArrayElement(environment, i));
        variables += wideText(env, variable, valid);
        variables += L'\0';
        env->DeleteLocalRef(variable);
    }
    variables += L'\0';
    const std::wstring place = directory ? wideText(env, directory, valid) : std::wstring();
    if (!valid) return -1;
    PlatformText program(env, static_cast<jstring>(env->GetObjectArrayElement(command, 0)));
    if (!program) return -1;

    Pipes pipes;
    if (!pipes.open()) {
        raiseLastError(env, program.get());
        return -1;
    }
    InheritedHandles inherited(pipes.child);
    if (!inherited) {
        raiseLastError(env, program.get());
        return -1;
    }
    STARTUPINFOEXW startup{.StartupInfo = {.cb = sizeof(STARTUPINFOEXW),
                                           .dwFlags = STARTF_USESTDHANDLES,
                                           .hStdInput = pipes.child[0],
                                           .hStdOutput = pipes.child[1],
                                           .hStdError = pipes.child[2]},
                           .lpAttributeList = inherited.list()};
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, true,
                       CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                       environment ? variables.data() : nullptr, directory ? place.c_str() : nullptr,
                       &startup.StartupInfo, &process);
    if (!started) {
        raiseLastError(env, program.get());
        return -1;
    }
    CloseHandle(process.hThread);
    {
        const std::lock_guard locked(childrenLock);
        children.emplace_back(process.dwProcessId, process.hProcess);
    }
    for (int stream = 0; stream < 3; stream++) {
        const int fd =
            _open_osfhandle(reinterpret_cast<intptr_t>(pipes.ours[stream]), stream == 0 ? _O_WRONLY : _O_RDONLY);
        if (fd < 0) break;
        pipes.ours[stream] = nullptr;
        jobject descriptor = newDescriptor(env, fd);
        if (!descriptor) {
            _close(fd);
            break;
        }
        env->SetObjectArrayElement(pipesOut, stream, descriptor);
    }
    return static_cast<jint>(process.dwProcessId);
}

NATIVE(jint, java_lang_ChildProcess, waitForChild)(JNIEnv*, jclass, jint pid) {
    HANDLE child = takeChild(static_cast<DWORD>(pid), false);
    if (child == nullptr) return -1;
    WaitForSingleObject(child, INFINITE);
    DWORD status = static_cast<DWORD>(-1);
    GetExitCodeProcess(child, &status);
    CloseHandle(child);
    return static_cast<jint>(status);
}

NATIVE(void, java_lang_ChildProcess, terminate)(JNIEnv*, jclass, jint pid) {
    if (HANDLE child = takeChild(static_cast<DWORD>(pid), true)) TerminateProcess(child, kTerminatedExitCode);
}
