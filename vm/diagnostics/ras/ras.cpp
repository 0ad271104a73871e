// The tables through which outside libraries trace, and the anchor by which a post-mortem tool finds the machine.

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/jni_env.h"
#include "diagnostics_state.h"
#include "instance.h"
#include "platform/platform.h"
#include "ras.h"
#include "trace/diagnostics.h"

// The host libraries' trace operations as plug-ins see them.
struct JniTraceOperations {
    TraceTableHeader header;
    void (*tracePoint)(JNIEnv*, TracePointId, const char* argumentTemplate, ...);
    void(JNICALL* traceFixed)(JNIEnv*, TracePointId, uint32_t first, uint32_t second);
    void (*traceWithList)(JNIEnv*, TracePointId, const char* argumentTemplate, ...);
    int(JNICALL* initComponent)(JNIEnv*, TraceComponentInfo*);
    int(JNICALL* termComponent)(JNIEnv*, TraceComponentInfo*);
    int(JNICALL* configure)(JNIEnv*, const char* command);
    int(JNICALL* snap)(JNIEnv*);
    void(JNICALL* suspend)(JNIEnv*);
    void(JNICALL* resume)(JNIEnv*);
    int(JNICALL* postEvent)(JNIEnv*, const char* eventClass, int number, const char* description, int stackDepth);
    uint32_t* directTraceWord;
    void(JNICALL* suspendThis)(JNIEnv*);
    void(JNICALL* resumeThis)(JNIEnv*);
};

struct RasJniInterface : JniTraceOperations {
    int(JNICALL* javaDump)(JNIEnv*);
    int(JNICALL* heapDump)(JNIEnv*);
};
static_assert(sizeof(RasJniInterface) == 76);

namespace {

// Found in a memory image by its markers; the machine never reads it back.
struct RasAnchor {
    char eyecatcher[8];
    uint32_t markers[2];
    uint32_t size;
    uint32_t version;
    char* configuration;  // the contents of the file bin/jvmdcf, if there is one
    size_t configurationLength;
    SystemInfo* systemInfo;
    char** environment;
    void* interpreterWorkBuffer;
    int32_t interpreterRangeCount;
    const CodeRange* interpreterRanges;
    uint32_t reserved;
};
static_assert(sizeof(RasAnchor) == 56);

[[gnu::used]] RasAnchor rasAnchor;
RasJniInterface rasJniInterface;
RasHpiInterface rasHpiInterface;
[[gnu::used]] RasJniInterface rasJniInterface_1_1;
[[gnu::used]] RasHpiInterface rasHpiInterface_1_1;

ExecEnv* execEnvOf(JNIEnv* env) { return eeGetFromJNIEnv(env); }
ExecEnv* execEnvOf(sys_thread_t* thread) { return ExecEnv::of(thread); }

// The trace operations ignore the thread that they are given, so one function serves both kinds of caller.
template <typename Thread, typename Result, typename Ignored, typename... Arguments>
auto forThread(Result (*operation)(Ignored*, Arguments...)) {
    return reinterpret_cast<Result (*)(Thread*, Arguments...)>(operation);
}

template <typename Thread, typename Ignored>
auto forThread(void (*operation)(Ignored*, TracePointId, const char*, ...)) {
    return reinterpret_cast<void (*)(Thread*, TracePointId, const char*, ...)>(operation);
}

// An operation with fixed parameters as an entry of the table for callers known as `Thread`.
template <typename Thread, auto Operation>
auto entryFor() {
    if constexpr (std::is_same_v<Thread, JNIEnv>) {
        return jniEntry<Operation>;
    } else {
        return forThread<Thread>(Operation);
    }
}

template <typename Thread>
int postEvent(Thread* thread, const char* eventClass, int number, const char* description, int depth) {
    dgPostEvent(thread ? execEnvOf(thread) : eeGetCurrentExecEnv(), eventClass, number, description, depth);
    return 0;
}

template <typename Thread>
void suspendThis(Thread*) {
    TRACE(rasTraceSuspendThis);
    dgSuspendThisThread(nullptr);
}

template <typename Thread>
void resumeThis(Thread*) {
    TRACE(rasTraceResumeThis);
    dgResumeThisThread(nullptr);
}

template <typename Operations, typename Thread>
Operations traceOperations(const char (&name)[5], uint32_t version, uint32_t size, const dgFacade* facade) {
    const bool level3 = version == kRasVersion_1_3;
    return {
        .header = {{name[0], name[1], name[2], name[3]}, size, 1, version & 0xFF},
        .tracePoint = forThread<Thread>(dgTracePoint),
        .traceFixed = entryFor<Thread, dgTraceFixed>(),
        .traceWithList = forThread<Thread>(dgTraceWithList),
        .initComponent = entryFor<Thread, dgTraceInitComponent>(),
        .termComponent = entryFor<Thread, dgTraceTermComponent>(),
        .configure = entryFor<Thread, dgTraceConfigure>(),
        .snap = entryFor<Thread, dgTraceSnap>(),
        .suspend = entryFor<Thread, dgTraceSuspend>(),
        .resume = entryFor<Thread, dgTraceResume>(),
        .postEvent = entryFor<Thread, postEvent<Thread>>(),
        .directTraceWord = &facade->data->directTraceWord,
        .suspendThis = level3 ? entryFor<Thread, suspendThis<Thread>>() : nullptr,
        .resumeThis = level3 ? entryFor<Thread, resumeThis<Thread>>() : nullptr,
    };
}

// An unknown level is reported, and the table filled as the latest.
bool isLevel3(uint32_t version, const char* code, const char* table) {
    if (version != kRasVersion_1_1 && version != kRasVersion_1_3) {
        dgWriteError("%s: Unknown JVMRAS interface version or modification level.\n", code);
        version = kRasVersion_1_3;
    }
    DG_DEBUG("initialising %s interface %s", table, version == kRasVersion_1_3 ? "1_3" : "1_1");
    return version == kRasVersion_1_3;
}

// A table of level 1_1 ends where the entries that level 1_3 added begin, though the JNI table's dump entries that
// follow them are filled at both levels.
void dgInitRasJniInterface(RasJniInterface& table, uint32_t version, const dgFacade* facade) {
    const bool level3 = isLevel3(version, "JVMDG270", "ras jni");
    const uint32_t size = level3 ? sizeof(RasJniInterface) : dgTableSize(&table, &table.suspendThis);
    table = {
        traceOperations<JniTraceOperations, JNIEnv>("DGJF", level3 ? kRasVersion_1_3 : kRasVersion_1_1, size, facade),
        rasJniJavaDump, rasJniHeapDump};
}

void dgInitRasHpiInterface(RasHpiInterface& table, uint32_t version, const dgFacade* facade) {
    const bool level3 = isLevel3(version, "JVMDG271", "ras hpi");
    const uint32_t size = level3 ? sizeof(RasHpiInterface) : dgTableSize(&table, &table.suspendThis);
    table = {traceOperations<RasTraceOperations<sys_thread_t>, sys_thread_t>(
                 "DGXF", level3 ? kRasVersion_1_3 : kRasVersion_1_1, size, facade),
             level3 ? rasHpiGetMethodForPC : nullptr};
}

void dgInitRasAnchor(char* contents, size_t length, SystemInfo* system) {
    constexpr uint32_t kMarker = 0xAA55AA55;
    rasAnchor = {.eyecatcher = "JVMRAS",
                 .markers = {kMarker, kMarker},
                 .size = sizeof(RasAnchor),
                 .version = 0x10001,
                 .configuration = contents,
                 .configurationLength = length,
                 .systemInfo = system,
                 .environment = dgProcessEnvironment()};
}

}  // namespace

uint32_t dgTableSize(const void* a, const void* b) {
    const uintptr_t first = addressOf(a), second = addressOf(b);
    return static_cast<uint32_t>(first > second ? first - second : second - first);
}

// The file's contents are kept for the life of the process, and never read by the machine itself.
void dgReadDiagConfigFile() {
    SystemInfo* system = ciGetSystemInfo();
    char* contents = nullptr;
    size_t length = 0;
    if (system && system->javaHome) {
        const char* suffix = dgData.fileSuffix ? dgData.fileSuffix : "";
        const size_t size = std::strlen(system->javaHome) + std::strlen(suffix) + sizeof("/bin/jvmdcf");
        if (auto* path = static_cast<char*>(std::malloc(size))) {
            std::snprintf(path, size, "%s%cbin%cjvmdcf%s", system->javaHome, kFileSeparator, kFileSeparator, suffix);
            dgReadFile(path, &contents, &length);
            std::free(path);
        }
    }
    dgInitRasAnchor(contents, length, system);
}

void dgSetInterpreterRanges(ExecEnv* ee) {
    jvm.xe.xeGetInterpreterRanges(ee, &rasAnchor.interpreterRangeCount, &rasAnchor.interpreterRanges,
                                  &rasAnchor.interpreterWorkBuffer);
}

// Level 1_1 of the JNI and host tables is built too, though only level 1_3 is handed to anyone.
void dgInitRasInterfaces(dgFacade* facade) {
    dgInitJvmRasInterfaces();
    dgInitRasJniInterface(rasJniInterface_1_1, kRasVersion_1_1, facade);
    dgInitRasJniInterface(rasJniInterface, kRasVersion_1_3, facade);
    dgInitRasHpiInterface(rasHpiInterface_1_1, kRasVersion_1_1, facade);
    dgInitRasHpiInterface(rasHpiInterface, kRasVersion_1_3, facade);
    facade->rasJniInterface = &rasJniInterface;
}

int dgInitHpiTrace() {
    TRACE_CALL(dgInitHpiTrace);
    DG_DEBUG("HPI/VHAL trace initialization");
    TraceComponentInfo* hpiComponent = nullptr;
    TraceComponentInfo* vhalComponent = nullptr;
    ciHostTraceInit(&rasHpiInterface, &hpiComponent, &vhalComponent);
    TraceComponentInfo* allocatorComponent = ciMemprobeTraceInit(&rasHpiInterface);

    dgData.traceEnabled = 1;
    for (TraceComponentInfo* component : {hpiComponent, vhalComponent, allocatorComponent}) {
        if (component) dgTraceInitComponent(nullptr, component);
    }
    DG_DEBUG("HPI/VHAL initialization complete");
    return JNI_OK;
}

extern "C" JNIEXPORT void* JNICALL JVM_GetDGInterface() {
    DG_DEBUG("JVM_GetDGInterface entered");
    return &rasJniInterface;
}
