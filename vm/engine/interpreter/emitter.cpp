// The frame of the emitter: the order of emission, handler entries, dispatch and the small shared sequences.
#include "emitter.h"

#include "diagnostics/tool_events.h"
#include "instance.h"
#include "runtime.h"

namespace mmi {
namespace {

// Drives the emission of the whole interpreter and supplies the pieces that handlers are built
// from. A handler opens in beginHandler, which enters its address both in the run-time dispatch
// table and in handlers_, and ends in one of the dispatch functions, which load the next opcode
// and jump through the table of the cache state being left. Two emission-time variables tie this
// together: `tos`, the number of operand words held in registers at this point of the code, and
// opcode_, the opcode being defined. Both steer what the helpers emit, so they must be right
// before a helper is called. Shared exits and hooks are emitted before the handlers, since jumps
// to them need their addresses.
Code* dispatchTable(Tos tos) {
    if (tos == Tos::Zero) return mmiDispatchTos0;
    return tos == Tos::One ? mmiDispatchTos1 : mmiDispatchTos2;
}

constexpr bool isBetween(Opcode opcode, Opcode first, Opcode last) { return first <= opcode && opcode <= last; }

// The forty opcodes that have a second coding for older processors.
constexpr bool hasAlternate(Opcode opcode) {
    using enum Opcode;
    // The ranges go by opcode number, both ends included: ifeq to jsr takes in the sixteen opcodes
    // 153 to 168, so goto and jsr belong as well as the conditional branches.
    return opcode == sipush || opcode == new_quick || isBetween(opcode, ldc_w, ldc2_w) || isBetween(opcode, ifeq, jsr)
           || isBetween(opcode, ifnull, ifnonnull) || isBetween(opcode, ldc_w_quick, ldc2_w_quick)
           || isBetween(opcode, ifeq_quick, if_acmpne_quick);
}

}  // namespace

Emitter::Emitter(uint8_t* memory, int cpuFamily, bool debugging, bool forecasting)
    : Assembler(memory),
      byteMoves_(cpuFamily < kFirstWideLoadFamily),
      debugging_(debugging),
      forecasting_(forecasting && !debugging) {}

bool Emitter::emitInterpreter() {
    // What handlers jump to comes first, so that its addresses are known.
    emitExits();
    // The prologue of each debugging handler calls the hook by address, so the hook has to exist
    // before the first handler is begun.
    if (debugging_) emitSingleStepHook();
    emitCompileOnCountdown();
    emitBackEdgeSteps();

    // The families, roughly from the hottest down.
    defineAload0();
    defineLocalAccess();
    defineConstants();
    defineIntArithmetic();
    defineConditionalBranches();
    defineLoopCloses();
    defineJumps();
    defineShortFieldAccess();
    defineArrayLoads();
    defineArrayStores();
    defineStackShuffles();
    defineInvokes();
    defineReturns();
    defineWideFieldAccess();
    defineStaticFieldAccess();
    defineObjectCreation();
    defineTypeChecks();
    defineArrayCreation();
    defineSwitches();
    defineMonitorsAndThrow();
    defineLongArithmetic();
    defineIntegerConversions();
    for (const Precision precision : {Precision::Double, Precision::Single}) {
        defineFloatingArithmetic(precision);
        defineFloatingComparisons(precision);
        defineFloatingConversions(precision);
    }
    defineFirstRunForms();
    defineWide();
    defineSpecialOpcodes();

    emitCallJava();
    emitCallNative();
    emitInvokers();
    emitNativeEntryStubs();
    // The ends of the sections are final only when nothing more will be emitted into them, so this
    // stays behind the last emitter.
    publishCodeRanges();
    assertEveryStateDispatches();
    return succeeded();
}

// Every dispatch, whatever cache state it leaves, finds a handler of every opcode that was emitted for that state.
void Emitter::assertEveryStateDispatches() const {
    for (const Tos state : {Tos::Zero, Tos::One, Tos::Two}) {
        for (unsigned value = 0; value < kOpcodeCount; value++) {
            const Target& handler = handlers_[static_cast<int>(state)][value];
            VM_ASSERT(handler.address != nullptr && handler.lastJumpEnd == 0);
            // Forecast jumps go straight to handlers_, all others through the table. Were the two
            // to differ, a guess that hits and one that misses would run different code for the
            // same opcode.
            VM_ASSERT(dispatchTable(state)[value] == handler.address);
        }
    }
}

void Emitter::publishCodeRanges() {
    // One range covers both handler sections, which relies on Cold lying before Hot in memory.
    mmiCodeRanges.handlers = {startOf(Section::Cold), endOf(Section::Hot)};
    mmiCodeRanges.invokers = {startOf(Section::Invokers), endOf(Section::Invokers)};
    mmiCodeRanges.nativeStubs = {startOf(Section::NativeStubs), endOf(Section::NativeStubs)};
}

// Every jump to a handler puts the state that it leaves into `scratch`, which is free at each dispatch, and every
// handler compares it with its own. Under the debugger the single-step prologue, of a fixed size, has no room for this.
namespace {

[[noreturn]] void mmiWrongCacheState(int expected, int found, int opcode) {
    xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "the handler of %s for %d cached words was entered with %d",
            opnames[opcode], expected, found);
    __builtin_trap();
}

}  // namespace

void Emitter::noteCacheState() {
    if (checksCacheState()) mov(scratch, static_cast<int>(tos));
}

void Emitter::checkCacheState(Tos entry) {
    if (!checksCacheState()) return;
    // The report for an expected state is emitted when the first handler needs it and then shared.
    // It can serve any opcode because it takes the opcode and the state found from registers at
    // run time.
    Code& report = wrongCacheState_[static_cast<int>(entry)];
    if (!report) {
        report = emitIn(Section::Cold, [&] {
            callOut(mmiWrongCacheState, {static_cast<int>(entry), scratch, opcodeRegister});
        });
    }
    cmp(scratch, static_cast<int>(entry));
    jumpIf(Condition::NotEqual, report);
}

// Alignment comes before the address is taken, so that the table and the forecast jumps lead to
// the aligned entry. That entry lies in front of the single-step prologue and the state check;
// code that must skip the prologue adds its size, as continueAsOpcode does.
void Emitter::beginHandler(Opcode opcode, Tos entry) {
    VM_ASSERT(handlers_[static_cast<int>(entry)][opcodeByte(opcode)].address == nullptr);  // one handler per state
    opcode_ = opcode;
    tos = entry;
    alignEntry();
    dispatchTable(entry)[opcodeByte(opcode)] = here();
    bind(handlers_[static_cast<int>(entry)][opcodeByte(opcode)]);
    if (debugging_) emitSingleStepPrologue();
    checkCacheState(entry);
}

// Each entry spills its cached words and so reaches the shared body in state Zero, for which that
// body was emitted. `shared` lies behind the body's own prologue and check, so the instruction is
// not single-stepped twice.
void Emitter::joinFromCachedStates(Opcode opcode, Code shared) {
    for (const Tos entry : {Tos::One, Tos::Two}) {
        beginHandler(opcode, entry);
        spill();
        jmp(shared);
    }
}

void Emitter::emitSingleStepPrologue() {
    // The address of the body is computed ahead from the fixed size, and the assertion at the end
    // holds the sequence to it. A change to any instruction here must change
    // kSingleStepPrologueSize too.
    const Code body = here() + kSingleStepPrologueSize;
    cmp(dword[&jvmdiSingleStepCount], 0);
    // A move leaves the flags alone, so the jump below still acts on the comparison above, and pc
    // is saved on both paths.
    savePc();
    je(body);
    call(mmiSingleStepHook);
    // The debugger may just have planted or removed a breakpoint here.
    cmp(opcodeRegister.cvt8(), operandByte(0));
    je(body);
    // Only the low byte needs replacing: dispatch loaded the opcode with zero extension, so the
    // upper bits are already clear, as the table index requires.
    mov(opcodeRegister.cvt8(), operandByte(0));
    jmp(tableEntry());
    VM_ASSERT(here() == body);
}

void Emitter::emitSingleStepHook() {
    mmiSingleStepHook = emitIn(Section::Cold, [&] {
        // All general registers are saved, since the interrupted handler still needs its cached
        // words, pc and opcode after the event.
        pushad();
        callOut(mmiSingleStepEvent, {currentEnv, pc, FRAME(method)});
        popad();
        ret();
    });
}

void Emitter::defineSpecialOpcodes() {
    // The C++ side answers the opcode that the breakpoint stands for, or a negative number when an
    // exception is to be raised. The answer is moved out of eax inside keepingCache, ahead of
    // whatever restores the cached words.
    auto runHiddenOpcode = [&] {
        savePc();
        keepingCache([&] {
            callOut(mmiBreakpointOpcode, {currentEnv, pc});
            mov(opcodeRegister, eax);
        });
        test(opcodeRegister, opcodeRegister);
        jumpIf(Condition::Negative, mmiRaiseException);
        continueAsOpcode();
    };
    define(Opcode::breakpoint, runHiddenOpcode, Section::Cold);

    // Another thread is rewriting this instruction's operands.
    auto waitForRewrite = [&] {
        keepingCache([&] { callSlot(jvm.xm.xmYield, {currentEnv}); });
        // A length of zero reads the opcode at the same pc again, so the thread keeps yielding
        // until the byte is no longer this opcode. The cache state is the same on each round.
        dispatchAfter(0);
    };
    define(Opcode::software, waitForRewrite, Section::Cold);

    for (unsigned value = 0; value < kOpcodeCount; value++) {
        const auto opcode = static_cast<Opcode>(value);
        // A length of zero marks an undefined opcode, except for wide, which has its own
        // definition. An opcode defined elsewhere with length zero would be begun twice here and
        // trip the assertion in beginHandler.
        if (lengthOf(opcode) != 0 || opcode == Opcode::wide) continue;
        defineCold(opcode, [&] { jmp(mmiThrowUndefinedOpcode); });
    }
}

// The whole 32-bit register is the index, so its upper bits must be zero. The table is chosen by
// `tos` at emission, not at run time.
Address Emitter::tableEntry() { return dword[opcodeRegister * kWord + addressOf(dispatchTable(tos))]; }

void Emitter::jumpToHandler(Forecast likely) {
    VM_ASSERT(tos == Tos::Zero || tos == Tos::One || tos == Tos::Two);
    // Noted ahead of the guesses, so that a forecast jump carries the state just as the table jump
    // does.
    noteCacheState();
    for (const Opcode guess : likely.guesses) {
        // nop ends the list of guesses, and so can't itself be forecast. Cold code goes straight
        // to the table.
        if (guess == Opcode::nop || !forecasting_ || isCold()) break;
        cmp(opcodeRegister.cvt8(), opcodeByte(guess));
        jumpIf(Condition::Equal, handlers_[static_cast<int>(tos)][opcodeByte(guess)]);
    }
    emitRepeated(tableJumps_[static_cast<int>(tos)], [&] { jmp(tableEntry()); });
}

// The opcode is read relative to the old pc, and then pc moves: for length 3, the byte at pc + 3
// is loaded and 3 is added. Steps of 0 to 31 bytes share the records in advances_; others are
// emitted outright.
void Emitter::dispatchAfter(int length, Forecast likely) {
    auto advance = [&] {
        movzx(opcodeRegister, operandByte(length));
        if (length != 0) add(pc, length);
    };
    if (0 <= length && length < static_cast<int>(std::size(advances_))) {
        emitRepeated(advances_[length], advance);
    } else {
        advance();
    }
    jumpToHandler(likely);
}

void Emitter::dispatchAt(const Reg32& offset, Forecast likely) {
    movzx(opcodeRegister, byte[pc + offset]);
    add(pc, offset);
    jumpToHandler(likely);
}

// forecasting_ is off whenever debugging_ is on, so either answer is false under the debugger. A
// fused form would otherwise run the second instruction without its single-step prologue.
bool Emitter::fuses(Producer producer) const {
    return rowOf(producer).kept == Kept::WithForecasts ? forecasting_ : !debugging_;
}

std::span<const FusedForm> Emitter::fusedFormsOf(Producer producer) const {
    return fuses(producer) ? formsOf(producer) : std::span<const FusedForm>();
}

// The caller must land each returned jump. Compare leaves the opcode register alone, while the
// other lookups overwrite it, so code on the fall-through path has to load the next opcode afresh,
// as dispatchAfter does. If the producer has no forms here, nothing is emitted, not even for
// `also`.
Emitter::FusionTests Emitter::lookForNext(Producer producer, int at, std::optional<Producer> also) {
    FusionTests tests;
    auto found = [&](const FusedForm& form, Condition condition) {
        VM_ASSERT(tests.count < std::size(tests.found));
        tests.found[tests.count++] = {&form, jumpAheadIf(condition)};
    };
    if (fusedFormsOf(producer).empty()) return tests;
    const Lookup lookup = rowOf(producer).lookup;
    if (lookup == Lookup::Compare) {
        VM_ASSERT(!also);
        for (const FusedForm& form : formsOf(producer)) {
            VM_ASSERT(form.count == 1);
            cmp(operandByte(at), opcodeByte(form.next));
            found(form, Condition::Equal);
        }
        return tests;
    }
    VM_ASSERT(lookup == Lookup::Chain || lookup == Lookup::Marked);
    movzx(opcodeRegister, operandByte(at));
    ForwardJump unmarked{};
    if (lookup == Lookup::Marked) {
        // One test against the next opcode's marks skips the whole chain in the common miss. The
        // bit of `also` must be in the mask, or its forms would be skipped with the rest.
        uint32_t marks = FusionMarks::bitOf(producer);
        if (also) marks |= FusionMarks::bitOf(*also);
        test(dword[opcodeRegister * kWord + addressOf(kFusionMarks.byOpcode)], marks);
        unmarked = jumpAheadIf(Condition::Zero);
    }
    int countedFrom = 0;  // the opcode that the register holds the distance from
    // Take a form of three opcodes from 160, then a single one at 170. 160 is subtracted and the
    // result compared with 2: opcode 162 gives 2 and is taken, while 159 wraps to a huge unsigned
    // number and is not. The register now counts from 160, so the single form compares with 10. A
    // range form is thus landed with its index in the register.
    auto lookFor = [&](const FusedForm& form) {
        if (form.count == 1) {
            cmp(opcodeRegister, opcodeByte(form.next) - countedFrom);
            return found(form, Condition::Equal);
        }
        sub(opcodeRegister, opcodeByte(form.next) - countedFrom);
        countedFrom = opcodeByte(form.next);
        cmp(opcodeRegister, form.count - 1);
        found(form, Condition::BelowOrEqual);
    };
    for (const FusedForm& form : formsOf(producer)) lookFor(form);
    if (also) {
        VM_ASSERT(rowOf(*also).lookup == lookup);
        for (const FusedForm& form : fusedFormsOf(*also)) lookFor(form);
    }
    if (lookup == Lookup::Marked) land(unmarked);
    return tests;
}

// A shared class is initialised by each machine of a set, while the code that reaches it is quickened once for all
// of them. The first-run forms initialise the class in this machine, or wait for the thread that is doing so. A
// machine alone shares no class, and its quick forms go without the test.
bool Emitter::sharesClasses() { return jvm.mode != InstanceMode::Standalone; }

// An index of zero means that the class is not shared, and costs one comparison. Otherwise the
// index selects this machine's record. The quick form goes on if the class is initialised or if
// this very thread is initialising it, since a thread must not wait for itself.
void Emitter::unlessInitializedHere(const Reg32& block, size_t sharedIndex, Opcode firstRun) {
    if (!sharesClasses()) return;
    cmp(dword[block + sharedIndex], 0);
    rarely(Condition::NotEqual, [&] {
        mov(spare, dword[block + sharedIndex]);
        imul(spare, spare, sizeof(ClassShadowRecord));
        // With `spare` taken by the record, `block` is borrowed for the ExecEnv, which also
        // identifies the thread in the initThread comparison. Both ways out pop it exactly once.
        push(block);
        loadExecEnv(block);
        add(spare, FIELD(block, ExecEnv, classTables.records));
        test(dword[spare + offsetof(ClassShadowRecord, contextState)], ClassContext::kInitialized);
        const ForwardJump initialized = jumpAheadIf(Condition::NotZero);
        cmp(dword[spare + offsetof(ClassShadowRecord, initThread)], block);
        const ForwardJump initializing = jumpAheadIf(Condition::Equal);
        pop(block);
        mov(opcodeRegister, opcodeByte(firstRun));
        continueAsOpcode();
        land(initialized);
        land(initializing);
        pop(block);
    });
}

void Emitter::continueAsOpcode() {
    if (!debugging_) {
        noteCacheState();
        return jmp(tableEntry());
    }
    // Entering behind the prologue matters: while stepping, the prologue would find that the byte
    // at pc differs from the opcode register, and would go back to the opcode just left.
    mov(scratch, tableEntry());
    add(scratch, kSingleStepPrologueSize);
    jmp(scratch);
}

bool Emitter::usesByteMoves() const { return byteMoves_ && hasAlternate(opcode_); }

void Emitter::loadUnsigned16(const Reg32& destination, int position) {
    if (usesByteMoves()) {
        xor_(destination, destination);
        // Adding AH to the register number names its second byte, which only eax, ecx, edx and ebx
        // have, so the destination must be one of these.
        mov(Xbyak::Reg8(destination.getIdx() + Xbyak::Operand::AH), operandByte(position));
        mov(destination.cvt8(), operandByte(position + 1));
    } else {
        movzx(destination, word[pc + position]);
        // Operands are big-endian: bytes 12 34 (hex) load as 3412, and the rotation makes 1234 of
        // them.
        rol(destination.cvt16(), 8);
    }
}

void Emitter::loadSigned16(const Reg32& destination, int position) {
    if (usesByteMoves()) {
        mov(Xbyak::Reg8(destination.getIdx() + Xbyak::Operand::AH), operandByte(position));
        mov(destination.cvt8(), operandByte(position + 1));
        shl(destination, 16);
    } else {
        movzx(destination, word[pc + position]);
        // Bytes FF FE load as 0000FEFF, become FFFE0000 when swapped, and the arithmetic shift
        // yields -2. The byte-move path needs no clearing first, because its left shift drops the
        // old upper half.
        bswap(destination);
    }
    sar(destination, 16);
}

// Neither instruction sets flags, unlike loadSigned16, so a caller that branches on the value must
// test it.
void Emitter::loadSigned32(const Reg32& destination, const Address& bigEndian) {
    mov(destination, bigEndian);
    bswap(destination);
}

void Emitter::loadPoolEntry(const Reg32& indexThenEntry) {
    mov(spare, FRAME(constantPool));
    mov(indexThenEntry, dword[spare + indexThenEntry * kWord]);
}

// Works within the `locals` register alone. With maxLocals of 3, and words of 4 bytes, the result
// is frame + 16.
void Emitter::reloadLocals() {
    mov(locals, FRAME(method));
    movzx(locals, FIELD(locals, MethodBlock, maxLocals));
    lea(locals, ptr[frame + locals * kWord + kWord]);
}

// `address` must not be `spare`, which is overwritten twice before the store.
void Emitter::publishFrame(const Reg32& address) {
    loadExecEnv(spare);
    mov(spare, FIELD(spare, ExecEnv, mmiLink));
    mov(FIELD(spare, MmiLink, anchor), address);
}

void Emitter::requireNonNull(const Reg32& reference) {
    test(reference, reference);
    jumpIf(Condition::Zero, mmiThrowNullPointer);
}

void Emitter::raiseIfPending() {
    loadExecEnv(spare);
    cmp(FIELD(spare, ExecEnv, exceptionPending), 0);
    jumpIf(Condition::NotEqual, mmiRaiseException);
}

// The masked address, shifted, indexes the card table, so the caller must keep its own copy of the
// holder if it needs it again. `spare` holds the ExecEnv until its last use and only then the
// table. The card is dirtied without looking at the stored value or the card's present state.
void Emitter::markCard(const Reg32& holderThenLost) {
    loadExecEnv(spare);
    and_(holderThenLost, FIELD(spare, ExecEnv, barrier.addressMask));
    shr(holderThenLost, kCardShift);
    mov(spare, FIELD(spare, ExecEnv, barrier.cardTable));
    mov(byte[spare + holderThenLost], kCardDirty);
}

}  // namespace mmi
