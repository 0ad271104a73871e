// A compiler library in miniature, loaded by -Djava.compiler=CompilerProbe. It compiles nothing: for some methods of
// the class CompiledCode it installs bodies written here, entered through a trampoline that lays out a compiled frame
// in the thread's Java stack, and it reaches the machine only through the two link blocks it is started with, as a
// real compiler library would. Compiler.compileClasses(command) runs one call-back on its own and lets the program see
// the outcome, usually a pending exception.

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "classes/class_model.h"
#include "jni.h"
#include "classes/constant_pool.h"
#include "engine/data_area.h"
#include "engine/java_stack.h"
#include "engine/opcodes.h"
#include "storage/object.h"
#include "threads/exec_env.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ucontext.h>
#endif

namespace {

JitLinkBlock1* block1;
JitLinkBlock2* block2;
JitHooks* hooks;  // found through the addresses that block 1 hands out

// The class whose methods get bodies; the property com.kyx.jit.compile names another.
char testClassName[128] = "CompiledCode";

// ---- The call-backs, in the shapes that the link blocks give them ----

template <typename Function>
Function* callback(const void* word) {
    return reinterpret_cast<Function*>(const_cast<void*>(word));
}

// Asked of the machine once per thread.
ExecEnv* currentThread() {
    static __thread ExecEnv* known;
    if (!known) known = callback<ExecEnv*()>(block1->currentExecEnv)();
    return known;
}

void signal(ExecEnv* ee, const char* className, const char* message) {
    callback<void(ExecEnv*, const char*, const char*)>(block1->signalException)(ee, className, message);
}

ClassBlock* testClass;

// Through the test class's loader.
ClassBlock* findClass(ExecEnv* ee, const char* name) {
    using Find = ClassBlock*(ExecEnv*, const char*, int32_t, ClassBlock*);
    return callback<Find>(block1->findClassFromClass)(ee, name, 0, testClass);
}

// A static method of a class, by name; arguments are words.
uintptr_t callStatic(ExecEnv* ee, const char* className, const char* name, const char* signature, int32_t argument) {
    ClassBlock* clazz = findClass(ee, className);
    if (!clazz) return 0;
    using InvokeByName = uintptr_t(ExecEnv*, void*, const char*, const char*, ...);
    return callback<InvokeByName>(block1->invokeByName)(ee, clazz, name, signature, argument);
}

uintptr_t runMethod(ExecEnv* ee, void* target, MethodBlock* method, ...) {
    using RunJava = uintptr_t(ExecEnv*, void*, const char*, const char*, MethodBlock*, int32_t, va_list);
    va_list arguments;
    va_start(arguments, method);
    const uintptr_t result = callback<RunJava>(block1->runJavaMethod)(ee, target, nullptr, nullptr, method, 1, arguments);
    va_end(arguments);
    return result;
}

// The checking call-backs of block 2, by their place there.
template <typename Function>
Function* checking(int word) {
    return callback<Function>(block2->checkingCallbacks[word - 84]);
}

// The first entry of the test class's constant pool with this tag and member or class name.
uint32_t poolIndex(ExecEnv* ee, ConstantTag tag, const char* name) {
    ConstantPool* pool = testClass->constantPool;
    using Query = const char*(ExecEnv*, ConstantPool*, uint16_t);
    for (uint16_t index = 1; index < testClass->constantPoolCount; index++) {
        if (pool->tag(index) != tag) continue;
        const void* query = tag == ConstantTag::Class       ? block1->constantPoolClassName
                            : tag == ConstantTag::Fieldref ? block2->fieldRefQueries[0]
                                                           : block2->methodRefQueries[0];
        const char* text = tag == ConstantTag::Class ? callback<const char*(ConstantPool*, uint32_t)>(query)(pool, index)
                                                     : callback<Query>(query)(ee, pool, index);
        if (text && std::strcmp(text, name) == 0) return index;
    }
    std::printf("no pool entry for %s\n", name);
    return 0;
}

// ---- Compiled frames ----
//
//      | locals | JavaFrame header, 13 words | operand stack, maxStack words |
//
// Only the header words belong to the frame; the operand stack begins where a native frame keeps more. The trampoline
// below lays frames out and pops them.

constexpr int32_t kHeaderWords = JavaFrame::kJavaHeaderWords;

StackSlot* operandsOf(JavaFrame* frame) { return reinterpret_cast<StackSlot*>(frame) + kHeaderWords; }

// ---- The bodies ----

using Body = uint64_t (*)(ExecEnv* ee, JavaFrame* frame);

uint64_t add(ExecEnv*, JavaFrame* frame) {
    return static_cast<uint32_t>(frame->locals[0].intValue + frame->locals[1].intValue);
}

uint64_t empty(ExecEnv*, JavaFrame*) { return 0; }

uint64_t throwing(ExecEnv* ee, JavaFrame*) {
    signal(ee, "java/lang/IllegalStateException", "thrown by compiled code");
    return 0;
}

// Calls CompiledCode.thrower(), whose exception the method's own handler catches.
uint64_t catching(ExecEnv* ee, JavaFrame* frame) {
    callStatic(ee, testClassName, "thrower", "(I)I", 7);
    if (!ee->exceptionPending) return 0;
    const ExceptionHandlerEntry& handler = frame->method->handlers[0];
    using Find = uint32_t(ExecEnv*, uint32_t, MethodBlock*);
    const uint32_t word = callback<Find>(block2->findExceptionHandler)(ee, handler.startPc, frame->method);
    return ee->exceptionPending ? 0 : word;
}

uint64_t callingJava(ExecEnv* ee, JavaFrame* frame) {
    const uintptr_t twice = callStatic(ee, testClassName, "twice", "(I)I", frame->locals[0].intValue);
    return ee->exceptionPending ? 0 : twice + 1;
}

// Runnable.run() on the argument, resolved through the test class's own pool entry.
uint64_t callingInterface(ExecEnv* ee, JavaFrame* frame) {
    Object* target = frame->locals[0].object;
    using Resolve = MethodBlock*(ExecEnv*, Object*, ConstantPool*, uint32_t);
    MethodBlock* method = checking<Resolve>(86)(ee, target, testClass->constantPool,
                                                poolIndex(ee, ConstantTag::InterfaceMethodref, "run"));
    if (method) runMethod(ee, target, method);
    return 0;
}

// The array is kept only in the frame's first operand slot across a compacting collection.
uint64_t keepingAcrossCollection(ExecEnv* ee, JavaFrame* frame) {
    using AllocArray = Object*(ExecEnv*, ArrayType, int32_t);
    volatile StackSlot* slot = operandsOf(frame);
    Object* array = callback<AllocArray>(block1->allocArray)(ee, ArrayType::Int, 1000);
    if (!array) return 0;
    for (int32_t i = 0; i < 1000; i++) array->data<int32_t>()[i] = i;
    slot->object = array;
    array = nullptr;
    callStatic(ee, testClassName, "collect", "(I)I", 0);
    if (ee->exceptionPending) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < 1000; i++) sum += slot->object->data<int32_t>()[i];
    return static_cast<uint32_t>(sum);
}

// A double argument has its high word in the lower-numbered local.
uint64_t halving(ExecEnv*, JavaFrame* frame) {
    const uint64_t bits = uint64_t{frame->locals[0].bits} << 32 | frame->locals[1].bits;
    return std::bit_cast<uint64_t>(std::bit_cast<double>(bits) / 2);
}

uint64_t thirding(ExecEnv*, JavaFrame* frame) {
    return std::bit_cast<uint32_t>(std::bit_cast<float>(static_cast<uint32_t>(frame->locals[0].bits)) / 3);
}

// Asks for a move of this frame to a chunk with room for that many more words.
uint64_t growing(ExecEnv* ee, JavaFrame* frame) {
    using Grow = StackSlot*(ExecEnv*, int32_t);
    StackSlot* operands = callback<Grow>(block2->growJitStack)(ee, frame->locals[0].intValue);
    return operands && operands == operandsOf(ee->currentFrame) && ee->currentFrame->method == frame->method;
}

uint64_t nesting(ExecEnv* ee, JavaFrame* frame) {
    const int32_t depth = frame->locals[0].intValue;
    if (depth == 0) return 0;
    const uintptr_t below = callStatic(ee, testClassName, "nestInJava", "(I)I", depth - 1);
    return ee->exceptionPending ? 0 : below + 1;
}

struct Compiled {
    const char* name;
    Body body;
};
constexpr Compiled kCompiled[] = {
    {"add", add},
    {"empty", empty},
    {"fail", throwing},
    {"catchCallee", catching},
    {"callJava", callingJava},
    {"viaInterface", callingInterface},
    {"survive", keepingAcrossCollection},
    {"grow", growing},
    {"nest", nesting},
    {"halve", halving},
    {"third", thirding},
};

const Compiled* compiledFor(const MethodBlock* method) {
    if (std::strcmp(method->clazz->name, testClassName) != 0) return nullptr;
    for (const Compiled& compiled : kCompiled) {
        if (std::strcmp(method->name, compiled.name) == 0) return &compiled;
    }
    return nullptr;
}

bool isOurCode(const void* pc) {
    for (const Compiled& compiled : kCompiled) {
        if (pc == reinterpret_cast<const void*>(compiled.body)) return true;
    }
    return false;
}

}  // namespace

// The trampoline's ways out of its usual path.
extern "C" {
__attribute__((visibility("hidden"))) bool probeGrowStack(ExecEnv* ee, JavaStackChunk** chunk, StackSlot** place,
                                                          int32_t words) {
    using Grow = bool(ExecEnv*, JavaStackChunk**, StackSlot**, int32_t);
    return callback<Grow>(block1->growStack)(ee, chunk, place, words);
}

__attribute__((visibility("hidden"))) void probeSignalNoBody(ExecEnv* ee) {
    signal(ee, "java/lang/InternalError", "the probe has no body for this method");
}

__attribute__((visibility("hidden"))) void probeInvokeCompiled();

__attribute__((visibility("hidden"))) void probeCompileRequest();
__attribute__((visibility("hidden"))) void probeNoteInvocationRequest(MethodBlock* method);
}

namespace {

// The compiled-method invoker, doing what a compiled method's own entry and exit would. It is called with eax the
// method, ecx the argument words, edx the receiver or class and esi the ExecEnv, the arguments above the return address,
// the first of them highest. It lays the frame out at the top of the current one, calls the body that was put in the
// method's first engine word with the ExecEnv and the frame, pops the frame, which may have moved to another chunk
// meanwhile, and leaves the result where a C function's would. Only ebp must survive. It calls C only to grow the stack
// or for a method without a body. The statement's operands bring the layouts from the machine's headers.
// Windows's assembler knows neither the types nor the sizes of symbols, and its C names begin with an underscore.
#ifdef _WIN32
#define PROBE_ENTER_CODE ".section .text$probe_trampoline, \"x\"\n"
#define PROBE_SYMBOL(name) "_" #name
#define PROBE_DECLARE(name) ""
#define PROBE_LEAVE_CODE(name) ".text\n"
#else
#define PROBE_ENTER_CODE ".pushsection .text.probe_trampoline, \"ax\", @progbits\n"
#define PROBE_SYMBOL(name) #name
#define PROBE_DECLARE(name) ".type " #name ", @function\n"
#define PROBE_LEAVE_CODE(name) ".size " #name ", .-" #name "\n.popsection\n"
#endif

[[gnu::used]] void defineTrampoline() {
    asm volatile(PROBE_ENTER_CODE R"(
    .p2align 4
    )" PROBE_DECLARE(probeInvokeCompiled) PROBE_SYMBOL(probeInvokeCompiled) R"(:
    push %%ebp
    mov %%esp, %%ebp
    and $-16, %%esp
    sub $32, %%esp
    mov %%eax, %%ebx                            # ebx: the method, to the end; esi: the ExecEnv
    cmpl $0, %c[body](%%ebx)
    je .Lprobe_no_body
    mov %c[current](%%esi), %%edx
    mov %c[top](%%edx), %%edi                   # edi: the locals
    mov %c[chunk](%%edx), %%ecx                 # ecx: their chunk
.Lprobe_place:
    movzwl %c[maxLocals](%%ebx), %%eax
    lea (%%edi,%%eax,4), %%eax                  # eax: the frame
    movzwl %c[maxStack](%%ebx), %%edx
    lea %c[header](%%eax,%%edx,4), %%edx        # edx: its top
    cmp %c[end](%%ecx), %%edx
    ja .Lprobe_grow

    mov %%edi, %c[locals](%%eax)
    mov %%edx, %c[top](%%eax)
    mov %%ecx, %c[chunk](%%eax)
    mov %c[current](%%esi), %%ecx
    mov %%ecx, %c[previous](%%eax)
    mov %c[mmiLink](%%esi), %%edi
    mov %%edi, %c[saved](%%eax)
    test %%edi, %%edi                           # the link: the newest frame of either kind, with the exec mode
    jz 1f
    mov %c[newest](%%edi), %%ecx
1:  or %c[mode](%%esi), %%ecx
    mov %%ecx, %c[link](%%eax)
    mov %c[body](%%ebx), %%ecx
    mov %%ecx, %c[lastPC](%%eax)
    mov %%ebx, %c[method](%%eax)
    xor %%ecx, %%ecx
    mov %%ecx, %c[pool](%%eax)
    mov %%ecx, %c[monitor](%%eax)
    mov %%ecx, %c[reserved](%%eax)
    movb %%cl, %c[flags](%%eax)
    mov %%ecx, %c[extra](%%eax)
    lea %c[header](%%eax), %%edi                # the operand stack, cleared
    jmp 3f
2:  mov %%ecx, (%%edi)
    add $4, %%edi
3:  cmp %%edx, %%edi
    jb 2b
    movzwl %c[args](%%ebx), %%edx               # the arguments, from the first
    mov %c[locals](%%eax), %%edi
    test %%edx, %%edx
    jz 5f
4:  mov 4(%%ebp,%%edx,4), %%ecx
    mov %%ecx, (%%edi)
    add $4, %%edi
    sub $1, %%edx
    jnz 4b
5:  mov %%eax, %c[current](%%esi)
    movl $0, %c[mmiLink](%%esi)

    mov %%esi, 0(%%esp)
    mov %%eax, 4(%%esp)
    call *%c[body](%%ebx)

    mov %c[current](%%esi), %%ecx
    mov %c[saved](%%ecx), %%edi
    mov %%edi, %c[mmiLink](%%esi)
    mov %c[link](%%ecx), %%edi
    test $%c[linkFrame], %%edi
    jz 6f
    and $%c[linkMode], %%edi
    mov %%edi, %c[mode](%%esi)
6:  mov %c[previous](%%ecx), %%ecx
    mov %%ecx, %c[current](%%esi)
.Lprobe_result:
    movzwl %c[kind](%%ebx), %%ecx
    cmp $%c[single], %%ecx
    je .Lprobe_single
    cmp $%c[twoWords], %%ecx
    je .Lprobe_double
.Lprobe_leave:
    mov %%ebp, %%esp
    pop %%ebp
    ret
.Lprobe_single:
    mov %%eax, 0(%%esp)
    flds 0(%%esp)
    jmp .Lprobe_leave
.Lprobe_double:
    mov %%eax, 0(%%esp)
    mov %%edx, 4(%%esp)
    fldl 0(%%esp)
    jmp .Lprobe_leave

.Lprobe_no_body:
    mov %%esi, 0(%%esp)
    call )" PROBE_SYMBOL(probeSignalNoBody) R"(
    jmp .Lprobe_fail
.Lprobe_grow:                                   # probeGrowStack(ee, &chunk, &place, words)
    sub %%edi, %%edx
    shr $2, %%edx
    mov %%ecx, 16(%%esp)
    mov %%edi, 20(%%esp)
    mov %%esi, 0(%%esp)
    lea 16(%%esp), %%eax
    mov %%eax, 4(%%esp)
    lea 20(%%esp), %%eax
    mov %%eax, 8(%%esp)
    mov %%edx, 12(%%esp)
    call )" PROBE_SYMBOL(probeGrowStack) R"(
    test %%al, %%al
    jz .Lprobe_fail
    mov 16(%%esp), %%ecx
    mov 20(%%esp), %%edi
    jmp .Lprobe_place
.Lprobe_fail:                                   # with an exception pending, and a zero of the method's kind
    xor %%eax, %%eax
    xor %%edx, %%edx
    jmp .Lprobe_result

)" PROBE_LEAVE_CODE(probeInvokeCompiled) ::[body] "i"(offsetof(MethodBlock, engineWords)),
      [maxLocals] "i"(offsetof(MethodBlock, maxLocals)), [maxStack] "i"(offsetof(MethodBlock, maxStack)),
      [args] "i"(offsetof(MethodBlock, argsSize)), [kind] "i"(offsetof(MethodBlock, returnKind)),
      [current] "i"(offsetof(ExecEnv, currentFrame)), [mmiLink] "i"(offsetof(ExecEnv, mmiLink)),
      [mode] "i"(offsetof(ExecEnv, execMode)), [newest] "i"(offsetof(MmiLink, anchor)),
      [end] "i"(offsetof(JavaStackChunk, end)), [header] "i"(kHeaderWords * sizeof(StackSlot)),
      [pool] "i"(offsetof(JavaFrame, constantPool)), [saved] "i"(offsetof(JavaFrame, savedLink)),
      [top] "i"(offsetof(JavaFrame, top)), [locals] "i"(offsetof(JavaFrame, locals)),
      [previous] "i"(offsetof(JavaFrame, previous)), [chunk] "i"(offsetof(JavaFrame, chunk)),
      [lastPC] "i"(offsetof(JavaFrame, lastPC)), [method] "i"(offsetof(JavaFrame, method)),
      [monitor] "i"(offsetof(JavaFrame, monitor)), [link] "i"(offsetof(JavaFrame, link)),
      [reserved] "i"(offsetof(JavaFrame, reserved)), [flags] "i"(offsetof(JavaFrame, flags)),
      [extra] "i"(offsetof(JavaFrame, extraSlots)), [linkFrame] "i"(~JavaFrame::kLinkModeMask),
      [linkMode] "i"(JavaFrame::kLinkModeMask), [single] "i"(ReturnKind::Float), [twoWords] "i"(ReturnKind::Double));
}

// ---- Compile requests ----

// The hook of the compile requests, which take their arguments in the interpreter's registers: the method in eax, and in
// esi the pc of a loop's backward branch or, for an invocation whose countdown is used up, 0. It compiles nothing. A
// loop it declines by answering with the zero flag clear; an invocation it notes, on the way to the method's invoker.
[[gnu::used]] void defineCompileRequest() {
    asm volatile(PROBE_ENTER_CODE R"(
    .p2align 4
    )" PROBE_DECLARE(probeCompileRequest) PROBE_SYMBOL(probeCompileRequest) R"(:
    test %%esi, %%esi
    jnz 1f
    push %%ebp
    mov %%esp, %%ebp
    and $-16, %%esp
    sub $12, %%esp
    push %%eax
    call )" PROBE_SYMBOL(probeNoteInvocationRequest) R"(
    mov %%ebp, %%esp
    pop %%ebp
    ret
1:  test %%esp, %%esp
    ret
)" PROBE_LEAVE_CODE(probeCompileRequest)::);
}

MethodBlock* watchedMethod;
int32_t invocationRequests;

// A native of the test class that the probe registers itself.
jint JNICALL countedNative(JNIEnv*, jclass) {
    static jint calls;
    return ++calls;
}

MethodBlock* methodOfTestClass(const char* name) {
    for (uint16_t i = 0; i < testClass->methodCount; i++) {
        if (std::strcmp(testClass->methods[i].name, name) == 0) return &testClass->methods[i];
    }
    return nullptr;
}

// Puts the method behind a counting entry with a countdown of `countdown`, and the hook in place.
void countInvocations(ExecEnv* ee, const char* name, int countdown) {
    MethodBlock* method = methodOfTestClass(name);
    if (method->isNative()) {
        JNIEnv* env = reinterpret_cast<JNIEnv*>(ee);
        JNINativeMethod registration = {const_cast<char*>(name), const_cast<char*>("()I"),
                                        reinterpret_cast<void*>(countedNative)};
        using NewLocalRef = jclass(ExecEnv*, Object*);
        env->RegisterNatives(callback<NewLocalRef>(block1->newLocalRef)(ee, testClass->asObject()), &registration, 1);
        using Select = const void*(ExecEnv*, MethodBlock*, int32_t);
        method->invoker = const_cast<void*>(callback<Select>(block2->interpreter.selectNativeInvoker)(ee, method, 1));
    } else {
        method->invoker = const_cast<void*>(block2->interpreter.countingInvokers[0]);
    }
    watchedMethod = method;
    invocationRequests = 0;
    method->countdown = static_cast<uint16_t>(countdown);
    *static_cast<const void**>(block2->interpreter.compileHookAddresses[0]) =
        reinterpret_cast<const void*>(probeCompileRequest);
}

// ---- The hooks ----

void classLoaded(ClassBlock* clazz, const void*, size_t) {
    if (std::strcmp(clazz->name, testClassName) != 0) return;
    testClass = clazz;
    for (uint16_t i = 0; i < clazz->methodCount; i++) {
        MethodBlock& method = clazz->methods[i];
        const Compiled* compiled = compiledFor(&method);
        if (!compiled) continue;
        method.engineWords[0] = reinterpret_cast<uintptr_t>(compiled->body);
        method.access |= kAccCompiled;
        method.invoker = const_cast<void*>(block1->invokeCompiled);
        // The library's word for each handler: its number, counted from 1, stands for the compiled handler.
        for (uint16_t handler = 0; handler < method.handlerCount; handler++) method.handlers[handler].compilerWord = handler + 1u;
    }
}

MethodBlock* methodForPC(const void* pc, const MethodBlock* method) {
    return isOurCode(pc) && method && compiledFor(method) ? const_cast<MethodBlock*>(method) : nullptr;
}

int32_t lineForPC(const void*) { return -1; }

int32_t compileClass(Object*) { return 1; }

// Says which properties reach it, but for the class path, which always does.
int32_t setProperty(ExecEnv*, const char* key, const char* value, int32_t) {
    if (std::strcmp(key, "java.class.path") == 0) return 0;
    if (std::strcmp(key, "com.kyx.jit.compile") == 0) {
        std::snprintf(testClassName, sizeof(testClassName), "%s", value);
        return 0;
    }
    std::printf("compiler probe: property %s=%s\n", key, value);
    std::fflush(stdout);
    return std::strcmp(key, "com.kyx.jit.bad") == 0 ? 1 : 0;
}

// ---- The command channel ----

struct Words {
    char text[200];
    char* word[4] = {};
};

Words split(Object* command) {
    Words words;
    using ToText = char*(Object*, char*, uint32_t);
    callback<ToText>(block1->javaString2CString)(command, words.text, sizeof(words.text));
    char* rest = words.text;
    for (char*& word : words.word) {
        while (*rest == ' ') rest++;
        if (*rest == '\0') break;
        word = rest;
        while (*rest && *rest != ' ') rest++;
        if (*rest) *rest++ = '\0';
    }
    return words;
}

bool is(const char* word, const char* expected) { return word && std::strcmp(word, expected) == 0; }

// ---- A fault of the library's own code ----

extern "C" __attribute__((visibility("hidden"))) const char probedLoad[];

// Loads through null at probedLoad, a load two bytes long, and adds 42 to what it loaded.
[[gnu::noinline]] int loadThroughNull() {
    int value;
    asm volatile("xorl %%eax, %%eax\n"
                 ".globl " PROBE_SYMBOL(probedLoad) "\n"
                 PROBE_SYMBOL(probedLoad) ":\n\t"
                 "movl (%%eax), %%eax\n\t"
                 "addl $42, %%eax"
                 : "=a"(value)
                 :
                 : "memory");
    return value;
}

// The machine offers its fatal faults to the library first. This one it deals with by stepping over the load.
int32_t stepOverProbedLoad(int32_t signal, void*, void* context) {
    constexpr int32_t kSegmentViolation = 11;
#ifdef _WIN32
    DWORD& instruction = static_cast<CONTEXT*>(context)->Eip;
#else
    greg_t& instruction = static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EIP];
#endif
    if (signal != kSegmentViolation || static_cast<uintptr_t>(instruction) != reinterpret_cast<uintptr_t>(probedLoad)) {
        return 0;
    }
    instruction += 2;
    return 1;
}

// The opcode that now stands at `offset` in a method of a class.
void printOpcode(ExecEnv* ee, const char* className, const char* methodName, int offset) {
    ClassBlock* clazz = findClass(ee, className);
    for (uint16_t i = 0; clazz && i < clazz->methodCount; i++) {
        if (std::strcmp(clazz->methods[i].name, methodName) == 0) {
            std::printf("%s.%s at %d: %s\n", className, methodName, offset, opnames[clazz->methods[i].code[offset]]);
        }
    }
}

int32_t runCommand(Object* command) {
    ExecEnv* ee = currentThread();
    const Words words = split(command);
    const char* verb = words.word[0];
    ConstantPool* pool = testClass->constantPool;
    std::fflush(stdout);
    if (is(verb, "unhook")) {
        hooks->invokeCompiled = nullptr;
    } else if (is(verb, "hook")) {
        hooks->invokeCompiled = reinterpret_cast<const void*>(probeInvokeCompiled);
    } else if (is(verb, "method")) {
        // method NAME static|instance: resolve a Methodref and check that it is what the call site expects
        using ResolveMethod = uintptr_t(ExecEnv*, ConstantPool*, uint32_t, int32_t, int32_t);
        checking<ResolveMethod>(89)(ee, pool, poolIndex(ee, ConstantTag::Methodref, words.word[1]),
                                    is(words.word[2], "static"), 0);
    } else if (is(verb, "store")) {
        // store FIELD: a static store from outside the declaring class
        using ResolveField = uintptr_t(ExecEnv*, ClassBlock* const*, ConstantPool*, uint32_t, int32_t, int32_t, int32_t);
        checking<ResolveField>(91)(ee, nullptr, pool, poolIndex(ee, ConstantTag::Fieldref, words.word[1]), 1, 1, 0);
    } else if (is(verb, "new")) {
        using NewObject = Object*(ExecEnv*, ClassBlock*, ConstantPool*, uint32_t);
        checking<NewObject>(93)(ee, testClass, pool, poolIndex(ee, ConstantTag::Class, words.word[1]));
    } else if (is(verb, "arrays")) {
        // arrays FIRST SECOND: a two-dimensional int array through the checked allocation
        const int32_t sizes[2] = {std::atoi(words.word[2]), std::atoi(words.word[1])};
        using NewMulti = Object*(ExecEnv*, ConstantPool*, uint32_t, int32_t, const int32_t*);
        Object* array = checking<NewMulti>(96)(ee, pool, poolIndex(ee, ConstantTag::Class, "[[I"), 2, sizes + 2);
        if (array) std::printf("an array of %u arrays\n", array->length);
    } else if (is(verb, "opcode")) {
        printOpcode(ee, words.word[1], words.word[2], std::atoi(words.word[3]));
    } else if (is(verb, "active")) {
        hooks->jitActive = std::atoi(words.word[1]);
    } else if (is(verb, "count")) {
        // count METHOD N: the method goes through a counting entry from now on, with a countdown of N
        countInvocations(ee, words.word[1], std::atoi(words.word[2]));
    } else if (is(verb, "requests")) {
        std::printf("%d compile requests for %s\n", invocationRequests, watchedMethod->name);
    } else if (is(verb, "fault")) {
        hooks->handleSignal = stepOverProbedLoad;
        std::printf("loaded %d after the fault\n", loadThroughNull());
        hooks->handleSignal = nullptr;
    } else {
        std::printf("unknown command %s\n", verb ? verb : "");
        return 0;
    }
    std::fflush(stdout);
    return 1;
}

// ---- Starting ----

// A word that must hold this; the failures are printed, so a test sees which.
bool expectWord(int block, int word, const void* actual, const void* expected) {
    if (actual == expected) return true;
    std::printf("block %d word %d: %p, not %p\n", block, word, actual, expected);
    return false;
}

bool checkBlocks() {
    bool good = expectWord(1, 115, block1->secondBlock, block2);
    good &= expectWord(1, 114, block1->lockFunctionsHook, &hooks->lockFunctionsChanged);
    good &= expectWord(2, 49, block2->interpreter.compileHookAddresses[0], &hooks->compileRequest);
    good &= block1->invokeCompiled != nullptr && block1->javaInvokers[0] != nullptr;
    good &= block1->seventeen == 17 && hooks->jitActive == 1 && hooks->jitInitialized == 0;
    good &= currentThread() != nullptr && callback<int32_t()>(block2->interpreter.isPresent)() == 1;
    return good;
}

template <typename Hook, typename Function>
void publish(void* address, Function* function) {
    *static_cast<Hook*>(address) = function;
}

}  // namespace

// Every asking method gets two more calls before it asks again.
extern "C" __attribute__((visibility("hidden"))) void probeNoteInvocationRequest(MethodBlock* method) {
    if (method == watchedMethod) invocationRequests++;
    method->countdown = 2;
}

extern "C" JNIEXPORT void java_lang_Compiler_start(JitLinkBlock1* linkBlock) {
    block1 = linkBlock;
    block2 = linkBlock->secondBlock;
    hooks = static_cast<JitHooks*>(linkBlock->hookAddresses[16]);  // the address of word 0
    std::printf("compiler probe: link blocks %08x and %08x\n", *block1->version, *block2->version);
    if (checkBlocks()) std::printf("compiler probe: the words checked hold\n");

    publish<decltype(hooks->classLoad)>(block1->moreHookAddresses[1], classLoaded);
    publish<decltype(hooks->findMethodForPC)>(block1->hookAddresses[13], methodForPC);
    publish<decltype(hooks->lineForPC)>(block1->moreHookAddresses[2], lineForPC);
    publish<decltype(hooks->compileClass)>(block1->hookAddresses[6], compileClass);
    publish<decltype(hooks->compileClasses)>(block1->hookAddresses[7], runCommand);
    publish<decltype(hooks->setProperty)>(block1->threadHookAddresses[2], setProperty);
    *static_cast<const void**>(block1->hookAddresses[1]) = reinterpret_cast<const void*>(probeInvokeCompiled);
    std::fflush(stdout);
}
