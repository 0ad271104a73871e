// Writes the interpreter. There is no dispatch loop: every handler ends by loading the next opcode and jumping through
// the table of the cache state that it leaves. An opcode is defined once, by a function that is run for each of the
// three states in which it can be entered; the emit_*.cpp files hold these definitions, a family each. Where many
// places share one dispatch, the likeliest next handlers are reached without the table; see forecasts.h. A handler that
// can do the next instruction's work as well looks at the next opcode first; those fused forms are listed in fusions.h.
//
// An instruction that names a constant-pool entry starts in its class-file form, whose handler asks C++ to resolve the
// entry and to rewrite the instruction in place into a quick form. Branches and switches are rewritten too, once
// their first outcomes have been recorded.
//
// Null references, array bounds, zero divisors and the stack limit are all tested inline, because a processor fault
// costs thousands of times more than the test. A failed test jumps to one of the exits in emit_exits.cpp.
#pragma once

#include <optional>

#include "assembler.h"
#include "classes/class_model.h"
#include "engine/callee_shapes.h"
#include "forecasts.h"
#include "fusions.h"
#include "storage/object.h"
#include "threads/exec_env.h"

namespace mmi {

// The rows of mmiReturnKindRows. Each call site has its own, which also keeps the processor's predictions apart. The
// rows of a call-in's stub come first.
enum class CallRow {
    StubNonvirtual,
    StubStatic,
    StubVirtualWide,
    StubVirtual,
    StubInterface,
    StubFirstRun,
    FirstRun,
    Virtual,
    Nonvirtual,
    Super,
    Static,
    Interface,
    VirtualObject,
    VirtualWide,
    Count,
};

class Emitter : public Assembler {
public:
    Emitter(uint8_t* memory, int cpuFamily, bool debugging, bool forecasting);

    // Also fills the dispatch tables, the invokers, the entry points and the code ranges.
    bool emitInterpreter();

private:
    // Defining handlers (emitter.cpp).

    template <typename Body>
    void define(Opcode opcode, Body body, Section section = Section::Hot) {
        for (const Tos entry : {Tos::Zero, Tos::One, Tos::Two}) {
            emitIn(section, [&] {
                beginHandler(opcode, entry);
                body();
            });
        }
    }

    // For a handler that runs seldom and starts with nothing cached: the other two states spill and join it.
    template <typename Body>
    void defineCold(Opcode opcode, Body body) {
        emitIn(Section::Cold, [&] {
            beginHandler(opcode, Tos::Zero);
            const Code shared = here();
            body();
            joinFromCachedStates(opcode, shared);
        });
    }

    void beginHandler(Opcode opcode, Tos entry);
    // The debug build checks at run time that each handler is entered in its own cache state.
    bool checksCacheState() const { return kCheckedBuild && !debugging_; }
    void noteCacheState();
    void checkCacheState(Tos entry);
    void joinFromCachedStates(Opcode opcode, Code shared);
    void emitSingleStepPrologue();
    void emitSingleStepHook();
    void defineSpecialOpcodes();
    void publishCodeRanges();
    void assertEveryStateDispatches() const;

    // Fused forms (fusions.h).

    struct FoundForm {
        const FusedForm* form;
        ForwardJump jump;  // taken where the form is next
    };
    struct FusionTests {
        FoundForm found[kMostFusedForms];
        size_t count = 0;
        const FoundForm* begin() const { return found; }
        const FoundForm* end() const { return found + count; }
    };
    // Whether this interpreter fuses the producer's forms: none where it has no forecasts or a debugger watches.
    bool fuses(Producer producer) const;
    // The forms of `producer` that this interpreter fuses.
    std::span<const FusedForm> fusedFormsOf(Producer producer) const;
    // Tests the opcode `at` bytes on for the forms of `producer`, in their order and as the producer looks them up, and
    // falls through where none is next. A chain goes on with the forms of `also`, where that is given.
    FusionTests lookForNext(Producer producer, int at, std::optional<Producer> also = {});

    // Ending a handler, in the present cache state.

    Address tableEntry();
    void jumpToHandler(Forecast likely);
    // To the instruction `length` bytes on.
    void dispatchAfter(int length, Forecast likely = {});
    void dispatchNext() { dispatchAfter(lengthOf(opcode_)); }
    void dispatchAt(const Reg32& offset, Forecast likely = {});
    // Runs the present instruction as the opcode in the opcode register, without a second single step or breakpoint.
    void continueAsOpcode();
    // Runs the instruction's first-run form instead while this machine has not initialised the shared class whose
    // index is the word `sharedIndex` of the block in `block`, which this keeps. Takes `spare`.
    void unlessInitializedHere(const Reg32& block, size_t sharedIndex, Opcode firstRun);
    static bool sharesClasses();

    // Operands and the frame.

    Address operandByte(int position) { return byte[pc + position]; }
    void loadUnsigned16(const Reg32& destination, int position = 1);
    // Sets the flags by the value.
    void loadSigned16(const Reg32& destination, int position = 1);
    void loadSigned32(const Reg32& destination, const Address& bigEndian);
    bool usesByteMoves() const;
    // Replaces a constant-pool index by the entry; uses `spare`.
    void loadPoolEntry(const Reg32& indexThenEntry);
    void savePc() { mov(FRAME(pc), pc); }
    void reloadLocals();
    // Makes the frame at `address` the one that stack walks start from; uses `spare`.
    void publishFrame(const Reg32& address);

    // Checks and barriers; all but the first use `spare`.

    void requireNonNull(const Reg32& reference);
    void raiseIfPending();
    void markCard(const Reg32& holderThenLost);

    // Raising and catching (emit_exits.cpp).

    void emitExits();
    // Entered with the exception code in `spare`.
    void emitRaiser();
    void emitResumeAtHandler();
    void restoreFpuModes();
    void emitStackOverflowResume();

    // Constants, locals and the operand stack (emit_stack.cpp).

    void defineConstants();
    void defineLocalAccess();
    void defineStackShuffles();
    void defineWide();
    void loadLocal(const RegExp& address, int words);
    void storeLocal(const RegExp& address, int words);
    template <typename Load, typename Locate>
    void loadDoubleOperand(Load load, Locate locate, bool withLongs = false);
    template <typename Load, typename Locate>
    void loadSecondDouble(bool indexed, Locate locate, Load load);
    using DoubleOperation = void (Xbyak::CodeGenerator::*)(const Xmm&, const Xbyak::Operand&);
    static DoubleOperation arithmeticOn(Opcode operation);
    void operateOnDouble(Opcode operation, const Address& right);
    void finishDouble(int length, bool inPlace, Opcode operation = Opcode::nop);
    void emitResultBeforeConstant();
    // Stores xmm0 into the local of the dstore `length` bytes on, and goes on after it.
    void storeDoubleOfNext(int length, bool indexed);
    void storeDoubleLocal(const RegExp& address);
    RegExp indexedLocal(const Reg32& index);

    // Arrays (emit_arrays.cpp).

    void defineArrayLoads();
    void defineArrayStores();
    void defineArrayCreation();
    void checkElement(const Reg32& array, const Reg32& index);
    void checkStoredReference(const Reg32& array, const Reg32& value);
    // Ends the handler of daload, with the element at `element` and the array and the index no longer cached.
    void loadDoubleElement(const RegExp& element);
    // The whole of daload's handler, with pc at it and the array and the index cached.
    void loadCachedDoubleElement();
    void emitResultIntoElement();
    enum class NewArrayOf { Operand, References };  // newarray's primitive type, or references
    void allocateArray(NewArrayOf elements);
    void runInitializerIfNext(int length);

    // Arithmetic (emit_arithmetic.cpp).

    enum class Precision { Single, Double };
    static int sizeOf(Precision precision) { return precision == Precision::Single ? kWord : 2 * kWord; }

    void defineIntArithmetic();
    void defineLongArithmetic();
    void defineLongDivision(Opcode opcode, int64_t (*inGeneral)(int64_t, int64_t));
    void divideMagnitudes(Opcode opcode);
    // Of the long beneath, the left operand, and the one at `right` in memory, which the present instruction loads;
    // ends its handler.
    void operateOnLong(Opcode operation, const Reg32& right);
    // Sets the flags for a branch on the sign of the comparison of two longs, and answers the condition on which it
    // is taken. The words of `first` are registers, which may change; those of `second` may be in memory, for which
    // `free` is used.
    Condition compareLongs(Opcode branch, const Reg32& firstLow, const Reg32& firstHigh,
                               const Xbyak::Operand& secondLow, const Xbyak::Operand& secondHigh, const Reg32& free);
    void defineFloatingArithmetic(Precision precision);
    void defineIntegerConversions();
    void defineFloatingConversions(Precision precision);
    void defineFloatingComparisons(Precision precision);
    void popFloating(const Xmm& value, Precision precision);
    void pushFloating(const Xmm& value, Precision precision);
    void readFloating(const Xmm& value, const RegExp& address, Precision precision);
    void writeFloating(const RegExp& address, const Xmm& value, Precision precision);
    void popAsDouble(const Xmm& value, Precision precision);
    // Of the left operand in xmm0 and the right one in xmm1; pushes the result word.
    void compareFloating(Precision precision, bool nanIsGreater);
    // Sets the flags by the comparison of xmm0 with xmm1, in the order that compareFloating takes.
    void orderFloating(Precision precision, bool nanIsGreater);
    // Ends the handler of a comparison of xmm0 with xmm1, the next instruction `length` bytes on; a quick branch on the
    // order of the two, where there are forecasts, is decided by the comparison itself.
    void compareFloatingAndGoOn(Precision precision, bool nanIsGreater, int length);
    void pushX87Top(Precision precision);

    // Branches and switches (emit_branches.cpp).

    struct BranchForm;
    static std::span<const BranchForm> branchForms();
    // The condition on which a quick conditional branch is taken.
    static Condition conditionOf(Opcode quickBranch);

    void emitCompileOnCountdown();
    void emitBackEdgeSteps();
    void defineConditionalBranches();
    void defineLoopCloses();
    void defineJumps();
    void defineSwitches();
    Reg32 compareBranchOperands(const BranchForm& form);
    void emitFirstRunTail();
    void takeCountedBranch();
    // Ends the handler of a comparison with nothing cached, the next instruction `length` bytes on. Where that is a
    // quick branch on the sign of the result that `producer` looks for, `decide` compares the operands for it and
    // answers the condition on which it is taken, and the branch goes on as its own handler would; else `otherwise`
    // makes the result and dispatches.
    template <typename Decide, typename Otherwise>
    void branchOnComparison(Producer producer, int length, Decide decide, Otherwise otherwise) {
        VM_ASSERT(tos == Tos::Zero);
        const FusionTests tests = lookForNext(producer, length);
        otherwise();
        for (const FoundForm& found : tests) {
            VM_ASSERT(found.form->landing == Landing::Decided);
            land(found.jump);
            tos = Tos::Zero;
            goOnAsBranch(found.form->next, decide(found.form->next), length);
        }
    }
    // With the flags set, pc at the comparison and the branch `length` bytes on.
    void goOnAsBranch(Opcode branch, Condition taken, int length);
    void takeUncountedBranch(const Reg32& offset);
    void locateSwitchTable(const Reg32& table);

    // Fields (emit_fields.cpp).

    void defineShortFieldAccess();
    void defineWideFieldAccess();
    void defineStaticFieldAccess();
    void defineAload0();
    void loadFieldBlock();
    void locateStatic();
    void loadField(const RegExp& address, int words);
    // Ends the handler of getfield2_quick, with the field at `field` and the object no longer cached.
    void loadDoubleFieldOperand(const RegExp& field);
    // Stores xmm0 into the field of the putfield2_quick `length` bytes on, whose object is on top, and goes on after it.
    void storeDoubleField(int length);
    void storeField(const RegExp& address, int words);
    void reportFieldAccess(const Argument& holder);
    void reportFieldModification(int words, bool hasHolder);

    // Objects, type checks and monitors (emit_objects.cpp).

    void defineFirstRunForms();
    void defineObjectCreation();
    // Carves a chunk of cacheB bytes, a multiple of the object alignment, from the thread's cache, for an object whose
    // header words after the first are cacheA and `flags`, or without them the flags of an array of newarray's operand
    // type. Leaves the reference in cacheB. Goes to `slow` instead, with cacheA and the cache as they were, where the
    // chunk is not below the local allocation limit or does not fit; takes scratch and `spare`.
    void carveFromCache(Target& slow, std::optional<uint32_t> flags);
    // Goes to `slow` unless the facade's slot holds the plain allocator, and no allocation trace point is on.
    void unlessPlainAllocator(const void* slot, const void* plain, Target& slow);
    void defineTypeChecks();
    void defineMonitorsAndThrow();
    void enterFlatLock(Target& slow);
    void leaveFlatLock(Target& slow);
    // Runs `slow` unless the object's class is `clazz`, or was last found to be a subtype of it.
    template <typename Slow>
    void unlessKnownInstance(const Reg32& object, const Reg32& clazz, Slow slow) {
        test(FIELD(object, Object, locknflags), ObjectHeader::kArrayFlag);
        const ForwardJump array = jumpAheadIf(Condition::NotZero);
        mov(spare, FIELD(object, Object, methodTable));
        mov(spare, FIELD(spare, MethodTable, clazz));
        cmp(clazz, spare);
        const ForwardJump exact = jumpAheadIf(Condition::Equal);
        cmp(clazz, FIELD(spare, ClassBlock, context.subclassCache));
        rarely(Condition::NotEqual, [&] {
            land(array);
            slow();
        });
        land(exact);
    }

    // Calls and returns (emit_calls.cpp, emit_call_in.cpp).

    void defineInvokes();
    void defineReturns();
    // A row that serves a call stub goes on at `stubLoop`, and any other (null) with the next instruction.
    void emitReturnKindRow(CallRow row, Opcode opcode, Code stubLoop);
    void emitCall(Opcode opcode, CallRow row);
    // Falls through, with nothing pending, when the instruction has been rewritten instead.
    void emitFirstRunCall(Opcode opcode, CallRow row);
    void selectTarget(Opcode opcode);
    void selectVirtualTarget(bool mayBeArray);
    void selectInterfaceTarget();
    void loadReceiver();
    void loadMethodTable(const Reg32& table, bool mayBeArray);
    template <typename Body>
    void unlessToolsListen(Body body);
    void unlessShaped(Opcode opcode);
    // For the call instructions of `length` bytes.
    void emitShapedCalls(int length);
    ReturnKind doShapedWork(CalleeShape shape);
    void callThroughRow(CallRow row);
    void pushResult(ReturnKind kind);
    void cacheResult(ReturnKind kind);
    void compareWithInterpreter(const Reg32& returnAddress, const Reg32& free);
    void raiseIfPendingAfterCall();
    void runDeferredQuickening();
    void postMethodExit(ReturnKind kind);
    void releaseMonitorAndRecord();
    void leaveFrame(ReturnKind kind);
    void leaveFrameForC(ReturnKind kind);
    // Uses the two registers.
    void returnToCaller(const Reg32& free, const Reg32& alsoFree);
    void emitCallJava();
    void enterCallInFrame(Code exceptionExit);
    void emitStubLoop();
    void storeCallInResult();
    void leaveCallInFrame();
    void emitCallNative();

    // Invokers (emit_invokers.cpp).

    void emitInvokers();
    void emitCompileOnInvocation();
    void emitNativeEntryStubs();
    void emitJavaInvoker(bool synchronized, bool catching);
    void checkRoomForFrame(const Reg32& extra);
    void reserveLocals(const Reg32& extra);
    void pushRegistration();
    void postMethodEntry();
    void emitAbstractInvoker();
    void emitCompiledInvoker();
    void emitUnlinkedNativeInvoker();
    void emitNativeInvoker(const Argument& body, ReturnKind kind, bool plainCalls, TerseSignature signature);
    void emitPlainNativeCall(TerseSignature signature, Target& throughBody);
    void leaveUnlessPlain(const Reg32& code, const Reg32& previous, Target& throughBody);
    void completePlainNativeCall(const Reg32& nativeFrame);
    void pushPlainNativeFrame(const Reg32& previous);
    void passArguments(TerseSignature signature);
    void passArgumentsBySignature();
    template <typename Body>
    void forEachResultType(Body body);
    void storePlainNativeResult(TerseCode type, const Reg32& place);
    // For a floating result, the return address decides the convention; `free` may be the return address.
    void loadNativeResult(const Reg32& address, ReturnKind kind, const Reg32& returnAddress, const Reg32& free);
    void emitCountingInvoker(const void* target, bool sparesReferenceHandler);

    const bool byteMoves_;
    const bool debugging_;
    const bool forecasting_;            // never under debugging, where every instruction goes through its table entry
    Opcode opcode_ = Opcode::nop;       // of the handler being emitted
    Target handlers_[3][kOpcodeCount];  // by cache state
    // What every dispatch emits alike: the jump through the table of each cache state, and the load of the next
    // opcode and the step to it, by the length of the step.
    Repeated tableJumps_[3];
    Repeated advances_[32];

    // Entered by a jump with pc at the failing instruction; the operand stack is abandoned.
    Code mmiRaiseException = nullptr;  // the one that is pending
    Code mmiThrowNullPointer = nullptr;
    Code mmiThrowArrayIndex = nullptr;  // the index is in cacheA
    Code mmiThrowArrayStore = nullptr;
    Code mmiThrowLongDivide = nullptr;  // int division too
    Code mmiThrowNegativeArraySize = nullptr;
    Code mmiThrowOutOfMemory = nullptr;
    Code mmiThrowUndefinedOpcode = nullptr;
    Code mmiThrowStackOverflow = nullptr;  // takes pc from the frame

    Code mmiSingleStepHook = nullptr;
    Code wrongCacheState_[3] = {};  // by the state that the handler expected
    Code mmiCompileOnCountdown = nullptr;
    Code mmiCompileOnInvocation = nullptr;  // entered by a jump with the invoker's registers
    Code backEdgeStep_[2] = {};             // by cache state; no branch continues with two words cached
    // The taken paths of ifeq_quick to if_icmple_quick with nothing cached, where a comparison that decides the
    // branch itself goes on, with pc at the branch.
    Target takenOnBranch_[Opcode::if_icmple_quick - Opcode::ifeq_quick + 1];
    // Where a double result goes on that the next instruction, a constant, may be compared with.
    Target resultBeforeConstant_;
    // Where a double result goes on that the next instruction, a dastore, stores.
    Target resultIntoElement_;
};

}  // namespace mmi
