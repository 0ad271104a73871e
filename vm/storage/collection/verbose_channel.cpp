// Where verbose GC output goes: to a stream, which may be one of a rotating set of files, and to the trace. A stopped
// thread may hold the stream's lock, so lines printed while the world is stopped wait in a buffer.
#include <cerrno>
#include <cstring>

#include "core/print.h"
#include "support/host_memory.h"

#include "collector.h"
#include "concurrent/concurrent.h"
#include "verbose.h"

namespace st {
namespace {

constexpr size_t kLineSize = 256;
constexpr size_t kFileNameSize = 4096;
constexpr char kFileNumberMark = '#';

// The last request of `stSetVerboseGC`.
struct {
    bool given;
    bool on;
    bool concurrentOn;
    char* fileName;  // owned
} requested;

// Storage's own copy of the verbose options, taken at start-up and changed by requests after that.
struct {
    bool on;
    bool concurrentOn;
    const char* logName;  // -Xverbosegclog's, or the last request's
    int32_t logFiles;
    int32_t collectionsPerFile;
} chosen;

bool streamWanted;

// The "IO lock" keeps the stream from being closed under a thread that is printing.
FILE* stream;
char streamFileName[kFileNameSize];  // when the stream is a file

struct {
    int32_t fileCount;  // 0 while files do not rotate
    int32_t collectionsPerFile;
    int32_t fileNumber;
} rotation;

FILE* destination() { return stream ? stream : stderr; }

// With the IO lock held. A file on a full disk or a device that takes nothing fails its writes without a word, so
// the first failure is told, and the text and all that follows it go to standard error, as when a file cannot be
// opened.
void writeOut(const char* text, const char* more = "") {
    FILE* file = destination();
    jio_fprintf(file, "%s%s", text, more);
    std::fflush(file);
    if (file == stderr || file == stdout || !std::ferror(file)) return;
    jio_fprintf(stderr, "Write failed for verbose:gc output file %s: %s\n", streamFileName, std::strerror(errno));
    jio_fprintf(stderr, "-verbose:gc output will be written to stderr\n");
    std::fclose(file);
    stream = stderr;
    rotation = {};
    jio_fprintf(stderr, "%s%s", text, more);
}

class HeldBackLines {
public:
    // Helpers may add lines at the same time.
    void add(const char* line) {
        const uint32_t length = std::strlen(line);
        const uint32_t start = __atomic_fetch_add(&wanted_, length, __ATOMIC_RELAXED);
        if (start + length >= sizeof(text_)) return;
        std::memcpy(text_ + start, line, length);
    }

    void writeOut() {
        if (wanted_ == 0) return;
        const char* notice = wanted_ >= sizeof(text_) ? "\n!!!!!!! OUT OF BUFFER SPACE !!!!!!!!!!!\n" : "";
        st::writeOut(text_, notice);
        *this = {};
    }

private:
    char text_[4096];
    uint32_t wanted_;  // bytes, those that did not fit included
};
HeldBackLines heldBack;

void print(const char* line) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (jvm.xm.xmAllThreadsSuspended(ee)) return heldBack.add(line);
    SystemLock lock(ee, systemMonitors.io);
    writeOut(line);
}

void traceWithoutLineEnds(char* line) {
    char* kept = line;
    for (const char* next = line; *next; next++) {
        if (*next != '\n' && *next != '\r') *kept++ = *next;
    }
    *kept = '\0';
    TRACE(stVerboseGCLine, line);
}

void replaceStream(FILE* next) {
    SystemLock lock(eeGetCurrentExecEnv(), systemMonitors.io);
    if (stream && stream != stderr && stream != stdout) std::fclose(stream);
    stream = next;
}

// Falls back to standard error, and answers false then.
bool openFile(const char* name, const char* messageCode) {
    replaceStream(nullptr);  // the new file may be the old one, whose text must not be flushed into it
    FILE* file = std::fopen(name, "we");
    if (!file) jio_fprintf(stderr, "%s: file open failed for verbose:gc output file %s\n", messageCode, name);
    std::snprintf(streamFileName, sizeof(streamFileName), "%s", name);
    replaceStream(file ? file : stderr);
    return file != nullptr;
}

// The name with the file's number in place of its first mark.
const char* numberedName(char (&buffer)[kFileNameSize]) {
    const char* name = chosen.logName;
    const char* mark = std::strchr(name, kFileNumberMark);
    std::snprintf(buffer, sizeof(buffer), "%.*s%d%s", static_cast<int>(mark - name), name, rotation.fileNumber,
                  mark + 1);
    return buffer;
}

// What is wrong with the rotation that the settings ask for, or null.
const char* rotationFault() {
    const int32_t files = chosen.logFiles;
    const int32_t collections = chosen.collectionsPerFile;
    if (files == 0 && collections == 0) return nullptr;
    if (files <= 0 || collections <= 0) return "JVMST090: Incorrect usage of -Xverbosegclog\n";
    const char* name = chosen.logName;
    return name && std::strchr(name, kFileNumberMark) ? nullptr : "JVMST095: Incorrect usage of -Xverbosegclog\n";
}

// Start-up has refused bad settings, so only a later request can still bring one.
void setUpRotation() {
    if (const char* fault = rotationFault()) jvm.xm.xmPanic(eeGetCurrentExecEnv(), kPanicFatal, fault);
    rotation = {};
    const int32_t files = chosen.logFiles;
    if (files != 0) rotation = {files, chosen.collectionsPerFile, 1};
}

void stOpenVerboseGCStream() {
    const char* name = chosen.logName;
    setUpRotation();
    jio_fprintf(stderr, "JVMST080: verbosegc is enabled\n");

    char numbered[kFileNameSize];
    if (!name) name = "stderr";
    if (std::strcmp(name, "stderr") == 0) {
        replaceStream(stderr);
    } else if (std::strcmp(name, "stdout") == 0) {
        replaceStream(stdout);
    } else if (rotation.fileCount != 0) {
        name = numberedName(numbered);
        openFile(name, "JVMST093");
    } else if (!openFile(name, "JVMST081")) {
        name = "stderr";
    }
    jio_fprintf(stderr, "JVMST082: -verbose:gc output will be written to %s\n", name);
}

void stRotateVerboseGCLog() {
    rotation.fileNumber = rotation.fileNumber % rotation.fileCount + 1;
    char numbered[kFileNameSize];
    if (!openFile(numberedName(numbered), "JVMST094")) rotation = {};
}

}  // namespace

void formatLine(char* buffer, size_t size, const char* format, va_list arguments) {
    char expanded[2 * kLineSize];
    size_t length = 0;
    for (constexpr char kAddress[] = "%08X"; *format && length + sizeof(kAddress) < sizeof(expanded); format++) {
        if (format[0] == '%' && format[1] == 'p') {
            length = stpcpy(expanded + length, kAddress) - expanded;
            format++;
        } else {
            expanded[length++] = *format;
            if (format[0] == '%' && format[1] == '%') expanded[length++] = *++format;
        }
    }
    expanded[length] = '\0';
    std::vsnprintf(buffer, size, expanded, arguments);  // takes no lock and, for our conversions, no memory
}

void stVerboseGCPrintf(const char* format, ...) {
    if (!verboseGC.on) return;
    char line[2 * kLineSize];
    va_list arguments;
    va_start(arguments, format);
    formatLine(line, sizeof(line), format, arguments);
    va_end(arguments);
    if (streamWanted) print(line);
    if (tp::stVerboseGCLine.isOn()) traceWithoutLineEnds(line);
}

void printToVerboseStream(const char* format, ...) {
    char line[3 * kLineSize];
    va_list arguments;
    va_start(arguments, format);
    formatLine(line, sizeof(line), format, arguments);
    va_end(arguments);
    print(line);
}

void writeHeldBackLines() {
    SystemLock lock(eeGetCurrentExecEnv(), systemMonitors.io);
    heldBack.writeOut();
}

int stCheckVerboseGCLog() {
    chosen = {vmOptions.verboseGC, vmOptions.verboseGCConcurrent, vmOptions.verboseGCLogName,
              vmOptions.verboseGCLogNumber1, vmOptions.verboseGCLogNumber2};
    const char* fault = rotationFault();
    if (!fault) return JNI_OK;
    jio_fprintf(stderr, "%s", fault);
    return JNI_EINVAL;
}

void stApplyVerboseGCSettings() {
    if (requested.given && !requested.on) chosen.on = chosen.concurrentOn = false;
    streamWanted = requested.on || chosen.on;
    verboseGC.on = streamWanted || tp::stVerboseGCLine.isOn();
    verboseGC.concurrentOn = verboseGC.on && (requested.concurrentOn || chosen.concurrentOn);
    if (verboseGC.on && !stream) stOpenVerboseGCStream();
}

void rotateVerboseLogIfDue() {
    if (rotation.fileCount != 0 && collection.count % rotation.collectionsPerFile == 0) stRotateVerboseGCLog();
}

}  // namespace st

void stSetVerboseGC(ExecEnv* ee, bool on, bool concurrentOn, const char* fileName, int files, int collectionsPerFile) {
    using namespace st;
    TRACE_CALL(stSetVerboseGC, on, concurrentOn, fileName, files, collectionsPerFile);
    HeapLock lock(ee);
    if (concurrentOn && !isConcurrentMarkingOn()) jvm.xm.xmPanic(ee, kPanicFatal, "JVMST097: Concurrent GC disabled\n");
    requested = {true, on, concurrentOn, requested.fileName};
    if (!fileName) return;

    char* name = sysStrdup(fileName);
    if (!name) panicNoMemory("JVMST096: Out of memory in setVerbosegcRedirectionFormatString\n");
    HostPtr<char> previousName(std::exchange(requested.fileName, name));
    chosen.logName = name;
    chosen.logFiles = files;
    chosen.collectionsPerFile = collectionsPerFile;
    rotation = {};
    replaceStream(nullptr);
}
