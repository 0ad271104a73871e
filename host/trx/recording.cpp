// Turns a point that fired into a line, and sends it where its trace type says.

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#endif

#include <cstring>

#include "engine.h"
#include "system.h"
#include "text.h"

namespace trx {
namespace {

constexpr size_t kLongestText = 256;
// In levels of two spaces each, so at most 80 columns.
constexpr size_t kDeepestIndent = 40;

// A null entry is a free place. Places change by atomic exchange, so recording can read them
// without a lock.
std::atomic<Listener> listeners[8];

// Plain arithmetic on the seconds gives UTC and avoids localtime, which may wait for a lock. 3725
// seconds after midnight become 01:02:05.
void appendTimeOfDay(Line& line) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    line.number(now.tv_sec / 3600 % 24, 2) << ":";
    line.number(now.tv_sec / 60 % 60, 2) << ":";
    line.number(now.tv_sec % 60, 2) << ".";
    line.number(now.tv_nsec / 1000, 6);
}

// The mark is chosen by the numeric value of `kind`, so kMarks must keep the order of
// TracePointKind.
void appendPoint(Line& line, const TracePointDescription& point, size_t indent) {
    constexpr std::string_view kMarks[] = {"- ", "> ", "< "};
    (line << point.component << " 0x").number(numberOf(point.id), 0, 16) << " ";
    line.repeat("  ", indent) << kMarks[static_cast<size_t>(point.kind)] << point.name;
}

// Keeps the record on one line, whatever the text holds.
void appendText(Line& line, const char* text) {
    if (!text) {
        line << "null";
        return;
    }
    line << "\"";
    for (const char& letter : std::string_view(text, strnlen(text, kLongestText))) {
        // `letter` is a reference, so the one-character view points into the text itself. The cast
        // keeps bytes from 0x80 up, as in UTF-8, from counting as negative and turning into dots.
        line << (static_cast<unsigned char>(letter) < ' ' ? "." : std::string_view(&letter, 1));
    }
    line << "\"";
}

// Each letter of the template takes one value from the list, so the letters must agree with what
// the caller passed; one wrong width would spoil the values after it. A null template means no
// arguments.
void appendValues(Line& line, const char* argumentTemplate, va_list values) {
    for (const char* kind = argumentTemplate; kind && *kind; kind++) {
        line << " ";
        switch (static_cast<TraceArgument>(*kind)) {
            case TraceArgument::Text: appendText(line, va_arg(values, const char*)); break;
            case TraceArgument::Double: line.real(va_arg(values, double)); break;
            case TraceArgument::Long: (line << "0x").number(va_arg(values, uint64_t), 0, 16); break;
            default: (line << "0x").number(va_arg(values, uint32_t), 0, 16); break;
        }
    }
}

// Exit lowers the depth before it is used and Entry raises it afterwards, so both ends of a call
// line up: at depth 2 the entry is indented by 2 and leaves 3, and the exit returns to 2. An exit
// whose entry was not seen stays at 0. The depth itself counts on beyond the limit.
size_t indentFor(ZtThread thread, TracePointKind kind) {
    int& depth = callDepthOf(thread);
    if (kind == TracePointKind::Exit && depth > 0) depth--;
    return std::min<size_t>(kind == TracePointKind::Entry ? depth++ : depth, kDeepestIndent);
}

#ifdef _WIN32
// The system's log of this kind is the debugger's output.
void sendToSystemLog(std::string_view text) {
    Line message;
    OutputDebugStringA((message << "java: " << text).terminated());
}
#else
void sendToSystemLog(std::string_view text) {
    // Non-blocking, so a full log loses the message instead of holding up the thread.
    int log = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (log < 0) return;
    constexpr sockaddr_un kAddress = {AF_UNIX, "/dev/log"};
    Line message;
    const char* datagram = (message << "<15>java: " << text).terminated();  // facility user, level debug
    sendto(log, datagram, std::strlen(datagram), 0, reinterpret_cast<const sockaddr*>(&kAddress), sizeof(kAddress));
    close(log);
}
#endif

void tellListeners(TracePointId id, const char* argumentTemplate, va_list values) {
    // Each place is read once into a local, so a listener removed meanwhile cannot turn null
    // between the test and the call.
    for (Listener listener : listeners) {
        if (!listener) continue;
        va_list copy;
        // A listener uses up the list it is given, and both the next listener and the caller's own
        // line still need the values.
        va_copy(copy, values);
        listener(id, argumentTemplate, copy);
        va_end(copy);
    }
}

}  // namespace

// The low byte of `id` holds the active bits that choose the destinations; the bits above it are
// the number that findPoint looks up.
void recordPoint(ZtThread thread, TracePointId id, const char* argumentTemplate, va_list values) {
    PointRef point = findPoint(id);
    if (!point.component) return;
    if (id & kCount) point.component->counts[point.position]++;
    if (id & kExternal) tellListeners(id, argumentTemplate, values);
    // Counting and listeners need no text, so the line is built just for the other destinations.
    if (!(id & (kMinimal | kMaximal | kPrint | kPlatform | kException))) return;

    Line line;
    appendTimeOfDay(line);
    (line << " ").number(currentThreadIdentity()) << " ";
    bool indented = settings.indent && (id & kPrint);
    appendPoint(line, point.description(), indented ? indentFor(thread, point.description().kind) : 0);
    // Must come before the arguments are appended. With both buffer bits set the test is 0x03
    // against 0x01, so the thread gets just the full line further down.
    if ((id & (kMinimal | kMaximal)) == kMinimal) appendToBuffer(thread, line.ended());

    if (const char* const* templates = point.component->templates) {
        line << " " << client->appFormat(thread, templates[point.position], argumentTemplate, values);
    } else {
        appendValues(line, argumentTemplate, values);
    }
    if (id & kMaximal) appendToBuffer(thread, line.ended());
    if (id & kPrint) writeAll(STDERR_FILENO, line.ended());
    if (id & kException) writeAll(settings.exceptionFile, line.ended());
    if (id & kPlatform) sendToSystemLog(line.terminated());
}

// A null `from` claims a free place, and a null `to` gives one up. A failed exchange overwrites
// `expected`, so it is set anew for each place. Fails when no place holds `from`.
int replaceListener(Listener from, Listener to) {
    for (std::atomic<Listener>& place : listeners) {
        if (Listener expected = from; place.compare_exchange_strong(expected, to)) return kOk;
    }
    return kFailed;
}

void reportCounts() {
    for (Component* component = firstComponent(); component; component = component->next) {
        if (!component->byNumber) continue;
        // Going through byNumber lists a component's points in the order of their numbers.
        for (uint32_t position : std::span(component->byNumber, component->points.size())) {
            uint64_t count = component->counts[position];
            if (count == 0) continue;
            Line line;
            (line << "count ").number(count) << " ";
            appendPoint(line, component->points[position], 0);
            writeAll(settings.stateFile, line.ended());
        }
    }
}

void clearCounts() {
    for (Component* component = firstComponent(); component; component = component->next) {
        if (component->counts) std::fill_n(component->counts, component->points.size(), 0);
    }
}

}  // namespace trx
