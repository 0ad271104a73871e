// Linked in front of the machine's own code, this turns libjvm into a build that tests can look inside and steer. It
// replaces the interpreter's start-up and stands in for a debugger and a profiler. The environment says what to do:
//
//     PROBE_CPU_FAMILY=5      emit the handlers for that processor family
//     PROBE_TIME_EMISSION=1   print how many microseconds emitting took
//     PROBE_COVERAGE=file     set byte 256 * state + opcode of the file whenever that handler is entered, and reach
//                             every handler through its table
//
// and under -Xdebug, for the methods of the class that PROBE_CLASS names:
//
//     PROBE_PLANT=breakpoint  put that opcode over every instruction; `software` lasts until a thread yields at it
//     PROBE_EVENTS=1          single-step and watch fields, and print every event on standard error
#include <fcntl.h>
#include <sys/mman.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "diagnostics/tool_events.h"
#include "engine/interpreter/assembler.h"
#include "instance.h"
#include "java_objects.h"
#include "threads/exec_env.h"

namespace {

// Leads every table entry through a stub that notes the visit. A stub has its second entry where a handler has it.
class CoverageStubs : Xbyak::CodeGenerator {
public:
    explicit CoverageStubs(const char* file) : CodeGenerator(3 * kOpcodeCount * 2 * kSingleStepPrologueSize) {
        void* flags = mmap(nullptr, 3 * kOpcodeCount, PROT_WRITE, MAP_SHARED, open(file, O_RDWR), 0);
        auto* flag = static_cast<uint8_t*>(flags);
        for (const uint8_t** table : {mmiDispatchTos0, mmiDispatchTos1, mmiDispatchTos2}) {
            for (const uint8_t*& entry : std::span(table, kOpcodeCount)) entry = stubFor(entry, flag++);
        }
    }

private:
    const uint8_t* stubFor(const uint8_t* handler, uint8_t* flag) {
        const size_t start = getSize();
        for (const uint32_t distance : {0u, kSingleStepPrologueSize}) {
            setSize(start + distance);
            mov(byte[flag], 1);
            jmp(handler + distance);
        }
        return getCode() + start;
    }
};

// Only one thread ever runs the class under test.
std::map<const uint8_t*, uint8_t> hiddenOpcodes;
std::set<const MethodBlock*> plantedMethods;

bool isProbed(const MethodBlock* method) {
    static const char* name = getenv("PROBE_CLASS");
    return name != nullptr && method != nullptr && strcmp(method->clazz->name, name) == 0;
}

template <typename... Values>
void report(ExecEnv* ee, const char* format, Values... values) {
    static const bool wanted = getenv("PROBE_EVENTS") != nullptr;
    const MethodBlock* method = xeCurrentMethod(ee);
    if (!wanted || !isProbed(method)) return;
    fprintf(stderr, "%s: ", method->name);
    fprintf(stderr, format, values...);
    fputc('\n', stderr);
}

void reportAt(ExecEnv* ee, const char* event, const uint8_t* pc) {
    if (isProbed(xeCurrentMethod(ee))) report(ee, "%s %d", event, pc - xeCurrentMethod(ee)->code);
}

size_t instructionLength(const uint8_t* pc) {
    const auto opcode = static_cast<Opcode>(*pc);
    const auto* table = pointerTo<const uint8_t>(alignUp(addressOf(pc) + 1, 4));
    switch (opcode) {
        case Opcode::wide: return pc[1] == opcodeByte(Opcode::iinc) ? 6 : 4;
        case Opcode::lookupswitch: return table - pc + 8 + 8 * readOperandS32(table + 4);
        case Opcode::tableswitch: return table - pc + 16 + 4 * (readOperandS32(table + 8) - readOperandS32(table + 4));
        default: return lengthOf(opcode);
    }
}

int finishRewrite(ExecEnv* ee) {
    uint8_t* pc = xeCurrentPC(ee);
    if (hiddenOpcodes.contains(pc)) *pc = hiddenOpcodes[pc];
    return 0;
}

void plant(const MethodBlock* method, Opcode opcode) {
    if (!plantedMethods.insert(method).second) return;
    if (opcode == Opcode::software) jvm.xm.xmYield = finishRewrite;
    for (uint8_t* pc = method->code; pc < method->code + method->codeLength;) {
        const size_t length = instructionLength(pc);
        hiddenOpcodes[pc] = std::exchange(*pc, opcodeByte(opcode));
        pc += length;
    }
}

void enableEvents(ExecEnv* ee) {
    jvmdiSingleStepCount = jvmdiAccessWatchActive = jvmdiModificationWatchActive = 1;
    JavaThread::from(ee->threadObject)->singleStep = 1;
    jvmpiEventMask = jvmpiEventBit(JvmpiEvent::MethodEntry) | jvmpiEventBit(JvmpiEvent::MethodExit);
}

const char* classNameOf(const Object* object) {
    if (object == nullptr) return "null";
    return object->isArray() ? "an array" : object->methodTable->clazz->name;
}

}  // namespace

bool mmiInitInterpreter() {
    const char* family = getenv("PROBE_CPU_FAMILY");
    const auto start = std::chrono::steady_clock::now();
    const char* coverage = getenv("PROBE_COVERAGE");
    // A forecast jumps past the table, and so past the stubs that note the visit.
    const bool emitted =
        mmiInitDispatchTables(family != nullptr ? atoi(family) : mmiGetCpuFamily(), coverage == nullptr);
    const std::chrono::duration<double, std::micro> taken = std::chrono::steady_clock::now() - start;
    if (getenv("PROBE_TIME_EMISSION") != nullptr) fprintf(stderr, "%.0f\n", taken.count());
    if (coverage != nullptr) new CoverageStubs(coverage);
    // As a debugger that wants to hear of every method's entry and exit.
    jvmdiMethodEntryState = jvmdiMethodExitState = 1;
    return emitted;
}

int jvmdiBreakpoint(ExecEnv* ee, const uint8_t* pc, bool postEvent) {
    if (!hiddenOpcodes.contains(pc)) {
        xeSignalException(ee, "java/lang/InternalError", nullptr, "Phantom breakpoint");
        return -1;
    }
    if (postEvent) reportAt(ee, "break", pc);
    return hiddenOpcodes[pc];
}

bool jvmdiReplaceBreakpointOpcode(ExecEnv*, const uint8_t* pc, uint8_t opcode) {
    hiddenOpcodes[pc] = opcode;
    return true;
}

void jvmdiPostMethodEntry(ExecEnv* ee) {
    const MethodBlock* method = xeCurrentMethod(ee);
    if (!isProbed(method) || method->isNative()) return;
    if (const char* name = getenv("PROBE_PLANT")) {
        plant(method, strcmp(name, "software") == 0 ? Opcode::software : Opcode::breakpoint);
    }
    if (getenv("PROBE_EVENTS") != nullptr) enableEvents(ee);
    report(ee, "%s", "enter");
}

void jvmdiPostMethodExit(ExecEnv* ee) { report(ee, "%s", "exit"); }

void jvmdiPostSingleStep(ExecEnv* ee, const uint8_t* pc) { reportAt(ee, "step", pc); }

void jvmdiPostException(ExecEnv* ee, const uint8_t*, Object* exception) {
    report(ee, "throw %s", classNameOf(exception));
}

void jvmdiPostExceptionCatch(ExecEnv* ee, const uint8_t*, Object* exception) {
    if (exception != nullptr) report(ee, "catch %s", classNameOf(exception));
}

void jvmdiPostFieldAccess(ExecEnv* ee, Object* holder, FieldBlock* field) {
    report(ee, "get %s of %s", field->name, classNameOf(holder));
}

void jvmdiPostFieldModification(ExecEnv* ee, Object* holder, FieldBlock* field, uint64_t newValue) {
    report(ee, "put %s of %s = %llx", field->name, classNameOf(holder), newValue);
}

void jvmpiPostNativeMethodEntry(ExecEnv* ee, Object* receiver) {
    report(ee, "profiler enter with %s", classNameOf(receiver));
}

void jvmpiPostMethodExit(ExecEnv* ee, const void* result) {
    report(ee, result != nullptr ? "profiler exit with %x" : "profiler exit",
           result != nullptr ? *static_cast<const uint32_t*>(result) : 0);
}
