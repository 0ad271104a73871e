// The engine's keywords, as start options, commands and lines of the trace properties file.

#include <fcntl.h>

#include <cctype>

#include "engine.h"
#include "text.h"

namespace trx {
namespace {

// Null until noteMachineKeywords is called. Only the pointer is kept, so the caller's list, which
// ends with a null entry, must stay in place for as long as options are applied.
const char* const* machineKeywords;

// The path may be part of a longer text, so it is copied into a Line to get the terminating zero
// that fileOpen needs. A failure is reported here, and callers just pass on a status.
int openFile(std::string_view path, int flags) {
    Line name;
    int file = client->fileOpen(nullptr, (name << path).terminated(), flags | O_CLOEXEC, 0666);
    if (file < 0) complain("cannot open \"", path, "\"");
    return file;
}

// Taking the setting as a template argument yields plain functions that fit Keyword::apply. The
// setting changes after the open has succeeded, so a bad path leaves the earlier descriptor in
// use.
template <int Settings::*file>
int openOutput(std::string_view path) {
    int opened = openFile(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND);
    if (opened < 0) return kFailed;
    settings.*file = opened;
    return kOk;
}

template <bool Settings::*flag>
int switchOn(std::string_view) {
    settings.*flag = true;
    return kOk;
}

template <TraceType type>
int select(std::string_view selection) {
    return selectPoints(type, selection);
}

// Indentation is one setting for all printed points, so this also indents those that PRINT
// selects.
int selectIndented(std::string_view selection) {
    settings.indent = true;
    return selectPoints(kPrint, selection);
}

int setBufferSize(std::string_view text) {
    constexpr uint64_t kSmallest = 4 << 10, kLargest = 64 << 20;
    uint32_t number = 0;
    // Parsing stops at the first character that is no digit, and the rest is the unit. Without
    // digits, or with a number too large for 32 bits, `number` stays 0 and the range check below
    // refuses it.
    std::string_view unit(std::from_chars(text.begin(), text.end(), number).ptr, text.end());
    // An unknown unit makes the last comparison false, so the scale is 0 and the size falls below
    // the minimum. "2m" gives 2 * 1048576 = 2097152 bytes, while "2x" gives 0.
    uint64_t scale = unit.empty() ? 1 : equalsIgnoringCase(unit, "k") ? 1 << 10 : equalsIgnoringCase(unit, "m") << 20;
    uint64_t size = number * scale;
    if (size < kSmallest || size > kLargest) {
        complain("the buffer size must lie between 4k and 64m, not \"", text, "\"");
        return kBadOption;
    }
    settings.bufferSize = static_cast<size_t>(size);
    return kOk;
}

// For what the machine says about engines that format from files of their own.
int ignore(std::string_view) { return kOk; }

// Declared ahead because the keyword table names it, while its own lines are looked up in that
// table.
int readPropertiesFile(std::string_view path);

struct Keyword {
    std::string_view name;
    int (*apply)(std::string_view value);
};

constexpr Keyword kKeywords[] = {
    {"MINIMAL", select<kMinimal>},
    {"MAXIMAL", select<kMaximal>},
    {"COUNT", select<kCount>},
    {"PRINT", select<kPrint>},
    {"IPRINT", selectIndented},
    {"PLATFORM", select<kPlatform>},
    {"EXTERNAL", select<kExternal>},
    {"EXCEPTION", select<kException>},
    {"OUTPUT", openOutput<&Settings::outputFile>},
    {"EXCEPTION.OUTPUT", openOutput<&Settings::exceptionFile>},
    {"STATE.OUTPUT", openOutput<&Settings::stateFile>},
    {"BUFFERS", setBufferSize},
    {"PROPERTIES", readPropertiesFile},
    {"DEBUG", switchOn<&Settings::debug>},
    {"RESETTABLE", switchOn<&Settings::resettable>},
    {"TRIGGER", armTrigger},
    {"FORMAT", ignore},
    {"LIBPATH", ignore},
    {"SUFFIX", ignore},
};

const Keyword* findKeyword(std::string_view name) {
    auto found =
        std::ranges::find_if(kKeywords, [&](const Keyword& row) { return equalsIgnoringCase(row.name, name); });
    return found != std::end(kKeywords) ? found : nullptr;
}

bool isMachineKeyword(std::string_view name) {
    for (const char* const* keyword = machineKeywords; keyword && *keyword; keyword++) {
        if (equalsIgnoringCase(*keyword, name)) return true;
    }
    return false;
}

// The engine's own keywords come first; one that only the machine knows is accepted without
// effect.
int applyOption(std::string_view name, std::string_view value) {
    if (settings.debug) complain("option ", name, "=", value);
    if (const Keyword* keyword = findKeyword(name)) return keyword->apply(value);
    if (isMachineKeyword(name)) return kOk;
    complain("unknown option \"", name, "\"");
    return kBadOption;
}

// The machine has read the file first, applied its own lines and reported those that nobody knows.
int applyPropertiesLine(std::string_view line) {
    constexpr std::string_view kPrefix = "kyx.dg.trc.";
    if (line.starts_with(kPrefix)) line.remove_prefix(kPrefix.size());
    while (!line.empty() && std::isblank(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    // Must be noted before takeUntil shortens the line, since a missing value and an empty one
    // look alike afterwards.
    bool hasValue = line.find('=') != line.npos;
    std::string_view name = takeUntil(line, "=");
    const Keyword* keyword = findKeyword(name);
    // RESETTABLE counts only without a value, the other keywords only with one: a bare "PRINT" is
    // passed over, "PRINT=all" is applied. Skipping PROPERTIES keeps a file from reading itself
    // again without end.
    if (!keyword || keyword->apply == readPropertiesFile || hasValue == (keyword->name == "RESETTABLE")) return kOk;
    return applyOption(name, line);
}

int readPropertiesFile(std::string_view path) {
    int file = openFile(path, O_RDONLY);
    if (file < 0) return kFailed;
    int64_t size = 0;
    // fileRead answers its length as an int, so larger files are refused.
    bool sized = client->fileSize(nullptr, file, &size) == kOk && size < INT32_MAX;
    auto* bytes = static_cast<char*>(sized ? client->memAlloc(nullptr, static_cast<size_t>(size) + 1) : nullptr);
    int length = bytes ? client->fileRead(nullptr, file, bytes, static_cast<size_t>(size)) : -1;
    client->fileClose(nullptr, file);

    int status = length < 0 ? kFailed : kOk;
    // A failed read has length -1, which must not become the size of the view. The first line that
    // fails ends the loop; the lines before it stay in effect.
    for (std::string_view rest(bytes, std::max(length, 0)); status == kOk && !rest.empty();) {
        status = applyPropertiesLine(takeUntil(rest, "\r\n"));
    }
    client->memFree(nullptr, bytes);
    return status;
}

}  // namespace

void noteMachineKeywords(const char* const* keywords) { machineKeywords = keywords; }

// The list ends at a null keyword. Options apply in order up to the first failure, and those
// before it are not undone.
int applyOptions(const ZtOption* options) {
    for (; options->keyword; options++) {
        if (int status = applyOption(options->keyword, options->value ? options->value : "")) return status;
    }
    return kOk;
}

int applyCommand(std::string_view command) {
    std::string_view name = takeUntil(command, "=");
    return applyOption(name, command);
}

}  // namespace trx
