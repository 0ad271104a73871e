// The heap dump driver: it names and opens the file and gives storage a writer that turns each field into bytes, or
// into text in the older form. Storage walks the heap and decides what is written.
//
// The dump may be written at an out-of-memory with the world stopped, so the writer formats with the bounded formatter
// into a buffer of its own and writes that with the host's raw calls.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "core/environment.h"
#include "core/jni_env.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "diagnostics_state.h"
#include "dumps.h"
#include "instance.h"
#include "locks/locks.h"
#include "platform/host.h"
#include "storage/storage.h"
#include "trace/diagnostics.h"

namespace {

// Produces a heap dump as one sequential stream of bytes. dgGenerateHeapdump admits or refuses the
// request and picks the form, then writeOneDump opens the file, runs storage's walk under a fault
// guard and closes the file. During the walk storage calls back into dgHeapdumpWrite, which
// appends to a static buffer that flush empties into the file. The form is a shared flag, so it
// must be set before the file is named and stay unchanged until the close. A failed write does not
// stop the walk: it is remembered and comes out as the result of the close.
constexpr int kFileNameSize = 261;

// The one stream of heap dumps; the Heap lock that the walk holds keeps two dumps apart.
struct HeapdumpStream {
    // Negative while no dump is open; put and putBigEndian then drop what they are given.
    int file = -1;
    // Stays set until the next open, so after one failed write flush only discards and the close
    // answers -1.
    bool failed;
    size_t used;
    char bytes[64 * 1024];
};
HeapdumpStream stream;
bool textMode;
bool testMode;

// A short write goes on from where it stopped: if 40000 of 65536 bytes are taken, the next call
// offers the remaining 25536.
void flush() {
    for (size_t start = 0; start < stream.used && !stream.failed;) {
        const int written = sysWrite(stream.file, stream.bytes + start, stream.used - start);
        stream.failed = written <= 0;
        start += written > 0 ? written : 0;
    }
    stream.used = 0;
}

void put(const void* bytes, size_t count) {
    if (stream.file < 0) return;
    if (stream.used + count > sizeof(stream.bytes)) flush();
    if (count > sizeof(stream.bytes)) return;
    std::memcpy(stream.bytes + stream.used, bytes, count);
    stream.used += count;
}

// Most significant byte first, straight into the buffer: a dump writes several such fields for every object.
void putBigEndian(uint64_t value, int bytes) {
    if (stream.file < 0) return;
    if (stream.used + bytes > sizeof(stream.bytes)) flush();
    auto* out = reinterpret_cast<uint8_t*>(stream.bytes + stream.used);
    // For 0x1234 in two bytes the shifts are 8 and then 0, giving 0x12, 0x34.
    for (int index = 0; index < bytes; index++) out[index] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - index)));
    stream.used += bytes;
}

// A two-byte length and then the characters without a terminator; "abc" becomes 00 03 61 62 63,
// and null becomes a length of zero.
void putText(const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    putBigEndian(length & 0xFFFF, 2);
    put(text, length);
}

int dgHeapdumpClose() {
    flush();
    const int closed = sysClose(stream.file);
    stream.file = -1;
    return stream.failed ? -1 : closed;
}

int dgHeapdumpOpen(const char* name) {
    TRACE(dgHeapdumpOpen, name);
    // A stream still open is finished first, so its buffered bytes reach the old file and not the
    // new one.
    if (stream.file >= 0) dgHeapdumpClose();
    stream.file = dgCreateDumpFile(name);
    stream.failed = false;
    stream.used = 0;
    return stream.file < 0 ? -1 : 0;
}

// The walk may hold these when it faults. Each goes back to the count that it had before the dump.
struct EntryCounts {
    int heap;
    int threadQueue;
};

// Zero unless this thread is the owner, so restoreEntryCounts never exits a monitor that another
// thread holds.
int entriesOf(ExecEnv* ee, sys_mon_t* monitor) {
    SysMonitorInfo info{};
    if (sysMonitorGetInfo(monitor, &info) != kSysOk || info.owner != ee->hostThread()) return 0;
    return info.entryCount;
}

EntryCounts entryCounts(ExecEnv* ee) {
    return {entriesOf(ee, systemMonitors.heap), entriesOf(ee, systemMonitors.threadQueue)};
}

void restoreEntryCounts(ExecEnv* ee, const EntryCounts& before) {
    // The thread queue goes first, the reverse of the order in which takeDumpLocks enters the two.
    // With a count of 1 before the dump and 3 after the fault, the loop exits twice.
    for (auto [monitor, count] : {std::pair{systemMonitors.threadQueue, before.threadQueue},
                                  std::pair{systemMonitors.heap, before.heap}}) {
        for (int held = entriesOf(ee, monitor); held > count; held--) lkExitSystemMonitor(ee, monitor);
    }
}

void nameFile(char (&name)[kFileNameSize]) {
    name[0] = '\0';
    const char* extension = textMode ? "txt" : "phd";
    // Without a name from the host the dump goes to heapdump.phd or heapdump.txt in the current
    // directory.
    if (!sysDumpFileName("heapdump", extension, name, sizeof(name)) || name[0] == '\0') {
        jio_snprintf(name, sizeof(name), "heapdump.%s", extension);
    }
}

void writeOneDump(ExecEnv* ee) {
    char name[kFileNameSize];
    nameFile(name);
    dgPrintDumpMessage(dgDumpIsBounded, "JVMDG315: JVM Requesting Heap dump file\n");
    if (dgHeapdumpOpen(name) != 0) {
        dgPrintDumpMessage(dgDumpIsBounded, "JVMDG316: Unable to write Heap dump - unable to create file %s\n", name);
        return;
    }
    // Only in text mode: the binary writer would take the first character as a field code and
    // panic.
    if (textMode) dgHeapdumpWrite(ee, "// Version: %s\n", jvm.versionText);
    // Counted before the walk, because a fault abandons it without running the exits that match
    // its enters.
    const EntryCounts before = entryCounts(ee);
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled, [&] {
        jvm.st.stHeapDump(0, 0, nullptr, nullptr, dgHeapdumpWrite, nullptr, ee);
    });
    if (fault != 0) {
        if (textMode) {
            dgHeapdumpWrite(ee, "*****Exception %d received during Heap dump.\n", fault);
        } else {
            dgPrintDumpMessage(dgDumpIsBounded, "JVMDG319: Exception %d received during Heap dump.\n", fault);
        }
        restoreEntryCounts(ee, before);
    }
    // Reached after a fault too, so whatever the walk delivered before it is still flushed to the
    // file.
    if (dgHeapdumpClose() != 0) {
        char error[128];
        sysGetLastErrorString(error, sizeof(error));
        dgPrintDumpMessage(dgDumpIsBounded, "JVMDG317: Error %s writing Heap dump to file\n", error);
    } else {
        dgPrintDumpMessage(dgDumpIsBounded, "JVMDG318: Heap dump file written to %s\n", name);
    }
}

}  // namespace

bool dgHeapdumpIsText() { return textMode; }
bool dgHeapdumpIsTest() { return testMode; }

// In text mode the format is an ordinary printf format; in binary only its first letter counts,
// choosing the width of the single value that follows.
void dgHeapdumpWrite(ExecEnv* ee, const char* format, ...) {
    va_list values;
    va_start(values, format);
    if (textMode) {
        char line[1024];
        const int length = jio_vsnprintf(line, sizeof(line), format, values);
        // A negative result gives no length, so the text that did fit in the line is measured
        // instead.
        put(line, length >= 0 ? length : std::strlen(line));
    } else {
        switch (format[0]) {
            case 'b': putBigEndian(va_arg(values, uint32_t), 1); break;
            case 's': putBigEndian(va_arg(values, uint32_t), 2); break;
            case 'i':
            case 'w': putBigEndian(va_arg(values, uint32_t), 4); break;
            // The argument is 32 bits wide and is sign-extended: -2 is written as seven FF bytes
            // and FE.
            case 'l': putBigEndian(static_cast<int64_t>(va_arg(values, int32_t)), 8); break;
            case 'u': putText(va_arg(values, const char*)); break;
            default: va_end(values); jvm.xm.xmPanic(ee, kPanicFatal, "Unexpected format: %s", format);
        }
    }
    va_end(values);
}

bool dgGenerateHeapdump(ExecEnv* ee, int requester, int signal, void* first, void* second) {
    TRACE_CALL(dgGenerateHeapdump, requester, signal, first, second);
    if (vhThreadQuery(ee->hostThread()) == 1) {
        dgWriteError("JVMDG313: Heap dump cannot be taken by a system thread because of possible deadlocks\n");
        dgWriteError("JVMDG314: Set JAVA_DUMP_OPTS to request a SYSDUMP if diagnostic information is required\n");
        return false;
    }
    if (!dgBeginDump()) return false;
    if (ciEnvironmentValue(EnvironmentVariable::TextHeapDump)) {
        dgPrintDumpMessage(dgDumpIsBounded, "JVMDG320: Requested old-style text heapdump\n");
        textMode = true;
    }
    writeOneDump(ee);
    // The test setting adds a second dump, in text, after the binary one; it adds nothing if text
    // was requested already.
    if (!textMode && ciEnvironmentValue(EnvironmentVariable::TestHeapDump)) {
        testMode = textMode = true;
        writeOneDump(ee);
    }
    // Each request starts from the binary form and consults the environment again.
    textMode = false;
    dgEndDump(ee);
    // True means that the dump was attempted; a file that could not be created or written is only
    // reported in a message.
    return true;
}

int JNICALL rasJniHeapDump(JNIEnv* env) {
    TRACE_CALL(rasJniHeapDump, env);
    if (!env) {
        jio_fprintf(stderr, "Unable to perform Heap dump - missing env\n");
        return JNI_ERR;
    }
    ExecEnv* ee = eeGetFromJNIEnv(env);
    // When an agent wants the heap dump event, it is posted in place of a dump started here.
    // JNI_OK is returned on both paths, whatever dgGenerateHeapdump answers.
    if (jvmmiWants(JvmmiEventKind::Heapdump)) {
        jvmmiPostHeapdump(ee, "JVMDG275: Heapdump invoked by rasJniHeapDump().");
    } else {
        dgGenerateHeapdump(ee, 0, 0, nullptr, nullptr);
    }
    return JNI_OK;
}
