// Method trace: the methods keyword selects Java methods by class and method name; a class's methods are marked when
// it is loaded, and the profiling interface's method events, which method trace then takes for itself, bring each
// call of a marked method here. A specification that ends in "()" asks for the values of the arguments at entry and
// of the result at exit. Later specifications override earlier ones, and one that begins with "!" excludes.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "classes/class_model.h"
#include "classes/object_class.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "diagnostics_state.h"
#include "engine/data_area.h"
#include "engine/java_stack.h"
#include "instance.h"
#include "java_objects.h"
#include "jvmpi.h"
#include "platform/host.h"
#include "trace/method_trace.h"

// Selects methods by specification and records their entries, exits, arguments and results.
// dgProcessMethodSpecs parses the keyword into a list of these structures, dgSetClassMethodFlags
// turns the list into flags on the methods of a class, and dgMethodTraceInit switches on the
// method events. From then on dgTraceMethod looks at the flags alone, not at the list, so a
// specification added after a class was marked does not reach that class by itself. Texts of
// arguments are built in the thread's format buffer, which the next formatting on that thread
// overwrites.
struct MethodTraceSpec {
    char eyecatcher[4];  // "DGME"
    uint32_t size;
    uint32_t version;
    uint32_t modification;
    uint32_t include;  // 0 for a specification that began with "!"
    char* classPattern;   // null: any class
    char* methodPattern;  // null: any method
    uint32_t values;
    // kLeadingStar and kTrailingStar, alone or together; of no effect while the pattern is null.
    uint32_t classWildcards;
    uint32_t methodWildcards;
    // The list keeps the order in which the specifications were given, since that order decides
    // which one wins.
    MethodTraceSpec* next;
};
// Eleven fields of four bytes, which holds only where pointers have 32 bits. The code below relies
// on the same when it turns a 32-bit word into an object's address.
static_assert(sizeof(MethodTraceSpec) == 44);

namespace {

constexpr uint32_t kLeadingStar = 1;  // the name must end with the pattern
constexpr uint32_t kTrailingStar = 2;  // the name must begin with it
constexpr size_t kFormatSize = 1024;
constexpr int kStringShown = 80;

// Answers a reference, so that an assignment through it changes the head of the list in dgData.
MethodTraceSpec*& firstSpec() { return *reinterpret_cast<MethodTraceSpec**>(&dgData.methodSpecs); }

// The text is a part of a longer one and has no terminator of its own, so the copy adds it. The
// caller owns the copy.
char* copyOf(std::string_view text) {
    auto* copy = static_cast<char*>(sysMalloc(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace

// Strips a star from either end and leaves the rest as the pattern: "*abc*" gives "abc" with both
// flags, "get*" gives "get" with kTrailingStar, and "a*b" is refused. "*", "**" and an empty text
// all leave the pattern null, which matches any name.
int dgParseWildcard(std::string_view text, char*& pattern, uint32_t& flags) {
    pattern = nullptr;
    flags = 0;
    if (text == "*") return JNI_OK;
    if (text.size() > 1 && text[0] == '*') {
        text.remove_prefix(1);
        flags |= kLeadingStar;
    }
    if (!text.empty() && text.back() == '*') {
        text.remove_suffix(1);
        flags |= kTrailingStar;
    }
    if (text.find('*') != text.npos) {
        jio_fprintf(stderr, "JVMDG130: Invalid wildcard in method trace\n");
        return JNI_EINVAL;
    }
    if (text.empty()) return JNI_OK;
    pattern = copyOf(text);
    return pattern ? JNI_OK : JNI_ENOMEM;
}

// The pattern holds no stars any more; the flags alone say how it is compared. "get" with
// kTrailingStar matches "getName" but not "forget", and with kLeadingStar it is the other way
// round.
bool dgMatchMethodName(const char* pattern, uint32_t flags, std::string_view name) {
    if (!pattern) return true;
    const std::string_view wanted = pattern;
    switch (flags) {
        case 0: return name == wanted;
        case kLeadingStar: return name.ends_with(wanted);
        case kTrailingStar: return name.starts_with(wanted);
        case kLeadingStar | kTrailingStar: return name.find(wanted) != name.npos;
        default: jio_fprintf(stderr, "JVMDG136: Invalid method trace match flag %d\n", flags); return false;
    }
}

namespace {

int parseSpec(std::string_view field, MethodTraceSpec& spec) {
    if (field.empty()) {
        jio_fprintf(stderr, "JVMDG125: Null method trace specification\n");
        return JNI_EINVAL;
    }
    // "()" on its own is too short to count as a request for values and is refused below as
    // misplaced parentheses.
    if (field.size() >= 3 && field.ends_with("()")) {
        spec.values = 1;
        field.remove_suffix(2);
    }
    if (field.find_first_of("()") != field.npos) {
        jio_fprintf(stderr, "JVMDG127: Misplaced parentheses in method trace specification\n");
        return JNI_EINVAL;
    }
    spec.include = 1;
    if (field.starts_with('!')) {
        spec.include = 0;
        field.remove_prefix(1);
    }
    // The first dot separates class and method, so packages must be written with slashes, as in
    // the class names themselves. "!java/lang/String.get*()" gives include 0, values 1, the class
    // "java/lang/String" and the method pattern "get" with kTrailingStar. Without a dot the whole
    // field is the class, and all its methods are meant.
    const size_t dot = field.find('.');
    const std::string_view classPart = field.substr(0, dot);
    const std::string_view methodPart = dot == field.npos ? std::string_view("*") : field.substr(dot + 1);
    if (int status = dgParseWildcard(classPart, spec.classPattern, spec.classWildcards)) return status;
    return dgParseWildcard(methodPart, spec.methodPattern, spec.methodWildcards);
}

// ---- Values ----

struct Formatter {
    // add checks against kFormatSize, not against the real size of the buffer. A shorter buffer is
    // allowed only where what is written to it has a smaller limit of its own, as with
    // addStringText.
    char* buffer;
    size_t used = 0;
    // Set by the first piece that does not fit. Later pieces are then dropped too, even short
    // ones, so the text has no gap in the middle.
    bool full = false;

    [[gnu::format(printf, 2, 3)]] void add(const char* format, ...) {
        if (full) return;
        char piece[kFormatSize];
        va_list values;
        va_start(values, format);
        const int length = jio_vsnprintf(piece, sizeof(piece), format, values);
        va_end(values);
        // The added 1 is the terminator: with 1000 characters used, a piece of 23 still fits and
        // one of 24 does not. The buffer is left as it was, ending with the last whole piece.
        if (length < 0 || used + length + 1 > kFormatSize) {
            jio_fprintf(stderr, "JVMDG126: Length of dgMethodFmt exceeded\n");
            full = true;
            return;
        }
        std::memcpy(buffer + used, piece, length + 1);
        used += length;
    }
};

bool isString(const ClassBlock* clazz) { return clazz && std::strcmp(clazz->name, "java/lang/String") == 0; }

// The first characters of a string, with a note of how many were left out.
void addStringText(Formatter& out, Object* string) {
    const JavaString* text = JavaString::from(string);
    const std::span<const uint16_t> chars = text->charsIn(loadRelaxed(text->value));
    const int length = static_cast<int>(chars.size());
    // A string of 100 characters shows 80 and then " (20 bytes truncated)".
    const int shown = length < kStringShown ? length : kStringShown;
    char visible[kStringShown + 1];
    // Each 16-bit character is cut to its low byte, so U+0141 shows as 'A'.
    for (int index = 0; index < shown; index++) visible[index] = static_cast<char>(chars[index]);
    visible[shown] = '\0';
    out.add(" (%s)", visible);
    if (length > shown) out.add(" (%d bytes truncated)", length - shown);
}

// The machine's own formatter has no floating-point conversions, so a number is written by the C library first.
std::array<char, 400> floatingText(const char* format, double value) {
    // The longest double under "%f" has 309 digits before the point and 6 after it, which fits
    // with its sign.
    std::array<char, 400> text;
    std::snprintf(text.data(), text.size(), format, value);
    return text;
}

// The signature of one type, from its first letter; answers where the next begins.
const char* endOfType(const char* type) {
    while (*type == '[') type++;
    // A class name runs to its ';' and may contain any of the type letters, so it has to be
    // skipped as a whole. "[[I" ends after the 'I'.
    if (*type == 'L') {
        while (*type && *type != ';') type++;
    }
    // At the end of the text the pointer stays on the terminator, so that a caller's loop stops
    // there.
    return *type ? type + 1 : type;
}

void formatValue(Formatter& out, char letter, std::string_view type, const StackSlot* slot, ExecEnv* ee) {
    uint32_t word;
    // Right for values of one slot. Long and double take two slots and are read through the
    // interpreter's own functions instead.
    std::memcpy(&word, slot, sizeof(word));
    switch (letter) {
        case 'J': {
            const auto value = static_cast<uint64_t>(jvm.xe.xeGetLocalLong(ee, const_cast<StackSlot*>(slot)));
            out.add("Long = 0x%08X%08X", static_cast<uint32_t>(value >> 32), static_cast<uint32_t>(value));
            return;
        }
        case 'D': {
            const double value = jvm.xe.xeGetLocalDouble(ee, const_cast<StackSlot*>(slot));
            // The array is a temporary that lives until add has returned, by which time its text
            // has been copied.
            out.add("Double = %s", floatingText("%g", value).data());
            return;
        }
        case 'Z': out.add("Bool = %s", word ? "True" : "False"); return;
        case 'S': out.add("Short = %d", static_cast<int>(word & 0xFFFF)); return;
        case 'B': out.add("Byte = 0x%02X ('%c')", word & 0xFF, static_cast<char>(word)); return;
        case 'C': out.add("Char = 0x%04X ('%c')", word & 0xFFFF, static_cast<char>(word)); return;
        case 'I': out.add("Integer = %d", static_cast<int32_t>(word)); return;
        case 'F': {
            float value;
            std::memcpy(&value, &word, sizeof(value));
            out.add("Float = %s", floatingText("%f", value).data());
            return;
        }
        case '[':
        case 'L': {
            auto* object = reinterpret_cast<Object*>(static_cast<uintptr_t>(word));
            char typeText[256];
            // The type points into the method's signature and is not terminated, so it is copied
            // for "%s" and cut at 255 characters.
            const size_t length = std::min(type.size(), sizeof(typeText) - 1);
            std::memcpy(typeText, type.data(), length);
            typeText[length] = '\0';
            out.add("%s = 0x%p", typeText, object);
            // An array of strings begins with '[' and does not match, so just its address is
            // shown.
            if (type == "Ljava/lang/String;") {
                if (object) {
                    addStringText(out, object);
                } else {
                    out.add(" (NULL)");
                }
            }
            return;
        }
        // Nothing is added to the text for an unknown letter.
        default: jio_fprintf(stderr, "JVMDG138: Invalid Signature type = %c\n", letter);
    }
}

// The arguments are the first locals of the newest frame, which is the method's own.
void dgFmtInputValues(Formatter& out, ExecEnv* ee, const MethodBlock& method, bool isStatic) {
    FrameIterator frame;
    jvm.xe.xeFrameFirst(ee, &frame);
    if (!jvm.xe.xeFrameValid(&frame) || jvm.xe.xeFrameMethod(&frame) != &method) return;
    // Local 0 of an instance method is the receiver, which traceEntry reports separately.
    int32_t local = isStatic ? 0 : 1;
    bool first = true;
    for (const char* type = method.signature + 1; *type && *type != ')';) {
        const char* next = endOfType(type);
        const StackSlot* slot = jvm.xe.xeFrameLocalAddress(&frame, local);
        if (!slot) return;
        out.add("%s", first ? " " : ", ");
        formatValue(out, *type, {type, static_cast<size_t>(next - type)}, slot, ee);
        // Long and double fill two locals. For an instance method with "(IJLjava/lang/String;)V"
        // the arguments are read from locals 1, 2 and 4.
        local += *type == 'J' || *type == 'D' ? 2 : 1;
        first = false;
        type = next;
    }
}

// ---- Recording ----

char* formatBuffer(ExecEnv* ee) {
    // ztcAppFormat shares this buffer and may have allocated it, so kFormatSize must equal the
    // size used there.
    if (!ee->traceFormatBuffer) {
        ee->traceFormatBuffer = static_cast<char*>(sysMalloc(kFormatSize));
        if (!ee->traceFormatBuffer) {
            jvm.xm.xmPanic(ee, kPanicOutOfMemory, "JVMDG139: Cannot obtain memory for dgMethodfmt\n");
        }
    }
    // Empties what an earlier formatting on this thread left, so a method without arguments does
    // not show old text.
    ee->traceFormatBuffer[0] = '\0';
    return ee->traceFormatBuffer;
}

// Answers whether a compile hook is installed. While one is, dgTraceMethod leaves out the values,
// even for methods that are not compiled themselves.
bool compilerRuns() { return jvm.xe.data && loadRelaxed(jvm.xe.data->hooks.compileClass) != nullptr; }

template <typename... Values>
void record(TracePoint point, Values... values) {
    // Spares the recording of a point that is off; the arguments have been worked out by the
    // caller before that.
    if (point.isOn()) trace::record(point, values...);
}

void traceEntry(ExecEnv* ee, MethodBlock& method, Object* receiver, bool values) {
    const char* className = method.clazz->name;
    const bool isStatic = method.isStatic();
    if (method.isNative() || method.isCompiled() || !values) {
        using namespace tp;
        // Native is tested before compiled, and the same order is kept in traceExit, so the entry
        // and exit of a method use matching points.
        const TracePoint point = method.isNative()     ? (isStatic ? mtStaticEntryNative : mtInstanceEntryNative)
                                 : method.isCompiled() ? (isStatic ? mtStaticEntryCompiled : mtInstanceEntryCompiled)
                                                       : (isStatic ? mtStaticEntry : mtInstanceEntry);
        if (isStatic) {
            record(point, className, method.name, method.signature);
        } else {
            // Instance points take the receiver and a text for it between the method and the last
            // argument. The text is empty here, since it belongs to entries with values.
            record(point, className, method.name, receiver, "", method.signature);
        }
        return;
    }
    // addStringText writes at most 83 characters for the string and 29 for the note of what was
    // left out, 113 bytes with the terminator, so 120 are enough although add would allow more.
    char receiverText[kStringShown + 40] = "";
    Formatter text{formatBuffer(ee)};
    // For a method of String itself the receiver's own characters are shown beside its address.
    if (!isStatic && isString(method.clazz) && receiver) {
        Formatter receiverFormat{receiverText};
        addStringText(receiverFormat, receiver);
    }
    dgFmtInputValues(text, ee, method, isStatic);
    const char* shown = text.used ? text.buffer : "<none>";
    if (isStatic) {
        record(tp::mtStaticEntryValues, className, method.name, shown);
    } else {
        record(tp::mtInstanceEntryValues, className, method.name, receiver, receiverText, shown);
    }
}

void dgFmtReturnValue(const MethodBlock& method, bool isStatic, const void* result) {
    using namespace tp;
    DG_DEBUG("dgFmtReturnValue entered");
    const char* className = method.clazz->name;
    const char* type = std::strchr(method.signature, ')');
    // The result type follows the ')' of the signature. A signature without one is treated as
    // void.
    const char letter = type ? type[1] : 'V';
    // A missing result is recorded like a void one, whatever the signature says.
    if (letter == 'V' || !result) {
        record(isStatic ? mtStaticReturnVoid : mtInstanceReturnVoid, className, method.name);
        return;
    }
    uint32_t word;
    // Result types of up to 32 bits are taken from this word. Long and double copy all 8 bytes
    // from the result again.
    std::memcpy(&word, result, sizeof(word));
    switch (letter) {
        case 'J': {
            int64_t value;
            std::memcpy(&value, result, sizeof(value));
            record(isStatic ? mtStaticReturnLong : mtInstanceReturnLong, className, method.name, value);
            return;
        }
        case 'D': {
            double value;
            std::memcpy(&value, result, sizeof(value));
            record(isStatic ? mtStaticReturnDouble : mtInstanceReturnDouble, className, method.name, value);
            return;
        }
        case 'Z': record(isStatic ? mtStaticReturnBoolean : mtInstanceReturnBoolean, className, method.name, word); return;
        case 'S': record(isStatic ? mtStaticReturnShort : mtInstanceReturnShort, className, method.name, word); return;
        case 'B': record(isStatic ? mtStaticReturnByte : mtInstanceReturnByte, className, method.name, word); return;
        case 'C': record(isStatic ? mtStaticReturnChar : mtInstanceReturnChar, className, method.name, word); return;
        case 'I': record(isStatic ? mtStaticReturnInt : mtInstanceReturnInt, className, method.name, word); return;
        case 'F': {
            float value;
            std::memcpy(&value, &word, sizeof(value));
            record(isStatic ? mtStaticReturnFloat : mtInstanceReturnFloat, className, method.name,
                   static_cast<double>(value));
            return;
        }
        case '[':
        case 'L': {
            auto* object = reinterpret_cast<Object*>(static_cast<uintptr_t>(word));
            // 18 is the length of "Ljava/lang/String;", and the comparison starts right after the
            // ')', so an array of strings takes the other branch.
            if (std::strncmp(type + 1, "Ljava/lang/String;", 18) == 0) {
                char text[kStringShown + 40] = "";
                Formatter out{text};
                // A null string leaves the text empty; its null address is still recorded.
                if (object) addStringText(out, object);
                record(isStatic ? mtStaticReturnString : mtInstanceReturnString, className, method.name, object,
                       text);
            } else {
                record(isStatic ? mtStaticReturnReference : mtInstanceReturnReference, className, method.name,
                       type + 1, object);
            }
            return;
        }
        default:
            jio_fprintf(stderr, "JVMDG137: Invalid Signature type = %d SIGNATURE_VOID = %c\n", letter, 'V');
    }
}

void traceExit(ExecEnv* ee, MethodBlock& method, const void* result, bool values) {
    using namespace tp;
    const bool isStatic = method.isStatic();
    const char* className = method.clazz->name;
    // Comes before the result is looked at: a method that ends with an exception has none to show.
    if (ee->exceptionPending) {
        // This text stays when an exception is flagged but no object is there to name it.
        char exceptionText[257] = "*** Exception information unavailable ***";
        if (Object* exception = ee->pendingException) {
            jvm.cl.clClassName2String(ee, plainClassOf(exception)->name, exceptionText, sizeof(exceptionText));
        }
        const TracePoint point = method.isNative()     ? (isStatic ? mtStaticThrowNative : mtInstanceThrowNative)
                                 : method.isCompiled() ? (isStatic ? mtStaticThrowCompiled : mtInstanceThrowCompiled)
                                                       : (isStatic ? mtStaticThrow : mtInstanceThrow);
        record(point, className, method.name, exceptionText);
        return;
    }
    // Native and compiled methods get the plain exit points even when values were asked for, as at
    // entry.
    if (values && !method.isNative() && !method.isCompiled()) return dgFmtReturnValue(method, isStatic, result);
    const TracePoint point = method.isNative()     ? (isStatic ? mtStaticExitNative : mtInstanceExitNative)
                             : method.isCompiled() ? (isStatic ? mtStaticExitCompiled : mtInstanceExitCompiled)
                                                   : (isStatic ? mtStaticExit : mtInstanceExit);
    record(point, className, method.name);
}

// ---- The Java call stack ----

// Under the callstack keyword each thread keeps the methods it is in, the newest last, which its thread dump shows. A
// record that does not add up must not stop the machine: an exit also drops the entries above its own, whose exits
// never came, and an exit whose entry was never recorded, such as that of a frame entered before method events were
// on, changes nothing.
void enterCallStack(ExecEnv* ee, MethodBlock* method) {
    constexpr int32_t kGrowth = 256;
    MethodTraceStack& stack = ee->methodTraceStack;
    // The depth is raised before the store, so the first method lies at index 1 and index 0 stays
    // unused. Starting from an empty stack, the first entry allocates 256 places, and the entry
    // that brings the depth to 256 makes it 512.
    if (++stack.depth >= stack.capacity) {
        auto* methods = static_cast<MethodBlock**>(sysCalloc(stack.capacity + kGrowth, sizeof(MethodBlock*)));
        if (!methods) jvm.xm.xmPanic(ee, kPanicOutOfMemory, "JVMDG157: Cannot obtain memory for Java stack trace\n");
        MethodBlock** old = stack.methods;
        // Copying comes before the new array is put in place and freeing comes last, so at each
        // step stack.methods names an array that is filled and still allocated.
        if (old) std::copy_n(old, stack.capacity, methods);
        stack.methods = methods;  // a thread dump may read the stack of this thread at any time
        stack.capacity += kGrowth;
        sysFree(old);
    }
    stack.methods[stack.depth] = method;
}

void leaveCallStack(ExecEnv* ee, const MethodBlock* method) {
    MethodTraceStack& stack = ee->methodTraceStack;
    // The search runs from the newest entry down, so a recursive method gives up its innermost
    // call. With A, B and C on the stack, an exit of A leaves it empty, an exit of B leaves A, and
    // an exit of D finds nothing. Index 0 is not searched, as it holds no method.
    for (int32_t depth = stack.depth; depth > 0; depth--) {
        if (stack.methods[depth] == method) {
            stack.depth = depth - 1;
            return;
        }
    }
}

}  // namespace

int dgProcessMethodSpecs(const char* specs) {
    const std::string_view list = specs ? specs : "";
    if (list.empty()) {
        jio_fprintf(stderr, "JVMDG129: At least one method is required\n");
        return JNI_EINVAL;
    }
    // The new specifications are chained apart from the list in use and joined to it after all
    // have been parsed, so one bad field keeps the whole keyword from taking effect.
    MethodTraceSpec* added = nullptr;
    MethodTraceSpec** link = &added;
    const int status = dgForEachField(list, [&](std::string_view field) {
        auto* spec = static_cast<MethodTraceSpec*>(sysCalloc(1, sizeof(MethodTraceSpec)));
        if (!spec) {
            jio_fprintf(stderr, "JVMDG128: Out of memory handling methods\n");
            return JNI_ENOMEM;
        }
        *spec = {{'D', 'G', 'M', 'E'}, sizeof(MethodTraceSpec), 1, 2};
        *link = spec;
        // The structure is zeroed and linked before it is parsed, so its patterns are null until
        // parseSpec sets them.
        link = &spec->next;
        return parseSpec(field, *spec);
    });
    if (status != JNI_OK) return status;
    // Joined at the end, so that specifications from a later call override those already there.
    MethodTraceSpec** end = &firstSpec();
    while (*end) end = &(*end)->next;
    *end = added;
    return JNI_OK;
}

int dgKeepCallStacks() {
    // The flag is enough for dgMethodTraceInit to switch on the method events, even without any
    // specification.
    jvm.dg.keepCallStacks = 1;
    return JNI_OK;
}

int dgMethodTraceInit() {
    // With no specification, no triggers and no call stacks to keep, nothing would use the events,
    // and they stay off.
    if (!firstSpec() && !jvm.dg.methodTriggersOn && !jvm.dg.keepCallStacks) return JNI_EINVAL;
    auto* profiling = static_cast<JVMPI_Interface*>(jvmpi_interface());
    for (int event : {JVMPI_EVENT_METHOD_ENTRY, JVMPI_EVENT_METHOD_EXIT}) {
        // The event is requested for the machine as a whole, not for marked methods, so
        // dgTraceMethod has to sort them out by their flags.
        if (int status = profiling->EnableEvent(event, nullptr)) {
            jio_fprintf(stderr, "JVMDG135 Error %d from JVMPI EnableEvent\n", status);
            return status;
        }
    }
    return JNI_OK;
}

namespace {

// Later specifications override earlier ones: an exclusion takes back what an earlier inclusion gave.
void dgMarkTracedMethods(ClassBlock* clazz) {
    for (const MethodTraceSpec* spec = firstSpec(); spec; spec = spec->next) {
        if (!dgMatchMethodName(spec->classPattern, spec->classWildcards, clazz->name)) continue;
        for (MethodBlock& method : clazz->declaredMethods()) {
            if (!dgMatchMethodName(spec->methodPattern, spec->methodWildcards, method.name)) continue;
            if (!spec->include) {
                // Both flags go, so a later inclusion without "()" does not bring the values back.
                method.clearInternalFlags(MethodBlock::kTraced | MethodBlock::kTraceValues);
                continue;
            }
            // Cleared first because the last match also decides about values: "Foo.get*()"
            // followed by "Foo.getName" leaves getName traced without them.
            method.clearInternalFlags(MethodBlock::kTraceValues);
            method.addInternalFlags(MethodBlock::kTraced | (spec->values ? MethodBlock::kTraceValues : 0));
        }
    }
}

}  // namespace

void dgSetClassMethodFlags(ExecEnv* ee, ClassBlock* clazz) {
    // The two kinds of marking are independent: a method may have a trigger without being traced,
    // and the other way round.
    if (jvm.dg.markNewClasses) dgMarkTracedMethods(clazz);
    if (jvm.dg.methodTriggersOn) dgMarkTriggerMethods(ee, clazz);
}

// Receives the events of method entry and exit; data is the receiver at entry and points to the
// result at exit.
void dgTraceMethod(ExecEnv* ee, MethodBlock* method, void* data, int isEntry) {
    if (!ee || !method) return;
    DG_DEBUG("dgTraceMethod Entry %s.%s", method->clazz->name, method->name);
    const bool triggers = method->hasInternalFlag(MethodBlock::kTraceTrigger);
    // The trigger check comes before the record at entry and after it at exit, so the method's own
    // two records lie between the checks. Whatever the entry check switches is already in force
    // when the entry is recorded.
    if (isEntry && triggers) dgCheckMethodTriggers(ee, method, true);
    // The call stack takes in all methods that arrive here, marked or not, since a dump with just
    // the traced ones would show gaps.
    if (jvm.dg.keepCallStacks && isEntry) enterCallStack(ee, method);
    if (jvm.dg.keepCallStacks && !isEntry) leaveCallStack(ee, method);
    if (method->hasInternalFlag(MethodBlock::kTraced)) {
        const bool values = method->hasInternalFlag(MethodBlock::kTraceValues) && !compilerRuns();
        if (isEntry) {
            traceEntry(ee, *method, static_cast<Object*>(data), values);
        } else {
            traceExit(ee, *method, data, values);
        }
    }
    if (!isEntry && triggers) dgCheckMethodTriggers(ee, method, false);
    DG_DEBUG("dgTraceMethod Exit %s.%s", method->clazz->name, method->name);
}
