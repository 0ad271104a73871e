// Triggers: the trigger keyword makes the machine act when a trace point is hit, a method is entered or left, or
// free heap crosses a threshold after a collection. Its value is a list of clauses:
//
//     tpid(tpid|first-last,action[,delay][,matchcount])
//     method(class.method,[entryAction][,exitAction][,delay][,matchcount])
//     group(groupname,action[,delay][,matchcount])
//     threshold(heapfree,percent[,entryAction][,exitAction][,delay][,matchcount])
//
// A clause fires once its delay is spent, as often as its match count allows (-1: always). The engine arms the points
// of a tpid or group clause by setting their trigger bit, and the trace entry passes such points here. The chains
// are built at start-up and never change. Each hit changes a counter in one atomic step, so hits on several threads at
// once fire no more actions than the match count allows.

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "classes/class_model.h"
#include "core/print.h"
#include "diagnostics_state.h"
#include "instance.h"
#include "platform/host.h"
#include "support/ordering.h"

namespace {

// The values index kActionNames and travel as plain numbers through dgTriggerAction, so both lists
// must keep the same order.
enum class Action : int32_t {
    None,
    Suspend,
    Resume,
    SuspendThis,
    ResumeThis,
    JavaDump,
    CoreDump,
    HeapDump,
    Snap,
    Abort,
    Segv,
    SysDump,
};

constexpr const char* kActionNames[] = {"",         "suspend",  "resume", "suspendthis", "resumethis", "javadump",
                                        "coredump", "heapdump", "snap",   "abort",       "segv",       "sysdump"};

// spendMatch takes from counts above 0 alone, so a negative count is neither lowered nor used up.
constexpr int32_t kUnlimited = -1;

struct TpidTrigger {
    char eyecatcher[4];  // "DGTP"
    uint32_t size;
    TpidTrigger* next;
    // The bounds are inclusive and hold trace point numbers, which are ids without their low 8
    // bits.
    uint32_t first;
    uint32_t last;
    uint32_t delay;
    Action action;
    int32_t matches;
};
// Eight fields of 4 bytes, which holds only where pointers are 4 bytes wide.
static_assert(sizeof(TpidTrigger) == 32);

struct GroupTrigger {
    char eyecatcher[4];  // "DGGR"
    uint32_t size;
    char* name;
    GroupTrigger* next;
    TpidTrigger* ranges;  // newest first; only their numbers are read
    // Shared by the whole group: hits in its different ranges spend the same delay and match
    // count.
    uint32_t delay;
    Action action;
    int32_t matches;
};
static_assert(sizeof(GroupTrigger) == 32);

struct ThresholdTrigger {
    char eyecatcher[4];  // "DGTI"
    uint32_t size;
    ThresholdTrigger* next;
    uint32_t type;  // 1 for heapfree; 0 never fires
    uint32_t value;
    int32_t direction;  // -1: the entry action runs when the value is crossed downwards
    Action entryAction;
    Action exitAction;
    uint32_t delay;
    int32_t matches;
};
static_assert(sizeof(ThresholdTrigger) == 40);

// One per method clause. The methods are matched again by name when they are called, which happens only for those
// that class loading marked.
struct MethodTrigger {
    char eyecatcher[4];  // "DGTM"
    uint32_t size;
    MethodTrigger* next;
    char* classPattern;
    char* methodPattern;
    uint32_t classWildcards;
    uint32_t methodWildcards;
    uint32_t delay;
    Action entryAction;
    Action exitAction;
    int32_t matches;
};

// The heads of the chains. Clauses are appended at the tail, so triggers are tried in the order in
// which they were written.
TpidTrigger* tpidTriggers;
GroupTrigger* groupTriggers;
MethodTrigger* methodTriggers;
// Runs over all method clauses together; a method that two of them select counts twice.
uint32_t triggerMethodCount;
ThresholdTrigger* thresholdTriggers;

// Returns a zeroed record, so its link is null and the fields not set later are 0. The eyecatcher
// must be a literal of exactly four characters, or the call does not compile. Running out of
// memory is fatal here, so callers do not test the result.
template <typename Record>
Record* newRecord(const char (&eyecatcher)[5]) {
    auto* record = static_cast<Record*>(sysCalloc(1, sizeof(Record)));
    if (!record) {
        jvm.xm.xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "JVMDG232: Out of memory processing trigger property.");
    }
    std::memcpy(record->eyecatcher, eyecatcher, 4);
    record->size = sizeof(Record);
    return record;
}

// Walks pointers to links, so that an empty chain needs no case of its own. The record's own link
// must already be null, as newRecord leaves it, or the chain would not end there.
template <typename Record>
void append(Record*& head, Record* record) {
    Record** link = &head;
    while (*link) link = &(*link)->next;
    *link = record;
}

// ---- Numbers, actions and arguments ----

bool endsNumber(std::string_view rest) { return rest.empty() || rest[0] == ',' || rest[0] == ')' || rest[0] == ' '; }

// The leading run of allowed characters. When the whole text is allowed, find_first_not_of gives
// npos and the minimum brings that back to the size.
std::string_view digitsOf(std::string_view text, std::string_view allowed) {
    return text.substr(0, std::min(text.find_first_not_of(allowed), text.size()));
}

// Takes bare hex digits: in "0x10" the run of digits ends at 'x', which is refused. Eight digits
// are the most that fit 32 bits. The value is set on success only.
bool parseHex(std::string_view text, uint32_t& value) {
    const std::string_view digits = digitsOf(text, "0123456789ABCDEFabcdef");
    const std::string shown(text);
    if (!endsNumber(text.substr(digits.size()))) {
        jio_fprintf(stderr, "JVMDG224: Invalid character(s) encountered in hex number \"%s\".\n", shown.c_str());
        return false;
    }
    if (digits.empty() || digits.size() > 8) {
        jio_fprintf(stderr, "JVMDG225: Hex number too long or too short \"%s\".\n", shown.c_str());
        return false;
    }
    // strtoul needs a terminator, which a view into the clause does not have, hence the copy.
    value = static_cast<uint32_t>(std::strtoul(std::string(digits).c_str(), nullptr, 16));
    return true;
}

// The sign is taken off first, so a lone "-" is left without digits and is refused as too short.
// The value is set on success only.
bool parseDecimal(std::string_view text, bool signAllowed, int32_t& value) {
    const std::string shown(text);
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        if (!signAllowed) {
            jio_fprintf(stderr, "JVMDG226: Signed number not permitted in this context \"%s\".\n", shown.c_str());
            return false;
        }
        text.remove_prefix(1);
    }
    const std::string_view digits = digitsOf(text, "0123456789");
    if (!endsNumber(text.substr(digits.size()))) {
        jio_fprintf(stderr, "JVMDG227: Invalid character(s) encountered in decimal number \"%s\".\n", shown.c_str());
        return false;
    }
    // Seven digits give at most 9,999,999, so neither the conversion nor the negation can
    // overflow.
    if (digits.empty() || digits.size() > 7) {
        jio_fprintf(stderr, "JVMDG228: Number too long or too short \"%s\".\n", shown.c_str());
        return false;
    }
    const int32_t magnitude = static_cast<int32_t>(std::strtol(std::string(digits).c_str(), nullptr, 10));
    value = negative ? -magnitude : magnitude;
    return true;
}

bool parseAction(std::string_view text, Action& action) {
    // Starts at 1 because entry 0 is the empty name of None; empty text is thus an error, and
    // callers test for a missing action first.
    for (size_t number = 1; number < std::size(kActionNames); number++) {
        if (dgKeywordEquals(text, kActionNames[number]) == 0) {
            action = static_cast<Action>(number);
            return true;
        }
    }
    jio_fprintf(stderr, "JVMDG229: Invalid trigger action \"%s\" selected.\n", std::string(text).c_str());
    return false;
}

// The arguments of one clause, split at its commas; an argument may be empty.
struct Arguments {
    static constexpr size_t kMost = 8;
    std::string_view items[kMost];
    size_t count = 0;
    bool tooMany = false;

    // The items are views into the text, which must outlive this object. A ninth argument sets
    // tooMany and stops the split, so the array cannot be overrun.
    explicit Arguments(std::string_view text) {
        dgForEachField(text, [&](std::string_view item) {
            if (count == kMost) {
                tooMany = true;
                return 1;
            }
            items[count++] = item;
            return 0;
        });
    }

    // An index past the end gives an empty view, so arguments left off the end look the same as
    // those left empty between commas.
    std::string_view operator[](size_t index) const { return index < count ? items[index] : std::string_view(); }
    bool given(size_t index) const { return !(*this)[index].empty(); }
};

// Reads the delay at the given position and the match count right after it. In "1F0,snap,,5" the
// delay stays 0 and the match count is 5. Only the match count may carry a sign, which keeps the
// conversion of the delay to unsigned exact.
bool parseCounts(const Arguments& arguments, size_t delayAt, uint32_t& delay, int32_t& matches) {
    matches = kUnlimited;
    delay = 0;
    int32_t value = 0;
    if (arguments.given(delayAt + 1) && !parseDecimal(arguments[delayAt + 1], true, matches)) return false;
    if (arguments.given(delayAt)) {
        if (!parseDecimal(arguments[delayAt], false, value)) return false;
        delay = static_cast<uint32_t>(value);
    }
    return true;
}

// Sends the finished text as a TRIGGER command through addTraceCmd. The clause has to fit 128
// bytes with its terminator.
[[gnu::format(printf, 1, 2)]] int armInEngine(const char* format, ...) {
    char clause[128];
    va_list values;
    va_start(values, format);
    jio_vsnprintf(clause, sizeof(clause), format, values);
    va_end(values);
    return addTraceCmd(nullptr, "TRIGGER", clause);
}

// ---- The clauses ----

int dgParseTpidClause(std::string_view text) {
    const Arguments arguments(text);
    if (arguments.tooMany || arguments.count > 4 || !arguments.given(0) || !arguments.given(1)) {
        jio_fprintf(stderr,
                    "JVMDG230: Invalid tpid clause, usage: tpid(tpid|tpidrange,action[,delaycount][,matchcount])\n"
                    "          clause is: tpid(%s)\n",
                    std::string(text).c_str());
        return JNI_ERR;
    }
    const std::string_view range = arguments[0];
    const size_t dash = range.find('-');
    Action action{};
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t delay = 0;
    int32_t matches = kUnlimited;
    // Without a dash, substr takes the whole argument because npos means "to the end". "1F0-1FF"
    // gives 496 and 511, and "1F0" alone gives 496 for both bounds.
    if (!parseAction(arguments[1], action) || !parseHex(range.substr(0, dash), first)) return JNI_ERR;
    if (dash == range.npos) {
        last = first;
    } else if (!parseHex(range.substr(dash + 1), last)) {
        return JNI_ERR;
    }
    if (!parseCounts(arguments, 2, delay, matches)) return JNI_ERR;
    if (last < first) {
        jio_fprintf(stderr, "JVMDG231: Invalid tpid range - start value cannot be higher than end value.\n");
        return JNI_ERR;
    }
    // Made only after the checks, so a clause refused above leaves no trigger behind.
    auto* trigger = newRecord<TpidTrigger>("DGTP");
    trigger->first = first;
    trigger->last = last;
    trigger->delay = delay;
    trigger->action = action;
    trigger->matches = matches;
    // Appended before the engine arms the points, so a point that reaches dgCheckTriggers finds
    // its trigger in the chain.
    append(tpidTriggers, trigger);
    // The engine arms the whole range at once, so that a wide one costs no more than a narrow one.
    if (int status = armInEngine("tpid(%X-%X)", first, last)) {
        jio_fprintf(stderr, "JVMDG233: Error occured while activating tpid %X (rc=%d).\n", first, status);
        return status;
    }
    return JNI_OK;
}

// Judges the length alone, allowing one more character for a sign: "-99999" passes and "123456"
// does not. Whether the characters are digits is left to parseCounts.
bool withinFiveDigits(std::string_view count) {
    const bool signed_ = !count.empty() && (count[0] == '+' || count[0] == '-');
    return count.size() <= (signed_ ? 6u : 5u);
}

int dgParseGroupClause(std::string_view text) {
    const Arguments arguments(text);
    if (arguments.tooMany || arguments.count < 2 || arguments.count > 4) {
        jio_fprintf(stderr, "JVMDG243: Trigger groups clause has the following usage:\n"
                            "          group(<groupname>,<action>[,<delay>][,<matchcount>])");
        return JNI_ERR;
    }
    const std::string name(arguments[0]);
    auto show = [&](const char* code) {
        jio_fprintf(stderr, "%s          group(%s,%s,%s,%s)\n", code, name.c_str(), std::string(arguments[1]).c_str(),
                    std::string(arguments[2]).c_str(), std::string(arguments[3]).c_str());
    };
    if (!withinFiveDigits(arguments[2])) {
        show("JVMDG244: Delay counts must be integer values from -99999 to +99999:\n");
        return JNI_ERR;
    }
    if (!withinFiveDigits(arguments[3])) {
        show("JVMDG277: Match counts must be integer values from -99999 to +99999:\n");
        return JNI_ERR;
    }
    uint32_t delay = 0;
    int32_t matches = kUnlimited;
    Action action{};
    if (!parseCounts(arguments, 2, delay, matches) || !parseAction(arguments[1], action)) return JNI_ERR;

    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t cursor = 0;
    // This first call does two jobs: its status tells whether the group exists, and it fetches the
    // first range, which the loop below uses before it asks for another.
    if (int status = ztServer().groupRanges(ztCurrentThread(), name.c_str(), &first, &last, &cursor)) {
        jio_fprintf(stderr, "JVMDG245: Undefined Group \"%s\"specified in trigger property.\n", name.c_str());
        return status;
    }
    auto* trigger = newRecord<GroupTrigger>("DGGR");
    trigger->name = static_cast<char*>(sysMalloc(name.size() + 1));
    if (!trigger->name) jvm.xm.xmPanic(nullptr, kPanicFatal, "JVMDG246: Out of memory processing trigger property.");
    std::strcpy(trigger->name, name.c_str());
    // The cursor carries the position from call to call, and a first number of 0 ends the ranges.
    for (; first != 0; ztServer().groupRanges(ztCurrentThread(), name.c_str(), &first, &last, &cursor)) {
        auto* range = newRecord<TpidTrigger>("DGTP");
        *range = {{'D', 'G', 'T', 'P'}, sizeof(TpidTrigger), trigger->ranges, first, last, 0, Action::None, kUnlimited};
        // Put in front, which is simple and does no harm, since the order of the ranges within a
        // group does not matter for a match.
        trigger->ranges = range;
    }
    trigger->delay = delay;
    trigger->action = action;
    trigger->matches = matches;
    append(groupTriggers, trigger);
    // The group is armed by its bare name, with no tpid( ) around it. The precision keeps the text
    // within the buffer of armInEngine.
    if (int status = armInEngine("%.100s", name.c_str())) {
        jio_fprintf(stderr, "JVMDG247: Error occured while activating trigger Group \"%s\".\n", name.c_str());
        return status;
    }
    return JNI_OK;
}

// These characters have a meaning in the trigger syntax or in the clause brackets, so a
// specification that holds one is refused.
bool hasMarks(std::string_view text) { return text.find_first_of("!()") != text.npos; }

int dgParseThresholdClause(std::string_view text) {
    const Arguments arguments(text);
    if (arguments.tooMany || arguments.count > 6) {
        jio_fprintf(stderr, "JVMDG278: Too many parameters on trigger property threshold clause\n          usage: "
                            "threshold(thresholdType,thresholdValue[,entryAction][,exitAction][,delay][,matchcount])\n");
        return JNI_ERR;
    }
    // Picks the first problem that applies, so the tests for missing arguments come before those
    // that look at their characters.
    const char* problem = !arguments.given(0)   ? "JVMDG279: Threshold Type on trigger property (threshold clause) "
                                                  "may not be null.\n"
                          : !arguments.given(1) ? "JVMDG280: Threshold Value on trigger property (threshold clause) "
                                                  "may not be null.\n"
                          : hasMarks(arguments[0]) ? "JVMDG281: ThresholdType for trigger maynot include '!', '(' or "
                                                     "')'.\n"
                          : hasMarks(arguments[1]) ? "JVMDG282: ThresholdValue for trigger may not include '!', '(' or "
                                                     "')'.\n"
                                                   : nullptr;
    if (problem) {
        jio_fprintf(stderr, "%s", problem);
        return JNI_ERR;
    }
    uint32_t delay = 0;
    int32_t matches = kUnlimited;
    Action entryAction = Action::None;
    Action exitAction = Action::None;
    // Two optional actions stand before the counts, so the delay is argument 4 and the match count
    // argument 5. "heapfree,20,javadump" gives a delay of 0 and no limit.
    if (!parseCounts(arguments, 4, delay, matches)) return JNI_ERR;
    if (arguments.given(2) && !parseAction(arguments[2], entryAction)) return JNI_ERR;
    if (arguments.given(3) && !parseAction(arguments[3], exitAction)) return JNI_ERR;
    // Either action may be left out, but a trigger without both would have nothing to do.
    if (entryAction == Action::None && exitAction == Action::None) {
        jio_fprintf(stderr, "JVMDG283: You must specify an entry action, an exit action or both.\n");
        return JNI_ERR;
    }
    int32_t value = 0;
    if (!parseDecimal(arguments[1], false, value)) return JNI_ERR;

    auto* trigger = newRecord<ThresholdTrigger>("DGTI");
    // Another type is accepted and recorded with type 0, which dgCheckThreshold passes over.
    const bool heapFree = dgKeywordPrefix(arguments[0], "heapfree") == 0;
    trigger->type = heapFree ? 1 : 0;
    trigger->direction = heapFree ? -1 : 0;
    trigger->value = static_cast<uint32_t>(value);
    trigger->entryAction = entryAction;
    trigger->exitAction = exitAction;
    trigger->delay = delay;
    trigger->matches = matches;
    append(thresholdTriggers, trigger);
    return JNI_OK;
}

int dgParseMethodClause(std::string_view text) {
    const Arguments arguments(text);
    if (arguments.tooMany || arguments.count > 5) {
        jio_fprintf(stderr, "JVMDG238: Too many parameters on trigger property method clause\n          usage: "
                            "method(methodSpec[,entryAction][,exitAction][,delay][,matchcount])\n");
        return JNI_ERR;
    }
    const std::string_view spec = arguments[0];
    if (spec.empty()) {
        jio_fprintf(stderr, "JVMDG239: Method Spec on trigger property (method clause) may not be null.\n");
        return JNI_ERR;
    }
    if (hasMarks(spec)) {
        jio_fprintf(stderr, "JVMDG240: Method spec for trigger may not include '!', '(' or ')'.\n");
        return JNI_ERR;
    }
    uint32_t delay = 0;
    int32_t matches = kUnlimited;
    Action entryAction = Action::None;
    Action exitAction = Action::None;
    // The method specification is one argument, unlike the type and value of a threshold, so the
    // delay is argument 3 here.
    if (!parseCounts(arguments, 3, delay, matches)) return JNI_ERR;
    if (arguments.given(1) && !parseAction(arguments[1], entryAction)) return JNI_ERR;
    if (arguments.given(2) && !parseAction(arguments[2], exitAction)) return JNI_ERR;
    if (entryAction == Action::None && exitAction == Action::None) {
        jio_fprintf(stderr, "JVMDG241: You must specify an entry action, an exit action or both.\n");
        return JNI_ERR;
    }
    auto* trigger = newRecord<MethodTrigger>("DGTM");
    // The first dot separates class from method. Without a dot the whole text is the class
    // pattern, and the method pattern becomes "*".
    const size_t dot = spec.find('.');
    if (int status = dgParseWildcard(spec.substr(0, dot), trigger->classPattern, trigger->classWildcards)) return status;
    const std::string_view method = dot == spec.npos ? std::string_view("*") : spec.substr(dot + 1);
    if (int status = dgParseWildcard(method, trigger->methodPattern, trigger->methodWildcards)) return status;
    trigger->delay = delay;
    trigger->entryAction = entryAction;
    trigger->exitAction = exitAction;
    trigger->matches = matches;
    // Appended only when both patterns have been parsed, so the chain holds no trigger with a
    // pattern missing.
    append(methodTriggers, trigger);
    // Set after the append, so that the chain is not empty once method triggers are on;
    // dgCheckMethodTriggers reports an empty one as an internal error.
    jvm.dg.methodTriggersOn = 1;
    return JNI_OK;
}

// Both patterns must match. Marking at class loading and checking at a call share this test, so
// they agree on which trigger owns a method.
bool selects(const MethodTrigger& trigger, const ClassBlock& clazz, const MethodBlock& method) {
    return dgMatchMethodName(trigger.classPattern, trigger.classWildcards, clazz.name)
           && dgMatchMethodName(trigger.methodPattern, trigger.methodWildcards, method.name);
}

// The word includes its opening bracket, so the prefix test checks the bracket as well. The parser
// receives the text between the brackets.
struct ClauseWord {
    std::string_view word;
    int (*parse)(std::string_view arguments);
};

constexpr ClauseWord kClauseWords[] = {
    {"tpid(", dgParseTpidClause},
    {"method(", dgParseMethodClause},
    {"group(", dgParseGroupClause},
    {"threshold(", dgParseThresholdClause},
};

int parseClause(std::string_view clause) {
    const std::string shown(clause);
    const ClauseWord* word = nullptr;
    // The loop need not stop at a match, since no clause can begin with two of these words.
    for (const ClauseWord& row : kClauseWords) {
        if (dgKeywordPrefix(clause, row.word) == 0) word = &row;
    }
    if (!word) {
        jio_fprintf(stderr,
                    "JVMDG257: Trigger clauses can be tpid, method, group or threshold. This is invalid:\n"
                    "          \"%s\"\n",
                    shown.c_str());
        return JNI_ERR;
    }
    if (!clause.ends_with(')')) {
        jio_fprintf(stderr, "JVMDG249: Malformed clause, requires ')' at the end:\n          \"%s\"\n", shown.c_str());
        return JNI_ERR;
    }
    // For "tpid(1F0,snap)" this takes 14 - 5 - 1 = 8 characters from position 5: "1F0,snap". The
    // length cannot go below 0, because a clause that matched a word ending in '(' and also ends
    // in ')' is at least one character longer than the word.
    const std::string_view inside = clause.substr(word->word.size(), clause.size() - word->word.size() - 1);
    if (inside.empty()) {
        jio_fprintf(stderr, "JVMDG252: Empty trigger clause \"%s\" not permitted.\n", shown.c_str());
        return JNI_ERR;
    }
    return word->parse(inside);
}

// ---- Firing ----

// Takes one from a delay above 0 and returns what it was; 0 when there was none left to take.
uint32_t spendDelay(uint32_t& delay) {
    uint32_t seen = loadRelaxed(delay);
    // A failed exchange reloads the value seen, so the loop tries again with the current count.
    // With a delay of 1 and two threads here at once, one gets 1 and the other 0. Relaxed order is
    // enough because the counter guards no other data.
    while (seen > 0 && !__atomic_compare_exchange_n(&delay, &seen, seen - 1, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
    return seen;
}

// False once the count is used up; a count of -1 never is.
bool spendMatch(int32_t& matches) {
    int32_t seen = loadRelaxed(matches);
    // Stops without a change at 0 and at negative counts, so the count cannot slip from 0 to -1
    // and become unlimited.
    while (seen > 0 && !__atomic_compare_exchange_n(&matches, &seen, seen - 1, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
    return seen != 0;
}

// A hit spends the delay first, then the match count.
bool spendHit(uint32_t& delay, int32_t& matches) {
    // The match count is not touched while a delay remains. With delay 2 and match count 1, the
    // first two hits spend the delay, the third fires and later ones do nothing.
    return spendDelay(delay) == 0 && spendMatch(matches);
}

void provokeFault() {
    *static_cast<volatile int*>(nullptr) = 0;
}

// An action passes trace points, method calls and collections of its own: a text dump hits the points of dg, say. The
// thread that performs one fires no trigger until it is done, so that no action starts inside itself, where it would
// repeat without end or wait for locks that its outer run holds. Those hits spend no counts.
constinit thread_local bool performingAction = false;

void perform(ExecEnv* ee, int32_t number) {
    constexpr uint32_t kTextDump = 1, kSystemDump = 2, kHeapDump = 8;
    switch (static_cast<Action>(number)) {
        // Reached when a threshold trigger has just one of its two actions and the other one's
        // turn comes.
        case Action::None: return;
        case Action::Suspend: dgData.suspendTrace(DgData::kSuspended); return;
        case Action::Resume: dgData.resumeTrace(DgData::kSuspended); return;
        case Action::SuspendThis: dgSuspendThisThread(ee); return;
        case Action::ResumeThis: dgResumeThisThread(ee); return;
        case Action::JavaDump: dgDumpHandler(ee, 0, nullptr, nullptr, kTextDump); return;
        case Action::CoreDump:
        case Action::SysDump: dgDumpHandler(ee, 0, nullptr, nullptr, kSystemDump); return;
        case Action::HeapDump: dgDumpHandler(ee, 0, nullptr, nullptr, kHeapDump); return;
        case Action::Snap:
            dgTraceSnap(ee);
            jio_fprintf(stderr, "JVMDG261: Trace Buffer snap requested by triggered trace action.\n");
            return;
        case Action::Abort:
            // The diagnostics are shut down first, because abort does not return and nothing after
            // it would run.
            dgShutdown(ee);
            std::abort();
        case Action::Segv: provokeFault(); return;
    }
    // The number arrives as a plain integer, so it may match no action; the cases return, and only
    // such a number gets this far.
    jio_fprintf(stderr, "JVMDG265: Unknown trigger action encountered (action=%d).\n", number);
}

}  // namespace

// Splits the value at the commas outside brackets and parses the clauses one after another. The
// first failure ends the work, and triggers from the clauses before it stay in their chains.
int dgParseTrigger(const char* value) {
    std::string_view rest = value ? value : "";
    if (rest.empty()) {
        jio_fprintf(stderr, "JVMDG255: Usage error: "
                            "trigger=([method(args)],[tpid(args)],[group(args)],[threshold(args)]...)\n");
        return JNI_ERR;
    }
    while (true) {
        int depth = 0;
        size_t end = 0;
        // In "tpid(1F0,snap),group(x,snap)" the comma after 1F0 is met at depth 1 and passed over;
        // the one after the bracket is met at depth 0 and ends the clause.
        for (; end < rest.size() && !(rest[end] == ',' && depth == 0); end++) {
            depth += rest[end] == '(' ? 1 : rest[end] == ')' ? -1 : 0;
        }
        if (depth > 0) {
            jio_fprintf(stderr, "JVMDG253: Missing closing bracket(s) in trigger property.\n");
            return JNI_ERR;
        }
        const std::string_view clause = rest.substr(0, end);
        if (clause.empty()) {
            jio_fprintf(stderr, "JVMDG256: Empty clauses not allowed in trigger property.\n");
            return JNI_ERR;
        }
        if (int status = parseClause(clause)) return status;
        // Ends only when the clause ran to the end of the text. After a trailing comma the loop
        // goes round once more with nothing left and reports an empty clause.
        if (end == rest.size()) return JNI_OK;
        rest.remove_prefix(end + 1);
    }
}

// The flag belongs to the thread, so other threads can perform actions at the same time.
void dgTriggerAction(ExecEnv* ee, int32_t number) {
    if (performingAction) return;
    performingAction = true;
    perform(ee, number);
    performingAction = false;
}

void dgCheckTriggers(ExecEnv* ee, TracePointId id) {
    // Leaves before any counter is touched; the test in dgTriggerAction alone would come after the
    // hit had been spent.
    if (performingAction) return;
    // The chains hold numbers without the low 8 bits of the id: an id of 0x1F000 is looked up as
    // 0x1F0.
    const uint32_t number = id >> 8;
    for (GroupTrigger* group = groupTriggers; group; group = group->next) {
        for (const TpidTrigger* range = group->ranges; range; range = range->next) {
            if (number < range->first || number > range->last) continue;
            if (spendHit(group->delay, group->matches)) dgTriggerAction(ee, static_cast<int32_t>(group->action));
        }
    }
    // Groups are tried first and single ranges second, and the search does not stop at a match, so
    // one point may fire several triggers.
    for (TpidTrigger* trigger = tpidTriggers; trigger; trigger = trigger->next) {
        if (number < trigger->first || number > trigger->last) continue;
        if (spendHit(trigger->delay, trigger->matches)) dgTriggerAction(ee, static_cast<int32_t>(trigger->action));
    }
}

// The entry action runs when the value falls through the threshold (for direction -1); every other collection takes
// the exit action, each spending one of the match count, so that a trigger with a count reports that many collections
// that left the value beyond the threshold.
void dgCheckThreshold(ExecEnv* ee, const char* type, int previous, int current) {
    if (!type || performingAction) return;
    for (ThresholdTrigger* trigger = thresholdTriggers; trigger; trigger = trigger->next) {
        if (trigger->type == 0) continue;
        // Made signed so that the comparisons with the two signed readings below stay signed.
        const int value = static_cast<int>(trigger->value);
        // A fall needs the reading to start at or above the value and end below it. For 20, going
        // from 25 to 15 or from 20 to 19 is a fall; from 15 to 10 is not.
        const bool falls = previous >= value && value > current;
        if (loadRelaxed(trigger->delay) > 0) {
            // The delay is spent by the value's leaving the range that the trigger watches, not by its entering it.
            if (trigger->direction == -1) {
                // With a value of 20, going from 15 to 25 takes one from the delay. The collection
                // that takes the last one does not act yet, because of the continue below.
                if (previous <= value && value < current) spendDelay(trigger->delay);
            } else if (trigger->direction == 1) {
                if (falls) spendDelay(trigger->delay);
            } else {
                jio_fprintf(stderr, "JVMDG286: Threshold direction undefined.\n");
            }
            continue;
        }
        // Finished triggers are left out here, before the entry action, which does not look at the
        // match count itself.
        if (loadRelaxed(trigger->matches) == 0) continue;
        if (trigger->direction != -1 && trigger->direction != 1) {
            jio_fprintf(stderr, "JVMDG285: Threshold direction undefined.\n");
            continue;
        }
        const bool rises = previous < value && value <= current;
        if (trigger->direction == -1 ? falls : rises) {
            dgTriggerAction(ee, static_cast<int32_t>(trigger->entryAction));
        } else if (spendMatch(trigger->matches)) {
            dgTriggerAction(ee, static_cast<int32_t>(trigger->exitAction));
        }
    }
}

// Flags the methods of a class that some clause selects. The clauses must have been parsed before,
// since a class is compared with the chain as it stands at this call.
void dgMarkTriggerMethods(ExecEnv*, ClassBlock* clazz) {
    constexpr uint32_t kManyMethods = 100;
    for (const MethodTrigger* trigger = methodTriggers; trigger; trigger = trigger->next) {
        for (MethodBlock& method : clazz->declaredMethods()) {
            if (!selects(*trigger, *clazz, method)) continue;
            method.addInternalFlags(MethodBlock::kTraceTrigger);
            // Tests for equality, so the warning appears once, at the hundredth match, and not
            // again for those that follow.
            if (++triggerMethodCount == kManyMethods) {
                jio_fprintf(stderr, "JVMDG235: WARNING: This trigger method spec results in 100+ trigger entries.\n"
                                    "          For performance reasons, you may want to narrow the selected scope.\n");
            }
        }
    }
}

// A trigger fires on the entry that spends its delay, and on every entry or exit after it while its match count
// lasts. A trigger with an entry action spends its match count at entry; one with only an exit action at exit.
void dgCheckMethodTriggers(ExecEnv* ee, MethodBlock* method, bool entry) {
    if (performingAction) return;
    if (!methodTriggers) {
        jio_fprintf(stderr, "JVMDG264: Internal error.\n");
        return;
    }
    for (MethodTrigger* trigger = methodTriggers; trigger; trigger = trigger->next) {
        if (!selects(*trigger, *method->clazz, *method)) continue;
        // Entries spend the delay, while exits merely look at it, so a call counts once.
        const uint32_t delay = entry ? spendDelay(trigger->delay) : loadRelaxed(trigger->delay);
        // An entry that sees 1 has just taken the last of the delay and may fire. With delay 2,
        // the first entry sees 2 and its exit sees 1, so both are skipped; the second entry sees 1
        // and goes on. In spendHit a delay of 2 would skip two hits instead.
        if (delay > 1 || (!entry && delay != 0)) continue;
        const Action action = entry ? trigger->entryAction : trigger->exitAction;
        // Picks the one side of a call that pays, so that a trigger with both actions does not
        // spend two matches on one call.
        const bool spends = entry ? trigger->entryAction != Action::None : trigger->entryAction == Action::None;
        const bool fires = spends ? spendMatch(trigger->matches) : loadRelaxed(trigger->matches) != 0;
        // An entry can get this far for a trigger that has only an exit action; the test for None
        // keeps it from acting.
        if (fires && action != Action::None) dgTriggerAction(ee, static_cast<int32_t>(action));
    }
}
