// The trace keywords: read from the system properties, and then applied or handed to the engine.

#include <charconv>
#include <cstring>

#include "diagnostics_state.h"
#include "instance.h"
#include "platform/host.h"

namespace {

using Slot = const char* TraceKeywords::*;

// A keyword is present when its slot is not null; an empty value is stored as "". A row with a
// null slot must also have no short form, since setAbbreviatedKeyword stores through the slot
// unchecked.
struct Keyword {
    const char* property;
    Slot slot;
    bool hasShortForm = true;
};

// In the order of reading, which is also the order in which abbreviations are tried.
constexpr Keyword kKeywords[] = {
    {"debug", &TraceKeywords::debug},
    {"properties", &TraceKeywords::properties},
    {"buffers", &TraceKeywords::buffers},
    {"applids", &TraceKeywords::applids},
    {"initialization", &TraceKeywords::initialization},
    {"resettable", &TraceKeywords::resettable, false},
    {"highuse", &TraceKeywords::highuse},
    {"minimal", &TraceKeywords::minimal},
    {"maximal", &TraceKeywords::maximal},
    {"count", &TraceKeywords::count},
    {"print", &TraceKeywords::print},
    {"iprint", &TraceKeywords::iprint},
    {"platform", &TraceKeywords::platform},
    {"external", &TraceKeywords::external},
    {"exception", &TraceKeywords::exception},
    {"exception.output", &TraceKeywords::exceptionOutput, false},
    {"state.output", &TraceKeywords::stateOutput},
    {"format", &TraceKeywords::format},
    {"output", &TraceKeywords::output},
    {"suspend", &TraceKeywords::suspend},
    {"resume", &TraceKeywords::resume},
    {"numbuffers", nullptr, false},  // checked, and has no effect
    {"methods", &TraceKeywords::methods},
    {"callstack", &TraceKeywords::callstack},
    {"trigger", &TraceKeywords::trigger},
    {"suspendcount", &TraceKeywords::suspendcount},
    {"resumecount", &TraceKeywords::resumecount},
};

// The short form overrides the properties before this one, and is overridden by the rest.
constexpr Slot kFirstAfterShortForm = &TraceKeywords::methods;

int setAbbreviatedKeyword(std::string_view abbreviation, const char* value) {
    constexpr size_t kShortestAbbreviation = 3;
    if (abbreviation.size() < kShortestAbbreviation) {
        jio_fprintf(stderr, "JVMDG201: Keyword abbreviation too short\n");
        return JNI_EINVAL;
    }
    // The first row that begins with the abbreviation wins. "sus" sets suspend, and it takes
    // "suspendc" to reach suspendcount. "res" passes over resettable, which has no short form, and
    // sets resume.
    for (const Keyword& keyword : kKeywords) {
        if (!keyword.hasShortForm || dgKeywordPrefix(keyword.property, abbreviation) != 0) continue;
        dgData.keywords.*keyword.slot = value;
        return JNI_OK;
    }
    jio_fprintf(stderr, "JVMDG202: Invalid short form keyword\n");
    return JNI_EINVAL;
}

// Splits the text in place; the values stay pointers into it.
int dgMatchKeyword(char* items) {
    // strsep also returns the empty piece between two separators or after a trailing one, so
    // "sus;" sets suspend and then fails with JVMDG201.
    while (char* value = strsep(&items, ";")) {
        // Cuts at the first '=' alone, so "out=a=b" gives output the value "a=b". Without '=' the
        // value becomes null, and "" is stored to mark the keyword as present.
        const char* abbreviation = strsep(&value, "=");
        if (int status = setAbbreviatedKeyword(abbreviation, value ? value : "")) return status;
    }
    return JNI_OK;
}

int readShortForm(JvmInstance* instance) {
    const char* items;
    int status = dgGetDgProperty(instance, "kyx.dg", &items, true);
    // The cast is sound because dgGetDgProperty returned a heap copy. The copy is not freed, since
    // the keyword slots point into it. Without items the status tells an absent property from a
    // lack of memory.
    return items ? dgMatchKeyword(const_cast<char*>(items)) : status;
}

int readKeyword(JvmInstance* instance, const Keyword& keyword) {
    // Room for the 11 characters of the prefix and the longest property, "exception.output" with
    // 16, plus the terminator: 28 bytes. A longer keyword in the table must still fit.
    char name[48] = "kyx.dg.trc.";
    const char* value;
    int status =
        dgGetDgProperty(instance, std::strcat(name, keyword.property), &value, keyword.slot != &TraceKeywords::resettable);
    // An absent property leaves the slot as it is, so a value set earlier by the short form
    // survives.
    if (value && keyword.slot) dgData.keywords.*keyword.slot = value;
    if (value && !keyword.slot && status == JNI_OK) status = dgCheckBufferCount(value);
    return status;
}

// Decides whether tracing is turned on at all; debug alone does not do it. The null test passes
// over numbuffers, which has no slot.
bool anyKeywordButDebug() {
    for (const Keyword& keyword : kKeywords) {
        if (keyword.slot && keyword.slot != &TraceKeywords::debug && dgData.keywords.*keyword.slot) return true;
    }
    return false;
}

// Resolves an empty path to the default file and stores the result through the reference, so that
// applyKeywords gives the engine the same path. The allocated path is not freed for that reason.
int readPropertiesFile(const char*& path) {
    static constexpr char kDefaultName[] = "/KYXTRACE.properties";
    // Without a Java home the leading slash is skipped, which leaves a name relative to the
    // working directory.
    if (*path == '\0' && !dgData.javaHome) path = kDefaultName + 1;
    if (*path == '\0') {
        // sizeof counts the terminator of the default name, so the sum leaves room for the joined
        // path.
        auto* inHome = static_cast<char*>(sysMalloc(std::strlen(dgData.javaHome) + sizeof(kDefaultName)));
        if (!inHome) {
            jio_fprintf(stderr, "JVMDG082: Out of memory while processing properties file\n");
            return JNI_ENOMEM;
        }
        path = std::strcat(std::strcpy(inHome, dgData.javaHome), kDefaultName);
    }
    return dgProcessPropertiesFile(path);
}

// Fits dgCheckForBacktrace, which takes a plain pointer, to the reference that a table row
// expects.
int checkSelection(const char*& value) { return dgCheckForBacktrace(value); }

int suspend(const char*&) {
    dgData.suspendTrace(DgData::kSuspended);
    return JNI_OK;
}

int resume(const char*&) {
    dgData.resumeTrace(DgData::kSuspended);
    return JNI_OK;
}

// What becomes of each keyword that is present, in this order.
constexpr struct Application {
    Slot slot;
    // Null when the engine is not told about the keyword.
    const char* engineKeyword;
    // May replace the value, which the engine then receives in its new form. Null when there is
    // nothing for the machine to do.
    int (*apply)(const char*& value);
} kApplications[] = {
    {&TraceKeywords::debug, "DEBUG"},
    {&TraceKeywords::resettable, "RESETTABLE"},
    {&TraceKeywords::properties, "PROPERTIES", readPropertiesFile},
    {&TraceKeywords::buffers, "BUFFERS"},
    {&TraceKeywords::applids, nullptr, [](const char*& list) { return dgProcessApplids(list); }},
    {&TraceKeywords::minimal, "MINIMAL", checkSelection},
    {&TraceKeywords::maximal, "MAXIMAL", checkSelection},
    {&TraceKeywords::count, "COUNT", checkSelection},
    {&TraceKeywords::print, "PRINT", checkSelection},
    {&TraceKeywords::iprint, "IPRINT", checkSelection},
    {&TraceKeywords::platform, "PLATFORM", checkSelection},
    {&TraceKeywords::external, "EXTERNAL", checkSelection},
    {&TraceKeywords::exception, "EXCEPTION", checkSelection},
    {&TraceKeywords::exceptionOutput, "EXCEPTION.OUTPUT"},
    {&TraceKeywords::stateOutput, "STATE.OUTPUT"},
    {&TraceKeywords::output, "OUTPUT"},
    {&TraceKeywords::trigger, nullptr, [](const char*& clauses) { return dgParseTrigger(clauses); }},
    {&TraceKeywords::resumecount, nullptr, [](const char*& count) { return dgSetInitialSuspendCount(count, true); }},
    {&TraceKeywords::suspendcount, nullptr, [](const char*& count) { return dgSetInitialSuspendCount(count, false); }},
    {&TraceKeywords::methods, nullptr, [](const char*& specs) { return dgProcessMethodSpecs(*specs ? specs : "*.*"); }},
    {&TraceKeywords::suspend, nullptr, suspend},
    {&TraceKeywords::resume, nullptr, resume},
    {&TraceKeywords::callstack, nullptr, [](const char*&) { return dgKeepCallStacks(); }},
};

int applyKeywords(ZtOption* options) {
    for (const Application& step : kApplications) {
        const char*& value = dgData.keywords.*step.slot;
        if (!value) continue;
        // Runs before the option is written, so a refused value is not passed on. The steps before
        // a failing one stay applied.
        if (int status = step.apply ? step.apply(value) : JNI_OK) return status;
        // The caller's array must have room for a row per application and a zeroed one after them.
        if (step.engineKeyword) *options++ = {step.engineKeyword, value};
    }
    return JNI_OK;
}

}  // namespace

// Absence is no error: the result is JNI_OK with a null value. A property that exists yields a
// heap copy owned by the caller, empty if it has no text. Null with JNI_ENOMEM means that the copy
// failed.
int dgGetDgProperty(JvmInstance* instance, const char* name, const char** value, bool announce) {
    *value = nullptr;
    PropertyEntry* entry = jvm.ci.ciFindProperty(instance, name);
    if (!entry) return JNI_OK;
    const char* text = jvm.ci.ciGetPropertyValue(instance, entry);
    *value = sysStrdup(text ? text : "");
    if (!*value) return JNI_ENOMEM;
    if (announce) jio_fprintf(stderr, "JVMDG200: Diagnostics system property %s%s%s\n", name, **value ? "=" : "", *value);
    return JNI_OK;
}

int dgProcessProperties(JvmInstance* instance) {
    for (const Keyword& keyword : kKeywords) {
        // Reads the short form just before methods. So "out=x" in kyx.dg beats kyx.dg.trc.output,
        // while kyx.dg.trc.methods beats "met=x". The marker slot must stay in the table, or the
        // short form is not read.
        if (int status = keyword.slot == kFirstAfterShortForm ? readShortForm(instance) : JNI_OK) return status;
        if (int status = readKeyword(instance, keyword)) return status;
    }
    return JNI_OK;
}

int dgCheckForBacktrace(const char* selection) {
    return dgForEachField(selection, [](std::string_view item) {
        if (dgKeywordEquals(item, "backtrace") != 0) return JNI_OK;
        jio_fprintf(stderr, "JVMDG163: The Backtrace trace option is not supported on this platform.\n");
        return JNI_ERR;
    });
}

// The count has no effect, but one that no machine could hold is a mistake: at the smallest buffer, 4 KB, the address
// space holds a million.
int dgCheckBufferCount(const char* count) {
    constexpr uint32_t kMostBuffers = 1 << 20;
    const char* end = count + std::strlen(count);
    uint32_t value = 0;
    auto [stop, error] = std::from_chars(count, end, value);
    // from_chars into an unsigned type refuses signs and reports overflow, so 4294967297 fails
    // instead of wrapping to 1. The stop test refuses "12x".
    if (*count != '\0' && error == std::errc{} && stop == end && value >= 1 && value <= kMostBuffers) return JNI_OK;
    jio_fprintf(stderr, "Bad number of trace buffers: %s (a count from 1 to %u)\n", count, kMostBuffers);
    return JNI_EINVAL;
}

int dgInitPhase2() {
    // traceEnabled stays as it was, and with it off dgTraceInitComponent leaves components alone.
    if (!anyKeywordButDebug()) return JNI_OK;
    dgData.traceEnabled = 1;
    // One row per application and one more; the zeroed row after the last option marks the end.
    ZtOption options[std::size(kApplications) + 1] = {};
    int status = applyKeywords(options);
    dgData.traceActivated = 1;
    if (status != JNI_OK) return status;

    // Looked at after applyKeywords, because a properties file read there can set resettable and
    // initialization too. The file's callstack flag is picked up by the callstack row, which
    // follows the properties row.
    if (dgData.keywords.resettable) jvm.dg.resettableTrace = 1;
    if (dgData.keywords.initialization) dgData.resumeTrace(DgData::kHeldForStartup);
    return options[0].keyword ? ztServer().setOptions(ztCurrentThread(), options) : JNI_OK;
}
