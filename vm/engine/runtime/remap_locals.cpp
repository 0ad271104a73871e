// Renumbers the locals of a method that declares very many, since every call reserves them all on the machine stack.
//
// The locals in use are packed above the arguments in their old order, so the halves of a long stay together and no
// number grows. Instructions keep their length, with nops behind those that shrink, so no offset changes.
// This runs before verification: code that makes no sense is left as it is, for the verifier to reject.

#include <algorithm>
#include <optional>

#include "engine/opcodes.h"
#include "engine_services.h"
#include "support/host_memory.h"

namespace {

constexpr uint32_t kMostLocalsLeftAlone = 16384;
constexpr uint32_t kLocalNumberCount = 65536;
constexpr int kValueTypeCount = 5;  // int, long, float, double, reference: the order of the loads and of the stores
constexpr int kShortFormsPerType = 4;

// An instruction that names a local, whatever form it had.
struct LocalUse {
    Opcode opcode;  // the form with a number byte: iload, astore, iinc, ret and so on
    uint32_t local;
    int32_t increment;

    uint32_t width() const {
        const bool isPair =
            opcode == Opcode::lload || opcode == Opcode::dload || opcode == Opcode::lstore || opcode == Opcode::dstore;
        return isPair ? 2 : 1;
    }
};

bool inFamily(Opcode opcode, Opcode first, int count) { return opcode - first >= 0 && opcode - first < count; }

bool isLoadOrStore(Opcode opcode) {
    return inFamily(opcode, Opcode::iload, kValueTypeCount) || inFamily(opcode, Opcode::istore, kValueTypeCount);
}

bool takesLocalNumber(Opcode opcode) {
    return isLoadOrStore(opcode) || opcode == Opcode::iinc || opcode == Opcode::ret;
}

// The operands of a switch start at the next address that is a multiple of four.
int64_t switchLength(Opcode opcode, const uint8_t* pc, const uint8_t* end) {
    constexpr int kWord = 4;
    const bool isTable = opcode == Opcode::tableswitch || opcode == Opcode::tableswitch_quick;
    const ptrdiff_t padded = alignUp(addressOf(pc + 1), kWord) - addressOf(pc);
    const ptrdiff_t fixedLength = padded + (isTable ? 3 : 2) * kWord;
    if (end - pc < fixedLength) return 0;

    const uint8_t* afterDefault = pc + padded + kWord;
    const int64_t first = readOperandS32(afterDefault);
    const int64_t words = isTable ? readOperandS32(afterDefault + kWord) - first + 1 : 2 * first;
    return words < 0 ? 0 : fixedLength + words * kWord;
}


std::optional<LocalUse> decodeLocalUse(const uint8_t* pc) {
    const auto opcode = static_cast<Opcode>(*pc);
    if (opcode == Opcode::wide) {
        const auto widened = static_cast<Opcode>(pc[1]);
        return LocalUse{widened, readOperandU16(pc + 2), widened == Opcode::iinc ? readOperandS16(pc + 4) : 0};
    }
    if (takesLocalNumber(opcode)) {
        return LocalUse{opcode, pc[1], opcode == Opcode::iinc ? static_cast<int8_t>(pc[2]) : 0};
    }
    for (auto [shortForm, family] : {std::pair{Opcode::iload_0, Opcode::iload}, {Opcode::istore_0, Opcode::istore}}) {
        if (!inFamily(opcode, shortForm, kValueTypeCount * kShortFormsPerType)) continue;
        const int position = opcode - shortForm;
        return LocalUse{family + position / kShortFormsPerType, static_cast<uint32_t>(position % kShortFormsPerType)};
    }
    return std::nullopt;
}

// Writes the shortest form, and answers where it ends.
uint8_t* encodeLocalUse(uint8_t* pc, const LocalUse& use) {
    if (isLoadOrStore(use.opcode) && use.local < kShortFormsPerType) {
        const bool isLoad = use.opcode < Opcode::istore;
        const int type = use.opcode - (isLoad ? Opcode::iload : Opcode::istore);
        *pc++ = opcodeByte((isLoad ? Opcode::iload_0 : Opcode::istore_0) + (type * kShortFormsPerType + use.local));
        return pc;
    }
    const bool isWide = use.local > UINT8_MAX || use.increment != static_cast<int8_t>(use.increment);
    auto putOperand = [&](uint32_t operand) {
        if (isWide) *pc++ = static_cast<uint8_t>(operand >> 8);
        *pc++ = static_cast<uint8_t>(operand);
    };
    if (isWide) *pc++ = opcodeByte(Opcode::wide);
    *pc++ = opcodeByte(use.opcode);
    putOperand(use.local);
    if (use.opcode == Opcode::iinc) putOperand(use.increment);
    return pc;
}

// Calls `visit(pc, length, use)` until it answers false. False also for code that cannot be decoded.
template <typename Visitor>
bool forEachLocalUse(const MethodBlock* method, Visitor visit) {
    const uint8_t* end = method->code + method->codeLength;
    for (uint8_t* pc = method->code; pc < end;) {
        const size_t length = xeInstructionLength(pc, end);
        if (length == 0) return false;
        if (const std::optional<LocalUse> use = decodeLocalUse(pc); use && !visit(pc, length, *use)) return false;
        pc += length;
    }
    return true;
}

bool remapMarkUsedLocals(const MethodBlock* method, bool* used) {
    return forEachLocalUse(method, [&](uint8_t*, size_t, const LocalUse& use) {
        if (use.local + use.width() > method->maxLocals) return false;
        std::fill_n(used + use.local, use.width(), true);
        return true;
    });
}

void remapAssignLocals(MethodBlock* method, const bool* used, uint16_t* newNumbers) {
    uint16_t next = 0;
    for (uint32_t local = 0; local < method->maxLocals; local++) {
        if (local < method->argsSize || used[local]) newNumbers[local] = next++;
    }
    method->maxLocals = next;
}

void remapRewriteCode(const MethodBlock* method, const uint16_t* newNumbers) {
    forEachLocalUse(method, [&](uint8_t* pc, size_t length, LocalUse use) {
        use.local = newNumbers[use.local];
        std::fill(encodeLocalUse(pc, use), pc + length, opcodeByte(Opcode::nop));
        return true;
    });
}

}  // namespace

size_t xeInstructionLength(const uint8_t* pc, const uint8_t* end) {
    return xeInstructionLength(static_cast<Opcode>(*pc), pc, end);
}

size_t xeInstructionLength(Opcode opcode, const uint8_t* pc, const uint8_t* end) {
    int64_t length = lengthOf(opcode);
    if (length == kSwitchLength) {
        length = switchLength(opcode, pc, end);
    } else if (opcode == Opcode::wide && end - pc > 1 && takesLocalNumber(static_cast<Opcode>(pc[1]))) {
        length = 2 * lengthOf(static_cast<Opcode>(pc[1]));
    }
    return length <= end - pc ? static_cast<size_t>(length) : 0;
}

void remapLocals(ExecEnv* ee, MethodBlock* method) {
    if (method->maxLocals <= kMostLocalsLeftAlone) return;
    TRACE_CALL(remapLocals, method->name, method->maxLocals);
    const auto used = HostPtr<bool>::zeroed(kLocalNumberCount);
    const auto newNumbers = HostPtr<uint16_t>::zeroed(kLocalNumberCount);
    if (!used || !newNumbers) {
        xmPanic(ee, kPanicOutOfMemory, "JVMXE008: Cannot allocate memory for temporary array in remapLocals");
    } else if (remapMarkUsedLocals(method, used.get())) {
        remapAssignLocals(method, used.get(), newNumbers.get());
        remapRewriteCode(method, newNumbers.get());
    }
}
