// Which dumps are taken for which event: the tables that JAVA_DUMP_OPTS and the other dump variables fill at start-up.
//
// An option string is a list of groups such as "ONERROR(SYSDUMP,JAVADUMP[2])". It is matched by searching for the
// names, not by reading tokens, and programs of long ago rely on what that makes of odd strings: only the first group
// of each condition counts, a specific condition overrides ONANYSIGNAL wherever it stands, and "ALL" stands for every
// kind only at the end of its list.
#include <string_view>

#include "core/core.h"
#include "dumps.h"

const DumpKind kDumpKinds[kDumpKindCount] = {
    {"NONE", 0x0}, {"JAVADUMP", 0x1}, {"SYSDUMP", 0x2}, {"QMRDUMP", 0x4}, {"HEAPDUMP", 0x8}, {"ALL", 0xF},
};

DumpOptions dumpOptions;

namespace {

constexpr const char* kConditionNames[kDumpConditionCount] = {
    "ONANYSIGNAL", "ONDUMP", "ONOUTOFMEMORY", "ONERROR", "ONINTERRUPT", "ONEXCEPTION",
};
constexpr char kDefaultOptions[] = "ONANYSIGNAL(JAVADUMP),ONINTERRUPT(NONE),ONOUTOFMEMORY(HEAPDUMP)";
constexpr int32_t kEveryTime = -1;

using std::string_view;

// Copies at most the field's room less one, and terminates.
template <size_t Size>
void copyInto(char (&field)[Size], string_view text) {
    const size_t length = text.size() < Size ? text.size() : Size - 1;
    text.copy(field, length);
    field[length] = '\0';
}

char upper(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; }

bool equalsIgnoringCase(const char* text, string_view word) {
    if (!text) return false;
    size_t index = 0;
    for (; text[index] != '\0' && index < word.size(); index++) {
        if (upper(text[index]) != word[index]) return false;
    }
    return text[index] == '\0' && index == word.size();
}

bool isSet(const char* value) { return value && *value != '\0'; }

void setCounter(DumpConditionNumber condition, DumpKindNumber kind, int32_t value) {
    dumpOptions.conditions[condition].counters[kind] = value;
}

void setForAll(DumpKindNumber kind, int32_t value) {
    for (int condition = 0; condition < kDumpConditionCount; condition++) {
        setCounter(static_cast<DumpConditionNumber>(condition), kind, value);
    }
}

// ---- The grammar ----

// The conditions that a group sets: ONANYSIGNAL stands for all the others and keeps no counters of its own.
template <typename Action>
void forTargets(DumpConditionNumber condition, Action action) {
    if (condition != kOnAnySignal) return action(condition);
    for (int target = kOnDump; target < kDumpConditionCount; target++) action(static_cast<DumpConditionNumber>(target));
}

// The text between the parentheses of the condition's first group, if that group is well formed.
bool findList(string_view text, string_view name, string_view& list) {
    const size_t at = text.find(name);
    if (at == text.npos || at + name.size() >= text.size() || text[at + name.size()] != '(') return false;
    const size_t open = at + name.size();
    const size_t close = text.find(')', open + 1);
    if (close == text.npos) return false;
    list = text.substr(open + 1, close - open - 1);
    return true;
}

// What follows the kind's name: no count (every time), a count in brackets, or a reason to skip the kind.
enum class Count { None, Given, Skip };

Count readCount(string_view rest, int32_t& count) {
    if (rest.empty() || (rest[0] != '(' && rest[0] != ']' && rest[0] != '[')) return Count::None;
    if (rest[0] != '[') return Count::Skip;
    const size_t close = rest.find(']');
    if (close == rest.npos) return Count::Skip;
    if (close == 1) return Count::None;
    char digits[DumpOptions::kTextSize];
    copyInto(digits, rest.substr(1, close - 1));
    // A count that a counter cannot hold is as invalid as a bad suffix: it would read as "every time".
    const uint32_t size = ciParseSize(digits);
    if (size == kBadSize || size > INT32_MAX) return Count::Skip;
    count = static_cast<int32_t>(size);
    return Count::Given;
}

void applyKind(DumpConditionNumber condition, string_view list, DumpKindNumber kind) {
    const string_view name = kDumpKinds[kind].name;
    const size_t at = list.find(name);
    if (at == list.npos) return;
    const string_view rest = list.substr(at + name.size());
    if (kind == kAllDumps && rest.empty()) {
        forTargets(condition, [](DumpConditionNumber target) {
            for (int every = kJavaDump; every <= kAllDumps; every++) {
                setCounter(target, static_cast<DumpKindNumber>(every), kEveryTime);
            }
        });
        return;
    }
    int32_t count = kEveryTime;
    if (readCount(rest, count) == Count::Skip) return;
    forTargets(condition, [&](DumpConditionNumber target) {
        if (kind == kNoDump) {
            for (int32_t& counter : dumpOptions.conditions[target].counters) counter = 0;
        } else {
            setCounter(target, kind, count);
        }
    });
}

// ---- The texts that follow the groups ----

// The rest moves past the first ")," after the occurrence; false when there is none.
bool skipGroup(string_view& rest, string_view name) {
    const size_t at = rest.find(name);
    if (at == rest.npos) return true;
    const size_t end = rest.find("),", at);
    if (end == rest.npos) return false;
    rest.remove_prefix(end + 2);
    return true;
}

void readAbendCode(string_view options) {
    copyInto(dumpOptions.abendCode, "0000");
    const size_t at = options.find("USERABEND(");
    if (at == options.npos) return;
    const string_view rest = options.substr(at + 10);
    const size_t close = rest.find(')');
    if (close != rest.npos && close <= 4) copyInto(dumpOptions.abendCode, rest.substr(0, close));
}

// Whatever follows the last group of a condition, and USERABEND's, is for the QMR dump.
void readQmrOptions(string_view options) {
    string_view rest = options;
    for (bool found = true; found;) {
        found = false;
        for (const char* name : kConditionNames) {
            if (rest.find(name) == rest.npos) continue;
            found = true;
            if (!skipGroup(rest, name)) return;
        }
    }
    if (!skipGroup(rest, "USERABEND")) return;
    copyInto(dumpOptions.qmrOptions, rest);
}

// "%PID", in any case, stands for the process's id.
void readDumpTool(const char* value, int processId) {
    const string_view tool = value;
    size_t at = tool.npos;
    for (size_t index = 0; index + 4 <= tool.size() && at == tool.npos; index++) {
        if (tool[index] == '%' && upper(tool[index + 1]) == 'P' && upper(tool[index + 2]) == 'I'
            && upper(tool[index + 3]) == 'D') {
            at = index;
        }
    }
    if (at == tool.npos) return copyInto(dumpOptions.tool, tool);
    char number[16];
    int length = 0;
    char reversed[16];
    for (uint32_t rest = static_cast<uint32_t>(processId); length == 0 || rest != 0; rest /= 10) {
        reversed[length++] = static_cast<char>('0' + rest % 10);
    }
    for (int index = 0; index < length; index++) number[index] = reversed[length - 1 - index];
    char expanded[DumpOptions::kTextSize * 2];
    const string_view pieces[] = {tool.substr(0, at), string_view(number, length), tool.substr(at + 4)};
    size_t used = 0;
    for (string_view piece : pieces) {
        const size_t room = sizeof(expanded) - 1 - used;
        const size_t taken = piece.size() < room ? piece.size() : room;
        piece.copy(expanded + used, taken);
        used += taken;
    }
    copyInto(dumpOptions.tool, string_view(expanded, used));
}

// KYX_HEAPDUMP, else KYX_HEAP_DUMP, turns heap dumps on or off for every condition. The values are compared as
// copies: the process's environment, which its children inherit, stays as it was.
void readHeapDumpSwitches(const char* (*getVariable)(EnvironmentVariable)) {
    const char* first = getVariable(EnvironmentVariable::HeapDumps);
    const char* second = getVariable(EnvironmentVariable::HeapDumpsToo);
    if (equalsIgnoringCase(first, "TRUE") || equalsIgnoringCase(second, "TRUE")) {
        setForAll(kHeapDump, kEveryTime);
        setCounter(kOnInterrupt, kHeapDump, 0);
    } else if (equalsIgnoringCase(first, "FALSE") || equalsIgnoringCase(second, "FALSE")) {
        setForAll(kHeapDump, 0);
    }
    const struct {
        EnvironmentVariable variable;
        DumpKindNumber kind;
    } kOutOfMemorySwitches[] = {{EnvironmentVariable::HeapDumpAtOutOfMemory, kHeapDump},
                                {EnvironmentVariable::JavaDumpAtOutOfMemory, kJavaDump}};
    for (auto [variable, kind] : kOutOfMemorySwitches) {
        const char* value = getVariable(variable);
        if (equalsIgnoringCase(value, "TRUE")) setCounter(kOnOutOfMemory, kind, kEveryTime);
        if (equalsIgnoringCase(value, "FALSE")) setCounter(kOnOutOfMemory, kind, 0);
    }
}

}  // namespace

void dgParseDumpConditions(const char* text) {
    const string_view options = text;
    for (int condition = 0; condition < kDumpConditionCount; condition++) {
        string_view list;
        if (!findList(options, kConditionNames[condition], list)) continue;
        for (int kind = 0; kind < kDumpKindCount; kind++) {
            applyKind(static_cast<DumpConditionNumber>(condition), list, static_cast<DumpKindNumber>(kind));
        }
    }
}

void dgReadDumpOptions(const char* (*getVariable)(EnvironmentVariable), int processId) {
    const bool debug = getVariable(EnvironmentVariable::DebugDumpOptions) != nullptr;
    dumpOptions = {};
    dumpOptions.debug = debug;
    for (int condition = 0; condition < kDumpConditionCount; condition++) {
        copyInto(dumpOptions.conditions[condition].name, kConditionNames[condition]);
    }
    if (const char* tool = getVariable(EnvironmentVariable::DumpTool); isSet(tool)) readDumpTool(tool, processId);

    dgParseDumpConditions(kDefaultOptions);
    if (isSet(getVariable(EnvironmentVariable::DisableJavaDump))) setForAll(kJavaDump, 0);
    readHeapDumpSwitches(getVariable);

    copyInto(dumpOptions.optionText, kDefaultOptions);
    if (const char* options = getVariable(EnvironmentVariable::DumpOptions); isSet(options)) {
        copyInto(dumpOptions.optionText, options);
        for (char& letter : dumpOptions.optionText) letter = upper(letter);
        dgParseDumpConditions(dumpOptions.optionText);
    }
    readAbendCode(dumpOptions.optionText);
    readQmrOptions(dumpOptions.optionText);
}

DumpConditionNumber dgConditionOfSignal(int signal) {
    switch (signal) {
        case 21: return kOnDump;
        case -1: return kOnOutOfMemory;
        case 22: return kOnError;
        case 2:
        case 15: return kOnInterrupt;
        case 4:
        case 8:
        case 11: return kOnException;
        default: return kOnAnySignal;
    }
}
