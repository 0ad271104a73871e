// The trivial-callee inliner. When an invoke is quickened, a callee that does nothing, returns a constant or one of its
// arguments, or applies one simple instruction to its arguments (a getter, a setter, an addition) is replaced in place
// by at most three bytecodes, and the call needs no frame at all.
//
// The callee's code is analysed once and the verdict kept in its inline word:
//
//      bits 0-23   the three replacement bytes, byte 0 first
//      bit 24      not inlinable
//      bit 25      the replacement names the callee's constant pool: only callers of the callee's class may use it
//      bit 26      analyse again
//      bit 27      the callee still holds unquickened instructions: try again at a later call
//
// The replacement works on the caller's operand stack, where the arguments lie with the last one on top. Words that
// the callee ignores are popped, a receiver that must not be null is tested by nonnull_quick, and the callee's one
// instruction runs on what remains.
//
// The inliner only acts while the compiler library has cleared the JIT-active word, and only between strict methods.
// An inlined callee posts no entry or exit events, so it stays off while a debugger or a profiler listens.

#include <array>

#include "diagnostics/tool_events.h"
#include "engine/opcodes.h"
#include "engine_services.h"

namespace {

constexpr uint32_t kNotInlinable = 1u << 24;
constexpr uint32_t kSameClassOnly = 1u << 25;
constexpr uint32_t kAnalyseAgain = 1u << 26;
constexpr uint32_t kTryLater = 1u << 27;
constexpr uint32_t kReplacementMask = 0xFFFFFF;

enum class Kind : uint8_t { Other, Load, ShortLoad, Pop, Simple, Return, Ignored, WideField, NonNull, Unquickened };

// Flags of an instruction that can stand as the callee's body.
constexpr uint8_t kMayThrow = 1;
constexpr uint8_t kChecksDeepest = 2;  // null-checks the deepest word that it consumes
constexpr uint8_t kUsesPool = 4;

struct Properties {
    Kind kind = Kind::Other;
    uint8_t consumed = 0;  // operand words
    uint8_t produced = 0;
    uint8_t flags = 0;
};

constexpr bool isTwoWordType(int typeIndex) { return typeIndex == 1 || typeIndex == 3; }  // of i, l, f, d, a

constexpr Properties simple(uint8_t consumed, uint8_t produced, uint8_t flags = 0) {
    return {Kind::Simple, consumed, produced, flags};
}

// The operand words of the simple instructions, by family. Long and double values take two words.
constexpr Properties propertiesOf(Opcode op) {
    using enum Opcode;
    if (op == nop) return {Kind::Pop, 0, 0};
    if (op == pop) return {Kind::Pop, 1, 0};
    if (op == pop2) return {Kind::Pop, 2, 0};
    if (op >= iload && op <= aload) return {Kind::Load, 0, isTwoWordType(op - iload) ? uint8_t{2} : uint8_t{1}};
    if (op >= iload_0 && op <= aload_3) {
        return {Kind::ShortLoad, 0, isTwoWordType((op - iload_0) / 4) ? uint8_t{2} : uint8_t{1}};
    }
    if (op == aconst_null || (op >= iconst_m1 && op <= iconst_5) || op == fconst_0 || op == fconst_1
        || op == fconst_2 || op == bipush || op == sipush) {
        return simple(0, 1);
    }
    if (op == lconst_0 || op == lconst_1 || op == dconst_0 || op == dconst_1) return simple(0, 2);
    if (op >= iaload && op <= saload) return simple(2, op == laload || op == daload ? 2 : 1, kChecksDeepest);
    if (op >= iastore && op <= sastore) return simple(op == lastore || op == dastore ? 4 : 3, 0, kChecksDeepest);
    if (op >= iadd && op <= drem) {
        const bool wide = isTwoWordType((op - iadd) % 4);
        const bool divides = op == idiv || op == irem || op == ldiv || op == lrem;
        return simple(wide ? 4 : 2, wide ? 2 : 1, divides ? kMayThrow : 0);
    }
    if (op >= ineg && op <= dneg) {
        const uint8_t words = isTwoWordType(op - ineg) ? 2 : 1;
        return simple(words, words);
    }
    if (op >= ishl && op <= lushr) return (op - ishl) % 2 == 0 ? simple(2, 1) : simple(3, 2);
    if (op >= iand && op <= lxor) return (op - iand) % 2 == 0 ? simple(2, 1) : simple(4, 2);
    if (op >= i2l && op <= i2s) {
        constexpr uint8_t kFrom[] = {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1};
        constexpr uint8_t kTo[] = {2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 1, 1};
        return simple(kFrom[op - i2l], kTo[op - i2l]);
    }
    if (op == lcmp || op == dcmpl || op == dcmpg) return simple(4, 1);
    if (op == fcmpl || op == fcmpg) return simple(2, 1);
    if (op == newarray) return simple(1, 1, kMayThrow);
    if (op == arraylength) return simple(1, 1, kChecksDeepest);
    if (op == athrow || op == monitorenter || op == monitorexit) return simple(1, 0, kMayThrow | kChecksDeepest);
    if (op == ldc_quick || op == ldc_w_quick) return simple(0, 1, kUsesPool);
    if (op == ldc2_w_quick) return simple(0, 2, kUsesPool);
    if (op == getstatic_quick) return simple(0, 1, kUsesPool);
    if (op == putstatic_quick) return simple(1, 0, kUsesPool);
    if (op == getstatic2_quick) return simple(0, 2, kUsesPool);
    if (op == putstatic2_quick) return simple(2, 0, kUsesPool);
    if (op == instanceof_quick) return simple(1, 1, kUsesPool);
    if (op == new_quick) return simple(0, 1, kMayThrow | kUsesPool);
    if (op == anewarray_quick || op == checkcast_quick) return simple(1, 1, kMayThrow | kUsesPool);
    if (op == getfield_quick) return simple(1, 1, kChecksDeepest | kUsesPool);
    if (op == putfield_quick) return simple(2, 0, kChecksDeepest | kUsesPool);
    if (op == getfield2_quick) return simple(1, 2, kChecksDeepest | kUsesPool);
    if (op == putfield2_quick) return simple(3, 0, kChecksDeepest | kUsesPool);
    // The wide forms keep the constant-pool index of their field, and learn its width only when they run.
    if (op == getfield_quick_w) return {Kind::WideField, 1, 1, kChecksDeepest | kUsesPool};
    if (op == putfield_quick_w) return {Kind::WideField, 0, 0, kChecksDeepest | kUsesPool};
    if (op >= ireturn && op <= areturn) return {Kind::Return, 0, isTwoWordType(op - ireturn) ? uint8_t{2} : uint8_t{1}};
    if (op == return_) return {Kind::Return, 0, 0};
    if (op == invokeignored_quick) return {Kind::Ignored};
    if (op == nonnull_quick) return {Kind::NonNull};
    if (op >= getstatic && op <= invokeinterface) return {Kind::Unquickened};
    return {};
}

constexpr auto kProperties = [] {
    std::array<Properties, kOpcodeCount> table{};
    for (unsigned byte = 0; byte < kOpcodeCount; byte++) table[byte] = propertiesOf(static_cast<Opcode>(byte));
    return table;
}();

const Properties& propertiesAt(const uint8_t* code, uint32_t offset) { return kProperties[code[offset]]; }

bool isValueReturn(uint8_t byte) {
    return byte >= opcodeByte(Opcode::ireturn) && byte <= opcodeByte(Opcode::areturn);
}

// Three replacement bytes, appended in order.
class Replacement {
public:
    Replacement& operator<<(uint8_t byte) {
        if (length_ < 3) word_ |= uint32_t{byte} << (8 * length_++);
        return *this;
    }
    Replacement& operator<<(Opcode opcode) { return *this << opcodeByte(opcode); }

    // One byte per two words: pop2 while two or more remain, pop for a last single word.
    Replacement& pops(int32_t words) {
        for (; words >= 2; words -= 2) *this << Opcode::pop2;
        if (words == 1) *this << Opcode::pop;
        return *this;
    }
    // The one byte that drops 0, 1 or 2 words.
    Replacement& popByte(int32_t words) { return *this << (words == 0 ? Opcode::nop : words == 1 ? Opcode::pop : Opcode::pop2); }
    Replacement& padded() {
        while (length_ < 3) *this << Opcode::nop;
        return *this;
    }
    uint32_t word() const { return word_; }

private:
    uint32_t word_ = 0;
    int length_ = 0;
};

// What the walk of the callee has seen: W words loaded and not yet consumed, from local S on, and whether the
// replacement must still test the receiver for null.
struct Walk {
    int32_t argumentWords;  // A
    int32_t loaded = 0;     // W
    int32_t firstLocal = 0; // S
    bool nullCheck;         // N

    int32_t next() const { return firstLocal + loaded; }
};

uint32_t xeEncodeReturnOnly(const Walk& walk, int32_t returned) {
    const int32_t arguments = walk.argumentWords;
    if (returned == 0) {
        return (Replacement() << Opcode::invokeignored_quick << static_cast<uint8_t>(arguments)
                              << static_cast<uint8_t>(walk.nullCheck)).word();
    }
    const int32_t before = walk.next() - returned;
    const int32_t after = arguments - before - returned;
    if (before == 0 && walk.nullCheck) {
        if (after > 2 || arguments < 2) return kNotInlinable;
        return Replacement().popByte(after).operator<<(Opcode::dup).operator<<(Opcode::nonnull_quick).word();
    }
    if (before == 0) return (Replacement() << Opcode::invokeignored_quick << static_cast<uint8_t>(after) << 0).word();
    if (returned == 1 && before == 1 && after <= 2) {
        Replacement replacement;
        replacement.popByte(after) << Opcode::swap << (walk.nullCheck ? Opcode::nonnull_quick : Opcode::pop);
        return replacement.word();
    }
    return kNotInlinable;
}

// A body whose consumed words do not start at local 0: `below` words lie under them.
uint32_t xeEncodeBodyOpBelow(const Walk& walk, int32_t below, const Properties& body, int32_t consumed,
                             uint32_t length, uint8_t opcode) {
    const int32_t above = walk.argumentWords - below - consumed;
    if (length != 1) return kNotInlinable;
    if (body.produced == 0) {
        if (walk.nullCheck || (above + 1) / 2 + (below + 1) / 2 > 2) return kNotInlinable;
        Replacement replacement;
        replacement.pops(above) << opcode;
        return replacement.pops(below).padded().word();
    }
    if (above > 0 || below > 1) return kNotInlinable;
    const Opcode dropReceiver = walk.nullCheck ? Opcode::nonnull_quick : Opcode::pop;
    if (consumed == 1) return (Replacement() << Opcode::swap << dropReceiver << opcode).word();
    if ((body.flags & (kMayThrow | kChecksDeepest)) != 0 || body.produced != 1) return kNotInlinable;
    return (Replacement() << opcode << Opcode::swap << dropReceiver).word();
}

uint32_t xeEncodeBodyOp(const Walk& walk, const Properties& body, int32_t consumed, uint32_t length,
                        const uint8_t* instruction) {
    if (consumed > 0 && walk.next() - consumed > 0) {
        return xeEncodeBodyOpBelow(walk, walk.next() - consumed, body, consumed, length, instruction[0]);
    }
    int32_t room = 3 - static_cast<int32_t>(length);
    int32_t rest = walk.argumentWords - consumed;
    if (walk.nullCheck) {
        if (consumed != 0 || room < 1) return kNotInlinable;
        room--;
        rest--;  // nonnull_quick takes the receiver
    }
    if (rest > 2 * room) return kNotInlinable;

    Replacement replacement;
    for (int32_t slot = 0; slot < room; slot++) {
        replacement << (slot >= rest ? Opcode::nop : rest > slot + room ? Opcode::pop2 : Opcode::pop);
    }
    if (walk.nullCheck) replacement << Opcode::nonnull_quick;
    for (uint32_t byte = 0; byte < length; byte++) replacement << instruction[byte];
    return replacement.word();
}

// The verdict on the body at `offset`, the instruction after which must end the callee.
uint32_t encodeBody(Walk& walk, const MethodBlock* callee, uint32_t offset) {
    const uint8_t* code = callee->code;
    const Properties& body = propertiesAt(code, offset);
    const uint32_t length = lengthOf(static_cast<Opcode>(code[offset]));
    if (offset + length >= callee->codeLength) return kNotInlinable;
    const uint8_t after = code[offset + length];
    const auto opcode = static_cast<Opcode>(code[offset]);

    int32_t consumed = body.consumed;
    if (opcode == Opcode::getfield_quick_w && !isValueReturn(after)) return kNotInlinable;
    if (opcode == Opcode::putfield_quick_w) {
        if (after != opcodeByte(Opcode::return_)) return kNotInlinable;
        consumed = walk.loaded;  // the object and the value, of whatever width
    }
    const bool ends = body.produced > 0 ? isValueReturn(after)
                                         : after == opcodeByte(Opcode::return_) || opcode == Opcode::athrow;
    if (!ends || consumed > walk.loaded) return kNotInlinable;
    if ((body.flags & kChecksDeepest) != 0 && walk.firstLocal == 0) walk.nullCheck = false;

    const uint32_t verdict = xeEncodeBodyOp(walk, body, consumed, length, code + offset);
    return verdict != kNotInlinable && (body.flags & kUsesPool) != 0 ? verdict | kSameClassOnly : verdict;
}

bool load(Walk& walk, uint32_t index, uint8_t words) {
    if (walk.loaded == 0) {
        walk.firstLocal = static_cast<int32_t>(index);
    } else if (static_cast<int32_t>(index) != walk.next()) {
        return false;
    }
    walk.loaded += words;
    return true;
}

bool drop(Walk& walk, int32_t words) {
    if (words > walk.loaded) return false;
    walk.loaded -= words;
    if (walk.loaded == 0) walk.firstLocal = 0;
    return true;
}

bool wouldPostEvents(const MethodBlock* callee) {
    return vmOptions.debugMode || jvmpiWants(JvmpiEvent::MethodEntry) || jvmpiWants(JvmpiEvent::MethodEntry2)
        || jvmpiWants(JvmpiEvent::MethodExit) || callee->hasInternalFlag(MethodBlock::kTraced);
}

bool isVirtualForm(uint8_t opcode) {
    return opcode == opcodeByte(Opcode::invokevirtual_quick) || opcode == opcodeByte(Opcode::invokevirtual_quick_w)
        || opcode == opcodeByte(Opcode::invokevirtualobject_quick);
}

bool refusedBeforeAnalysis(const MethodBlock* callee) {
    return callee->isSynchronized() || callee->isNative() || callee->isAbstract() || callee->exceptionCount != 0
        || callee->handlerCount != 0;
}

}  // namespace

uint32_t xeAnalyzeCallee(ExecEnv*, const MethodBlock* callee) {
    const uint8_t* code = callee->code;
    Walk walk{.argumentWords = callee->argsSize, .nullCheck = !callee->isStatic()};
    for (uint32_t offset = 0; offset < callee->codeLength;) {
        const Properties& here = propertiesAt(code, offset);
        const uint32_t length = lengthOf(static_cast<Opcode>(code[offset]));
        switch (here.kind) {
            case Kind::Load:
                if (offset + 1 >= callee->codeLength || !load(walk, code[offset + 1], here.produced)) {
                    return kNotInlinable;
                }
                break;
            case Kind::ShortLoad:
                if (!load(walk, (code[offset] - opcodeByte(Opcode::iload_0)) % 4, here.produced)) return kNotInlinable;
                break;
            case Kind::Pop:
                if (!drop(walk, here.consumed)) return kNotInlinable;
                break;
            case Kind::Ignored: {
                if (offset + 2 >= callee->codeLength) return kNotInlinable;
                const uint8_t words = code[offset + 1];
                if (code[offset + 2] != 0) {
                    if (walk.next() != words) return kNotInlinable;
                    walk.nullCheck = true;
                }
                if (!drop(walk, words)) return kNotInlinable;
                break;
            }
            case Kind::NonNull:
                if (walk.next() != 1) return kNotInlinable;
                walk.nullCheck = true;
                walk.loaded = 0;
                walk.firstLocal = 0;
                break;
            case Kind::Return: return xeEncodeReturnOnly(walk, here.produced);
            case Kind::Simple:
            case Kind::WideField: return encodeBody(walk, callee, offset);
            case Kind::Unquickened: return kTryLater;
            case Kind::Other: return kNotInlinable;
        }
        offset += length;
    }
    return kNotInlinable;
}

Inlining xeTryInlineCallee(ExecEnv* ee, MethodBlock* callee, uint8_t (&instruction)[3]) {
    if (loadRelaxed(xeData.hooks.jitActive) != 0 || wouldPostEvents(callee)) return Inlining::Declined;
    if (isVirtualForm(instruction[0]) && !callee->isFinal() && !callee->clazz->isFinal()) return Inlining::Declined;
    const MethodBlock* caller = xeCurrentMethod(ee);
    if (!caller || (callee->access & kAccStrict) == 0 || (caller->access & kAccStrict) == 0) return Inlining::Declined;

    uint32_t verdict = loadRelaxed(callee->inlineInfo);
    if ((verdict & kNotInlinable) != 0) return Inlining::Declined;
    if (verdict == 0 || (verdict & kAnalyseAgain) != 0) {
        verdict = refusedBeforeAnalysis(callee) ? kNotInlinable : xeAnalyzeCallee(ee, callee);
        if ((verdict & kTryLater) != 0) {
            storeRelaxed(callee->inlineInfo, 0u);
            return Inlining::TryLater;
        }
        storeRelaxed(callee->inlineInfo, verdict);
        if ((verdict & kNotInlinable) != 0) return Inlining::Declined;
    }
    if ((verdict & kSameClassOnly) != 0 && caller->clazz != callee->clazz) return Inlining::Declined;

    const uint32_t replacement = verdict & kReplacementMask;
    for (int byte = 0; byte < 3; byte++) instruction[byte] = static_cast<uint8_t>(replacement >> (8 * byte));
    return Inlining::Replaced;
}
