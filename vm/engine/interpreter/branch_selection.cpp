#include "branch_selection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/environment.h"
#include "engine/data_area.h"
#include "instance.h"
#include "runtime.h"
#include "support/ordering.h"
#include "trace/interpreter.h"

namespace {

constexpr uint32_t kWordSize = 4;
constexpr uint32_t kDefaultLoopFloor = 3;
constexpr uint32_t kMaxSwitchCount = 15;
constexpr int32_t kLinearSearchPairs = 8;

// Fixed before any Java code runs.
struct SelectOptions {
    uint32_t loopThreshold;  // the fewest remaining iterations for which a loop is transferred
    bool neverTransfer;
    bool keepMethodCountdown;
    bool keepFrameCountdown;
    const char* methodKeepingFrameCountdown;
    const char* onlyMethod;

    uint32_t entryMask;
    uint32_t countLimit;
    uint32_t seedShift;
} options;

uint32_t mmiDefaultLoopThreshold() {
    constexpr uint32_t kThreshold = 200;
    TRACE_ENTRY(mmiDefaultLoopThreshold);
    TRACE_EXIT(mmiDefaultLoopThreshold, kThreshold);
    return kThreshold;
}

uint32_t numberOption(EnvironmentVariable variable, uint32_t fallback) {
    const char* text = ciEnvironmentValue(variable);
    return text != nullptr ? strtoul(text, nullptr, 10) : fallback;
}

void mmiGetEnvOption(EnvironmentVariable variable, const char** name) { *name = ciEnvironmentValue(variable); }

void mmiGetEnvOption(EnvironmentVariable variable, bool* flag) {
    const char* text = ciEnvironmentValue(variable);
    *flag = text != nullptr && text[0] != 'N';
}

bool isNamed(const MethodBlock* method, const char* name) { return name != nullptr && strcmp(method->name, name) == 0; }

// The entry for the four bytes of code around an address.
class HistoryEntry {
public:
    HistoryEntry(const MethodBlock* method, const uint8_t* address) {
        const uint32_t bit = static_cast<uint32_t>(address - method->code) / kWordSize << xeData.historyShift;
        byte_ = method->code - 1 - bit / 8;
        position_ = bit % 8;
    }

    uint32_t read() const { return loadRelaxed(*byte_) >> position_ & options.entryMask; }

    void write(uint32_t value) const {
        const uint32_t others = loadRelaxed(*byte_) & ~(options.entryMask << position_);
        storeRelaxed(*byte_, static_cast<uint8_t>(others | (value & options.entryMask) << position_));
    }

    // False, and no change, when the count is at its limit.
    bool countUp() const {
        const uint32_t count = read() + 1;
        if (count <= options.countLimit) write(count);
        return count <= options.countLimit;
    }

private:
    uint8_t* byte_;
    uint32_t position_;
};

// The big-endian words that follow a switch's padding.
class SwitchTable {
public:
    explicit SwitchTable(const uint8_t* pc) : words_(pointerTo<uint8_t>(alignUp(addressOf(pc) + 1, kWordSize))) {}

    const uint8_t* defaultWord() const { return word(0); }

    int32_t low() const { return readOperandS32(word(1)); }
    uint32_t caseCount() const { return static_cast<uint32_t>(readOperandS32(word(2))) - low() + 1; }
    const uint8_t* caseWord(uint32_t index) const { return word(3 + index); }

    int32_t pairCount() const { return readOperandS32(word(1)); }
    const uint8_t* matchWord(int32_t pair) const { return word(2 + 2 * pair); }
    const uint8_t* offsetWord(int32_t pair) const { return word(3 + 2 * pair); }
    int32_t match(int32_t pair) const { return readOperandS32(matchWord(pair)); }

    // Where the search for `key` stops: at the first pair whose match is not below it, or just past the last one.
    int32_t findPair(int32_t key) const {
        int32_t first = 0, count = pairCount();
        while (count > kLinearSearchPairs) {
            const int32_t half = count / 2;
            const bool upper = key >= match(first + half);
            if (upper) first += half;
            count = upper ? count - half : half;
        }
        for (; count > 0 && match(first) < key; count--) first++;
        return first;
    }

private:
    const uint8_t* word(uint32_t index) const { return words_ + index * kWordSize; }

    const uint8_t* words_;
};

// How many times a switch's counter runs over before the switch is rewritten: more often the more cases it has.
uint32_t roundsOfSwitch(const uint8_t* pc, Opcode quick) {
    const SwitchTable table(pc);
    const uint32_t cases = quick == Opcode::tableswitch_quick ? table.caseCount() : table.pairCount();
    return std::min(options.countLimit, (options.countLimit + 2 * cases) >> options.seedShift);
}

bool comparesReferences(Opcode quick) { return quick >= Opcode::ifnull_quick; }

}  // namespace

void mmiSelectInit() {}

void mmiReadSelectOptions(JvmInstance* instance) {
    TRACE_CALL(mmiReadSelectOptions, instance);
    const uint32_t floor = numberOption(EnvironmentVariable::LoopFloor, kDefaultLoopFloor);
    options.loopThreshold = numberOption(EnvironmentVariable::LoopThreshold, mmiDefaultLoopThreshold());
    if (options.loopThreshold <= floor) options.loopThreshold = floor + 1;
    mmiGetEnvOption(EnvironmentVariable::NoBranchTransfer, &options.neverTransfer);
    mmiGetEnvOption(EnvironmentVariable::KeepMethodCountdown, &options.keepMethodCountdown);
    mmiGetEnvOption(EnvironmentVariable::KeepFrameCountdown, &options.keepFrameCountdown);
    mmiGetEnvOption(EnvironmentVariable::MethodKeepingCountdown, &options.methodKeepingFrameCountdown);
    mmiGetEnvOption(EnvironmentVariable::OnlyCountedMethod, &options.onlyMethod);

    options.entryMask = (1u << (1u << xeData.historyShift)) - 1;
    options.countLimit = std::min(options.entryMask, kMaxSwitchCount);
    options.seedShift = 1u << std::min(xeData.historyShift, 2);
}

// The entry is a shift register: its lowest set bit marks where the next outcome goes, and leaves with the last one.
bool mmiSelectBranch(ExecEnv* ee, MethodBlock* method, uint8_t* pc, Opcode quick, bool taken) {
    const HistoryEntry entry(method, pc);
    const uint32_t history = entry.read();
    const uint32_t marker = history != 0 ? history & -history : 1u << (xeData.historyLength - 1);
    entry.write((history & ~marker) | (taken ? marker : 0) | marker >> 1);
    if (marker == 1) mmiRewriteOpcode(ee, pc, quick);
    return marker != 1;
}

bool mmiCountSwitch(ExecEnv* ee, MethodBlock* method, uint8_t* pc, Opcode quick) {
    const HistoryEntry executions(method, pc);
    if (executions.countUp()) return true;

    const HistoryEntry rounds(method, pc + 2 * kWordSize);
    if (rounds.read() == 0) rounds.write(roundsOfSwitch(pc, quick));
    const uint32_t roundsLeft = rounds.read() - 1;
    if (roundsLeft == 0) {
        mmiRewriteOpcode(ee, pc, quick);
        return false;
    }
    rounds.write(roundsLeft);
    executions.write(0);
    return true;
}

bool mmiCountSwitchTarget(ExecEnv* ee, MethodBlock* method, const uint8_t* chosenWord, uint8_t* pc, Opcode quick) {
    if (HistoryEntry(method, chosenWord).countUp()) return true;
    mmiRewriteOpcode(ee, pc, quick);
    return false;
}

int32_t mmiTableSwitchProfiled(ExecEnv* ee, MethodBlock* method, uint8_t* pc, int32_t key) {
    mmiCountSwitch(ee, method, pc, Opcode::tableswitch_quick);
    const SwitchTable table(pc);
    const uint32_t index = static_cast<uint32_t>(key) - table.low();
    const uint8_t* chosen = index < table.caseCount() ? table.caseWord(index) : table.defaultWord();
    mmiCountSwitchTarget(ee, method, chosen, pc, Opcode::tableswitch_quick);
    return readOperandS32(chosen);
}

// An absent key is counted on the offset word of the pair below it, so that the profile shows which gap was hit.
int32_t mmiLookupSwitchProfiled(ExecEnv* ee, MethodBlock* method, uint8_t* pc, int32_t key) {
    TRACE_ENTRY(mmiLookupSwitchProfiled, method->name, pc, key);
    mmiCountSwitch(ee, method, pc, Opcode::lookupswitch_quick);
    const SwitchTable table(pc);
    const int32_t pair = table.findPair(key);
    const bool found = pair < table.pairCount() && table.match(pair) == key;
    const uint8_t* gap = pair == 0 ? table.defaultWord() : table.offsetWord(pair - 1);
    mmiCountSwitchTarget(ee, method, found ? table.matchWord(pair) : gap, pc, Opcode::lookupswitch_quick);
    const int32_t offset = readOperandS32(found ? table.offsetWord(pair) : table.defaultWord());
    TRACE_EXIT(mmiLookupSwitchProfiled, offset);
    return offset;
}

namespace {

BranchAction mmiFollowBranch(ExecEnv* ee, MmiFrame* frame, uint8_t* pc, BranchOutcome outcome, int32_t value1,
                             int32_t value2, bool stillRecording) {
    MethodBlock* method = frame->method;
    if (!outcome.taken) return BranchAction::FallThrough;
    if (comparesReferences(outcome.quickForm)) return BranchAction::PollAndCount;

    const int32_t offset = readOperandS16(pc + 1);
    if (offset >= 0) return BranchAction::Jump;
    if (stillRecording) return BranchAction::PollAndCount;
    if (outcome.quickForm < Opcode::if_icmpeq_quick) {
        mmiIfLoopEdge(ee, method, pc, offset, value2, frame->localAddress(method->maxLocals, 0), &frame->countdown);
    } else {
        mmiIcmpLoopEdge(ee, method, pc, offset, value1, value2, &frame->countdown);
    }
    return BranchAction::Jump;
}

}  // namespace

// A loop is fused after the estimate, which reads its close as the class file has it.
BranchAction mmiRecordBranch(ExecEnv* ee, MmiFrame* frame, uint8_t* pc, BranchOutcome outcome, int32_t value1,
                             int32_t value2) {
    const bool stillRecording = mmiSelectBranch(ee, frame->method, pc, outcome.quickForm, outcome.taken);
    const BranchAction action = mmiFollowBranch(ee, frame, pc, outcome, value1, value2, stillRecording);
    if (!stillRecording) mmiFuseLoop(ee, frame->method, pc);
    return action;
}

LoopEstimate mmiSelectLoopTransfer(ExecEnv*, MethodBlock* method, uint32_t iterations, int32_t* frameCountdown) {
    TRACE(mmiSelectLoopTransferEntry, method->name, iterations);
    if (options.neverTransfer) {
        TRACE(mmiSelectLoopTransferDisabled);
        return LoopEstimate::Done;
    }
    if (options.onlyMethod != nullptr && !isNamed(method, options.onlyMethod)) {
        TRACE(mmiSelectLoopTransferFiltered);
        return LoopEstimate::Done;
    }
    if (iterations >= options.loopThreshold) {
        if (!options.keepMethodCountdown) storeRelaxed(method->countdown, 0);
        const bool keepsFrame = options.keepFrameCountdown || isNamed(method, options.methodKeepingFrameCountdown);
        if (!keepsFrame && xeIsJitInitialized()) *frameCountdown = 0;
    }
    TRACE(mmiSelectLoopTransferExit, LoopEstimate::Done);
    return LoopEstimate::Done;
}

bool mmiIsClassInitializer(const MethodBlock* method) { return method->name == jvm.cl.names.clinit; }

bool mmiMayCompileLoop(ExecEnv* ee, MethodBlock* method) {
    return !mmiIsClassInitializer(method) && ee != xeData.referenceHandler;
}
