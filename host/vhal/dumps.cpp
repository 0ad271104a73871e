// The host's share of the dumps: names for dump files, the system dump, the host's own section of a text dump and the
// native stacks of stopped threads.
//
// All of it may run while the world is stopped, and in a fatal signal's handler, where another thread may hold any lock
// of the C library. So nothing here allocates, uses stdio or asks the C library for the local time: the offset of the
// local time is read once when the library starts, and the process's mappings are read with raw system calls, or on
// Windows by walking its address space with the memory queries, which take no lock of the heap's.
#include "dumps.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "kernel.h"
#include "stacks.h"
#include "suspension.h"
#include "tables.h"

namespace host {
namespace {

long localOffsetSeconds;
std::atomic<uint32_t> dumpCounter;

// ---- Text without the C library's formatting ----

// A bounded, always terminated text that is built from pieces.
class Text {
public:
    Text(char* buffer, size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }

    Text& operator<<(const char* piece) {
        while (*piece != '\0' && length_ + 1 < size_) buffer_[length_++] = *piece++;
        buffer_[length_] = '\0';
        return *this;
    }

    // `digits` of them at least, with leading zeros.
    Text& number(uint64_t value, int digits = 1, unsigned radix = 10) {
        char reversed[24];
        int count = 0;
        do {
            reversed[count++] = "0123456789ABCDEF"[value % radix];
            value /= radix;
        } while (value != 0 || count < digits);
        char piece[24];
        for (int index = 0; index < count; index++) piece[index] = reversed[count - 1 - index];
        piece[count] = '\0';
        return *this << piece;
    }

    bool isCut() const { return length_ + 1 >= size_; }

private:
    char* buffer_;
    size_t size_;
    size_t length_ = 0;
};

// gmtime_r takes no lock, unlike localtime_r, which reads the time zone under one.
struct tm localTimeNow() {
    const time_t now = time(nullptr) + localOffsetSeconds;
    struct tm fields = {};
    gmtime_r(&now, &fields);
    return fields;
}

// ---- Native stacks ----

// The executable mappings of the process, with the names of their files.
struct CodeRange {
    uintptr_t low;
    uintptr_t high;
    const char* name;
};

struct CodeMap {
    static constexpr int kCapacity = 256;
    char text[64 * 1024];
    CodeRange ranges[kCapacity];
    int count;

    const CodeRange* find(uintptr_t address) const {
        for (int index = 0; index < count; index++) {
            if (address >= ranges[index].low && address < ranges[index].high) return &ranges[index];
        }
        return nullptr;
    }
};
CodeMap codeMap;  // one dump at a time: the machine's dump locks serialise the callers

#ifdef _WIN32
// The executable images of the process, found by walking its address space region by region.
void readCodeMap() {
    codeMap.count = 0;
    size_t used = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (uintptr_t address = 0; VirtualQuery(pointerTo(address), &region, sizeof region) == sizeof region;) {
        const uintptr_t next = addressOf(region.BaseAddress) + region.RegionSize;
        if (region.Type == MEM_IMAGE && region.AllocationBase == region.BaseAddress
            && codeMap.count < CodeMap::kCapacity) {
            const auto* base = static_cast<const char*>(region.AllocationBase);
            const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
            const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
            // A name that does not fit whole is cut by the system, and stands as unknown.
            char* name = codeMap.text + used;
            const auto room = static_cast<DWORD>(sizeof(codeMap.text) - used);
            const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), name, room);
            const bool named = length > 0 && length < room;
            const char* shortName = named ? std::strrchr(name, '\\') : nullptr;
            if (named) used += length + 1;
            codeMap.ranges[codeMap.count++] = {addressOf(base), addressOf(base) + headers->OptionalHeader.SizeOfImage,
                                               shortName ? shortName + 1
                                               : named   ? name
                                                         : "?"};
        }
        if (next <= address) break;
        address = next;
    }
}

#else
uintptr_t parseHex(char*& cursor) {
    uintptr_t value = 0;
    for (;; cursor++) {
        const char digit = *cursor;
        if (digit >= '0' && digit <= '9') {
            value = value * 16 + (digit - '0');
        } else if (digit >= 'a' && digit <= 'f') {
            value = value * 16 + (digit - 'a' + 10);
        } else {
            return value;
        }
    }
}

// One line of /proc/self/maps: "low-high perms offset device inode   path".
void addMapping(char* line) {
    char* cursor = line;
    const uintptr_t low = parseHex(cursor);
    if (*cursor++ != '-') return;
    const uintptr_t high = parseHex(cursor);
    if (*cursor++ != ' ' || std::strlen(cursor) < 4 || cursor[2] != 'x') return;
    const char* name = std::strchr(cursor, '/');
    if (const char* slash = name ? std::strrchr(name, '/') : nullptr) name = slash + 1;
    if (codeMap.count < CodeMap::kCapacity) codeMap.ranges[codeMap.count++] = {low, high, name ? name : "?"};
}

void readCodeMap() {
    codeMap.count = 0;
    const int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    size_t length = 0;
    for (ssize_t got; length + 1 < sizeof(codeMap.text); length += got) {
        got = read(file, codeMap.text + length, sizeof(codeMap.text) - 1 - length);
        if (got < 0 && errno == EINTR) got = 0;
        if (got <= 0) break;
    }
    close(file);
    codeMap.text[length] = '\0';
    for (char* line = codeMap.text; *line != '\0';) {
        char* end = std::strchr(line, '\n');
        if (end) *end = '\0';
        addMapping(line);
        if (!end) break;
        line = end + 1;
    }
}

#endif

// A word that points just past a call instruction is taken for a return address.
bool followsCall(uintptr_t address, const CodeRange& range) {
    const auto byteAt = [&](uintptr_t back) {
        return address - back >= range.low ? *static_cast<const uint8_t*>(pointerTo(address - back)) : 0;
    };
    return byteAt(5) == 0xE8 || byteAt(2) == 0xFF || byteAt(3) == 0xFF || byteAt(6) == 0xFF;
}

void writeFrame(VhLineWriter writeLine, void* env, uintptr_t address, const CodeRange& range) {
    writeLine(env, "4XENATIVESTACK", "          %s+0x%X (0x%p)\n", range.name, address - range.low, address);
}

}  // namespace

#ifdef _WIN32
void initDumps() {
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    const long bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
    localOffsetSeconds = kind == TIME_ZONE_ID_INVALID ? 0 : -bias * 60;
}
#else
void initDumps() {
    const time_t now = time(nullptr);
    struct tm local;
    localOffsetSeconds = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}
#endif

// stem.YYYYMMDD.HHMMSS.pid.count.extension in the working directory: a new name for every dump.
char* sysDumpFileName(const char* stem, const char* extension, char* buffer, int size) {
    if (buffer == nullptr || size <= 0 || stem == nullptr || extension == nullptr) return nullptr;
    const struct tm now = localTimeNow();
    Text name(buffer, size);
    name << stem << ".";
    name.number(now.tm_year + 1900, 4).number(now.tm_mon + 1, 2).number(now.tm_mday, 2) << ".";
    name.number(now.tm_hour, 2).number(now.tm_min, 2).number(now.tm_sec, 2) << ".";
    name.number(processId()) << ".";
    name.number(dumpCounter.fetch_add(1) + 1, 4) << "." << extension;
    return name.isCut() ? nullptr : buffer;
}

#ifdef _WIN32
// Only the system dump does anything here: it runs the dump tool, if one is named, through the command interpreter,
// and waits for it.
int sysDump(int, int kind, const char* text) {
    constexpr int kSystemDump = 2;
    if (kind != kSystemDump || text == nullptr || *text == '\0') return kSysError;
    char command[4096];
    Text line(command, sizeof command);
    line << "cmd.exe /c " << text;
    if (line.isCut()) return kSysError;
    STARTUPINFOA startup{.cb = sizeof(STARTUPINFOA)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, false, 0, nullptr, nullptr, &startup, &process)) {
        return kSysError;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status == 0 ? kSysOk : kSysError;
}
#else
// Only the system dump does anything here: it runs the dump tool, if one is named, and waits for it.
int sysDump(int, int kind, const char* text) {
    constexpr int kSystemDump = 2;
    if (kind != kSystemDump || text == nullptr || *text == '\0') return kSysError;
    const pid_t child = fork();
    if (child < 0) return kSysError;
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", text, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kSysOk : kSysError;
}
#endif

void vhDumpSection(int, int, void*, void*, VhLineWriter writeLine, const char*, void* env) {
    const VhSystemInfo* info = vhGetSystemInfo();
    writeLine(env, "1VHALVERSION", "VHAL version %d.%d\n", kVhalVersion, kVhalModification);
    writeLine(env, "1VHALPID", "Process id: %d\n", processId());
    writeLine(env, "1VHALCPUS", "Active processors: %d\n", info->activeProcessors);
    writeLine(env, "1VHALPAGESIZE", "Page size: %d\n", info->pageSize);
#ifndef _WIN32
    writeLine(env, "1VHALSIGSTACK", "Signal stack size: %d\n", static_cast<int>(kSignalStackSize));
#endif
}

// The words of the stack that look like return addresses, from the stopped thread's stack pointer up.
void vhDumpNativeStack(sys_thread_t* thread, const char*, VhLineWriter writeLine, void* env) {
    constexpr int kMostFrames = 32;
    SysStackRange ranges[2];
    int count = 2;
    if (thread == nullptr || sysThreadStackRanges(thread, ranges, &count) != kSysOk || count == 0) {
        writeLine(env, "4XENATIVESTACK", "          (no native stack: the thread is neither stopped nor the caller)\n");
        return;
    }
    readCodeMap();
    writeLine(env, "3XMNATIVESTACK", "       Native stack:\n");
    int frames = 0;
    for (int index = 0; index < count && frames < kMostFrames; index++) {
        for (uintptr_t word = alignUp(ranges[index].low, 4); word + 4 <= ranges[index].high && frames < kMostFrames;
             word += 4) {
            const uintptr_t value = *static_cast<const uintptr_t*>(pointerTo(word));
            const CodeRange* range = codeMap.find(value);
            if (range == nullptr || !followsCall(value, *range)) continue;
            writeFrame(writeLine, env, value, *range);
            frames++;
        }
    }
}

}  // namespace host
