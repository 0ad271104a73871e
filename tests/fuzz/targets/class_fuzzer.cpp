// Defines the input in an untrusted loader, verifies and prepares it, and frees it again.
//
// The parser, the verifier and preparation are the machine's own. Round them stands the least that they need of the
// rest: the C library's memory, so that the sanitizer sees every block, and a loader that knows the classes in the
// directory that HEIRLOOM_CLASSES names.

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "diagnostics/tool_events.h"
#include "diagnostics/trace.h"
#include "instance.h"
#include "loading_services.h"
#include "parser/parser.h"
#include "platform/atomic.h"
#include "platform/host.h"
#include "prepare/prepare.h"
#include "storage/object.h"
#include "utf8_cache.h"
#include "verifier/verifier.h"

namespace {

// Takes each input through parsing, resolving of supertypes, verification and preparation, frees
// the class, and aborts if the number of live blocks has changed. Before the first input,
// LLVMFuzzerInitialize fills the function tables, then parses and links the classes of the
// directory into library. The tested code's lookups come back to clFindClassFromClass, which
// searches that map. The runs share one thread, two loaders and the block counter, so each run
// resets the exception mark and the loader's flags.
ExecEnv thread;
LoaderShadow bootLoader{.flags = LoaderShadow::kPrimordial | LoaderShadow::kTrusted};
LoaderShadow untrustedLoader;
// Never destroyed, so that the leak checker at exit still sees the library's classes as reachable.
std::map<const char*, ClassBlock*>& library = *new std::map<const char*, ClassBlock*>;
// Blocks handed out by the memory table and not yet freed. Null counts neither way, so a refused
// request or the freeing of null leaves the number right.
int liveBlocks;

void* counted(void* block) {
    liveBlocks += block != nullptr;
    return block;
}

// Sizes that only a hostile file asks for fail, as they would on a host with little memory.
constexpr size_t kLargestBlock = 16 << 20;

// A request of exactly 16 MiB passes the limit in sysMalloc and sysCalloc, and one byte more
// answers null. Resizing an existing block leaves the count alone, since one block takes the place
// of another; only resizing null counts as a new one.
HpiMemoryTable memory = {
    .sysMalloc = [](size_t size) { return size > kLargestBlock ? nullptr : counted(malloc(size)); },
    .sysRealloc = [](void* block, size_t size) { return block ? realloc(block, size) : counted(malloc(size)); },
    .sysFree = [](void* block) { liveBlocks -= block != nullptr, free(block); },
    .sysCalloc = [](size_t count,
                    size_t size) { return count * size > kLargestBlock ? nullptr : counted(calloc(count, size)); },
};

// Works from the inside outwards: the strings are released while the constant pool still lists
// them, the index array goes before the header that points to it, and the class itself goes last.
// It also serves as stRemoveLoadedClass, so the tested code can reach it too.
void freeClass(ExecEnv* ee, ClassBlock* clazz) {
    if (clazz->constantPool) {
        clReleaseUTF8Strings(ee, clazz);
        sysFree(clazz->constantPool->header()->classIndexes);
        sysFree(clazz->constantPool->header());
    }
    // A class with a superclass and no interfaces of its own, which is not an interface either,
    // keeps its table unfreed here. If this disagreed with where tables are allocated, the block
    // count would be wrong or a block would be freed twice.
    if (clazz->interfaceCount > 0 || clazz->isInterface() || !clazz->superclass) sysFree(clazz->interfaceTable);
    // The list reads the pointers out of the class before the loop starts, so freeing one part
    // cannot disturb the reading of the next.
    for (void* part : std::initializer_list<void*>{clazz->partsBlock, clazz->methodTableBlock, clazz->referenceOffsets,
                                                   clazz->mirandaMethods, clazz}) {
        sysFree(part);
    }
}

// Answers whether the supertypes exist, and are of kinds that linking would accept.
bool resolveSupertypes(ClassBlock* clazz) {
    for (uint16_t index : std::span(clazz->interfaceIndexes, clazz->interfaceCount)) {
        // An entry holds either the index of a name, which is looked up, or a class that is
        // resolved already. The result is written back, so that later readers find the class.
        ConstantPoolEntry entry = clazz->constantPool->entry(index);
        ClassBlock* interface = entry.isUnresolved() ? clFindClassFromClass(
                                    &thread, clazz->constantPool->utf8(entry.utf8Index()), false, clazz)
                                                     : entry.clazz;
        // Refuses an interface that cannot be found, and a class that names itself as its own
        // interface.
        if (!interface || interface == clazz) return false;
        clazz->constantPool->resolve(index, {.clazz = interface});
    }
    // Without a superclass name there is nothing more to resolve, and the superclass stays null.
    if (!clazz->superName) return true;
    clazz->superclass = clFindClassFromClass(&thread, clazz->superName, false, clazz);
    return clazz->superclass && !clazz->superclass->isInterface();
}

// Has to run before anything is parsed, because the tables it fills are what the tested code calls
// through. The UTF-8 entries get real functions; most of the others get stubs that do nothing or
// give a fixed answer.
void standInForTheMachine() {
    static ClSharedArea sharedArea;
    hpi.memory = &memory;
    clData.sharedArea = &sharedArea;
    clData.verifyMode = VerifyMode::Remote;
    // Ignores the requested size and answers a zeroed block as large as a ClassBlock, which
    // freeClass gives back last.
    bootLoader.allocator = untrustedLoader.allocator = [](ExecEnv*, uint32_t, MethodTable*) {
        return static_cast<Object*>(sysCalloc(1, sizeof(ClassBlock)));
    };
    jvm.cl.clAddUTF8String = clAddUTF8String;
    jvm.dc.dcVerifyUTF8 = dcVerifyUTF8;
    jvm.dc.dcUTF2UnicodeNext = dcUTF2UnicodeNext;
    // Plain malloc and free, so these blocks do not enter liveBlocks.
    jvm.st.stSubpoolAlloc = [](ExecEnv*, uint32_t size, SubpoolHandle) { return malloc(size); };
    jvm.st.stSubpoolFree = [](ExecEnv*, void* block, SubpoolHandle) { free(block); };
    jvm.st.stAddToLoadedClasses = [](ExecEnv*, ClassBlock*) { return true; };
    jvm.st.stRemoveLoadedClass = freeClass;
    jvm.lk.lkMonitorEnter = [](ExecEnv*, Object*) {};
    jvm.lk.lkMonitorExit = [](ExecEnv*, Object*) { return 0; };
    jvm.xe.mmiHistoryMapSize = [](ExecEnv*, int32_t codeLength) { return codeLength / 8; };
    jvm.xe.xeJitNotifyClassLoad = [](ExecEnv*, ClassBlock*, const void*, size_t) {};
    jvm.xm.xmIsResettable = [](ExecEnv*) { return 0; };
}

}  // namespace

// ---- What the code under test calls directly ----

JvmInstance jvm;
HostTables hpi;
ClDataArea clData;
SystemMonitors systemMonitors;
JvmpiMasks jvmpiMasks;
TraceActiveByte traceActiveBytes[kTracePointCount];
TraceComponentInfo jvmTraceComponent;
bool stBarrierEnabled;

ClassBlock* clFindClassFromClass(ExecEnv* ee, const char* name, bool, ClassBlock*) {
    // The map compares addresses, not text, so a name is found only by the same pointer that the
    // parsed class holds. Equal names must therefore share one string.
    auto found = library.find(name);
    if (found == library.end()) return nullptr;
    ClassBlock* clazz = found->second;
    // Links a class when it is first looked up. Supertypes come first, since preparation builds on
    // them, and resolving them leads back here for each one. A class whose supertypes fail is
    // still answered, but not marked as linked.
    if (!clazz->isLinked() && resolveSupertypes(clazz)) {
        clPrepareClass(ee, clazz);
        clazz->addState(ClassBlock::kLinked);
    }
    return clazz;
}

// The length of the name decides, so that both outcomes occur and repeat for the same input:
// java/lang/Object has 16 characters and gives null, while a name of 15 is looked up.
ClassBlock* clLookupLoaderCache(ExecEnv* ee, const char* name, Object*, LoaderShadow*, ClassBlock* from) {
    return std::string_view(name).size() % 2 ? clFindClassFromClass(ee, name, false, from) : nullptr;
}

template <typename Member>
static Member* findMember(std::span<Member> members, const char* name, const char* signature) {
    // Searches only the members it is handed, which both callers take from the class itself, so
    // inherited ones are not found.
    for (Member& member : members) {
        if (member.name == name && member.signature == signature) return &member;
    }
    return nullptr;
}

FieldBlock* clFindField(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    return findMember(clazz->declaredFields(), name, signature);
}

MethodBlock* clFindMethod(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    return findMember(clazz->declaredMethods(), name, signature);
}

// Signalling only sets the mark; no exception object is made, and the class and message are
// dropped. The target compares the mark with the parser's result.
void xeSignalException(ExecEnv* ee, const char*, ClassBlock*, const char*) { ee->exceptionPending = 1; }
void xeSignalFormatted(ExecEnv* ee, const char*, const char*, ...) { ee->exceptionPending = 1; }
void xeSignalOutOfMemory(ExecEnv* ee, const char*) { ee->exceptionPending = 1; }
void xeSetInvoker(ExecEnv*, MethodBlock*, InvokerReason, void*) {}
ReturnKind xeGetReturnKind(ExecEnv*, char) { return ReturnKind::Word; }

ClassBlock* clAddLoadedClass(ExecEnv*, LoaderShadow*, ClassBlock* clazz, Object*, const char*) { return clazz; }
LoaderShadow* clShadowOf(Object*) { return &bootLoader; }
int clResolveString(ExecEnv*, ConstantPool*, uint16_t) { return 1; }
// Only public classes are accessible, even to a class of the same package.
int clCheckClassAccess(ExecEnv*, ClassBlock*, ClassBlock* target, bool) { return target->isPublic(); }
int clCheckMemberAccessDefault(ExecEnv*, ClassBlock*, ClassBlock*, uint32_t access, bool) {
    return access & kAccPublic;
}
bool clCheckSignatureLoaders(ExecEnv*, const char*, Object*, Object*) { return true; }
bool clHasSharedClassTable() { return false; }
void lkEnterSystemMonitor(ExecEnv*, sys_mon_t*) {}
void lkExitSystemMonitor(ExecEnv*, sys_mon_t*) {}

// Answers 1 if the word held the expected value and was replaced, otherwise 0.
int atomicCompareAndSwap(volatile uint32_t* word, uint32_t expected, uint32_t desired) {
    return __sync_bool_compare_and_swap(word, expected, desired);
}

// Only settings that are off here lead to these.
int clIsSubclassOf(ExecEnv*, ClassBlock*, ClassBlock*) { abort(); }
void clResolveConstantPool(ExecEnv*, ClassBlock*) { abort(); }
uint32_t clAllocSharedClassIndex(ExecEnv*, ClassBlock*) { abort(); }
ClassBlock* clAddClassToNameSpace(ExecEnv*, NameSpace*, ClassBlock*) { abort(); }
bool clCreateClassMirror(ExecEnv*, ClassBlock*, bool) { abort(); }
void stStoreWithBarrier(ExecEnv*, Object*, Object**, Object*) { abort(); }
void jvmpiLockEnter(ExecEnv*) { abort(); }
void jvmpiLockExit(ExecEnv*) { abort(); }
void jvmdiPostClassPrepare(ExecEnv*, ClassBlock*) { abort(); }
int jio_fprintf(FILE*, const char*, ...) { abort(); }
void assertionFailed(const char*, const char*, int) { abort(); }

// ---- The target ----

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The order matters: the UTF-8 cache and the parser both come after the tables are in place.
    standInForTheMachine();
    if (!clInitUTF8Cache(&thread)) abort();
    for (const auto& entry : std::filesystem::directory_iterator(getenv("HEIRLOOM_CLASSES"))) {
        std::vector<uint8_t> bytes(entry.file_size());
        std::ifstream(entry.path()).read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        // Every file in the directory must be a class that parses, for its name becomes the key at
        // once.
        ClassBlock* clazz = clParseClassFile(&thread, {bytes, &bootLoader});
        library[clazz->name] = clazz;
    }
    if (library.empty()) abort();
    // Linking waits until the map is full, since a supertype may come later in the directory than
    // its subclass. It also keeps the blocks of this linking out of the count of a run.
    for (auto [name, clazz] : library) clFindClassFromClass(&thread, name, false, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const int blocksBefore = liveBlocks;
    thread.exceptionPending = 0;
    // The parity of the size picks the flags, so an input takes the same path each time: 101 bytes
    // get kTrusted, 100 get none.
    untrustedLoader.flags = size % 2 ? LoaderShadow::kTrusted : 0;  // the class path's loader skips the name checks
    ClassBlock* clazz = clParseClassFile(&thread, {{bytes, size}, &untrustedLoader});
    // The parser must either answer a class or signal an exception, not both and not neither.
    if ((clazz == nullptr) != (thread.exceptionPending != 0)) abort();
    if (clazz) {
        // Each stage needs the one before it: verification looks at supertypes, and only a
        // verified class is prepared. A refusal is a normal outcome, and the class is freed either
        // way.
        if (resolveSupertypes(clazz) && clVerifyClass(&thread, clazz)) clPrepareClass(&thread, clazz);
        freeClass(&thread, clazz);
    }
    // Also holds when parsing failed: the parser must then have freed what it allocated, as no
    // class is left to free here.
    if (liveBlocks != blocksBefore) abort();
    return 0;
}
