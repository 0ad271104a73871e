// The trace properties file. The machine applies its own keywords and checks the rest; the engine then reads the
// file again for its share.

#include <cstring>

#include "core/print.h"
#include "diagnostics_state.h"

namespace {

// For keywords that belong to the engine; it gets their values when it reads the file itself.
int accept(const char*) { return JNI_OK; }

// The empty string is enough, because a keyword counts as present when its slot is not null.
// applyKeywords and dgInitPhase2 look at these slots after the file has been processed.
template <const char* TraceKeywords::*slot>
int setFlag(const char*) {
    dgData.keywords.*slot = "";
    return JNI_OK;
}

template <void (*operation)(ExecEnv*)>
int perform(const char*) {
    // Passes a null ExecEnv, so this suits only operations that ignore their argument, as
    // dgTraceSuspend and dgTraceResume do.
    operation(nullptr);
    return JNI_OK;
}

// A keyword without "=" must be the whole line.
constexpr struct {
    std::string_view keyword;
    int (*apply)(const char* value);
} kLines[] = {
    {"MINIMAL=", dgCheckForBacktrace},
    {"MAXIMAL=", dgCheckForBacktrace},
    {"COUNT=", dgCheckForBacktrace},
    {"PRINT=", dgCheckForBacktrace},
    {"IPRINT=", dgCheckForBacktrace},
    {"PLATFORM=", dgCheckForBacktrace},
    {"EXTERNAL=", dgCheckForBacktrace},
    {"EXCEPTION=", dgCheckForBacktrace},
    {"HIGHUSE=", dgSetHighUse},
    {"NUMBUFFERS=", dgCheckBufferCount},
    {"FORMAT=", accept},
    {"EXCEPTION.OUTPUT=", accept},
    {"STATE.OUTPUT=", accept},
    {"OUTPUT=", accept},
    {"BUFFERS=", accept},
    {"APPLIDS=", dgProcessApplids},
    {"INITIALIZATION", setFlag<&TraceKeywords::initialization>},
    {"RESETTABLE", setFlag<&TraceKeywords::resettable>},
    {"CALLSTACK", setFlag<&TraceKeywords::callstack>},
    {"SUSPEND", perform<dgTraceSuspend>},
    {"RESUME", perform<dgTraceResume>},
    {"METHODS=", dgProcessMethodSpecs},
    {"TRIGGER=", dgParseTrigger},
    {"RESUMECOUNT=", [](const char* count) { return dgSetInitialSuspendCount(count, true); }},
    {"SUSPENDCOUNT=", [](const char* count) { return dgSetInitialSuspendCount(count, false); }},
};

// The line must run to a terminator, as the pieces cut by strsep do: its data is printed and
// passed on as a C string.
int processLine(const char* path, std::string_view line) {
    constexpr std::string_view kPrefix = "kyx.dg.trc.";
    DG_DEBUG("Properties file line: %s", line.data());
    if (line.starts_with("//")) return JNI_OK;
    // The prefix is optional. "kyx.dg.trc.SUSPENDCOUNT=5" loses 11 characters here and then the 13
    // of "SUSPENDCOUNT=", and "5" reaches dgSetInitialSuspendCount.
    if (line.starts_with(kPrefix)) line.remove_prefix(kPrefix.size());
    for (auto [keyword, apply] : kLines) {
        auto compare = keyword.ends_with('=') ? dgKeywordPrefix : dgKeywordEquals;
        if (compare(line, keyword) == 0) return apply(line.data() + keyword.size());
    }
    jio_fprintf(stderr, "JVMDG037: Unrecognized line in %s: \"%s\"\n", path, line.data());
    // An unknown line is reported but does not stop the lines after it.
    return JNI_OK;
}

const char* complaintAbout(FileReading outcome) {
    switch (outcome) {
        case FileReading::CannotOpen: return "JVMDG032: Unable to open properties file";
        case FileReading::NoSize: return "JVMDG033: Unable to determine size of properties file";
        case FileReading::NoMemory: return "JVMDG034: Cannot obtain memory to process";
        // Also covers a file that was read but is empty, since the caller treats a length of 0 as
        // a failure.
        default: return "JVMDG035: Error reading properties file";
    }
}

}  // namespace

int dgProcessPropertiesFile(const char* path) {
    char* rest = nullptr;  // never freed: method specifications and triggers may point into it
    size_t length = 0;
    if (FileReading outcome = dgReadFile(path, &rest, &length); outcome != FileReading::Done || length == 0) {
        jio_fprintf(stderr, "%s %s\n", complaintAbout(outcome), path);
        return JNI_ERR;
    }
    // Done for the whole text before it is split, so the keyword handlers meet blanks in place of
    // tabs.
    for (char* tab = rest; (tab = std::strchr(tab, '\t'));) *tab = ' ';

    int status = JNI_OK;
    while (status == JNI_OK && rest) {
        // Either character ends a line, so "\r\n" leaves an empty piece between the two, which is
        // skipped below. The first line that fails ends the processing.
        const char* line = strsep(&rest, "\r\n");
        if (*line != '\0') status = processLine(path, line);
    }
    DG_DEBUG("Properties file processing complete, RC=%d", status);
    return status;
}
