// Diagnostics is the first component to start. `dgInit` runs before there is a host table or an `ExecEnv`, so it has
// only the services that it lends to the trace engine.

#include <cstring>

#include "diagnostics_state.h"
#include "instance.h"
#include "platform/platform.h"
#include "support/ordering.h"
#include "trace/diagnostics.h"

DgData dgData;
ZtInterface ztInterface;
ZtEngine* ztEngineHandle;
ExecEnv dgStaticExecEnv;

namespace {

constexpr const char* kMachineKeywords[] = {"INITIALIZE", "APPLIDS",      "METHODS",     "SUSPEND",
                                            "RESUME",     "SUSPENDCOUNT", "RESUMECOUNT", nullptr};

// What KYX_EARLY_TRACE selects, which points into the environment's text.
const char* earlySelection;

char* allocateText(size_t size) {
    auto* text = static_cast<char*>(ztClient.memAlloc(ztCurrentThread(), size));
    if (text) *text = '\0';
    return text;
}

char* join(const char* first, const char* second = "", const char* third = "") {
    char* text = allocateText(std::strlen(first) + std::strlen(second) + std::strlen(third) + 1);
    return text ? std::strcat(std::strcat(std::strcat(text, first), second), third) : nullptr;
}

bool allocateDumpBuffer(char*& buffer, size_t size, const char* code) {
    buffer = allocateText(size);
    if (!buffer) dgWriteError("%s: Malloc failure in initDgData\n", code);
    return buffer != nullptr;
}

int initDgData(DgData& data) {
    constexpr uint32_t kDefaultDumpDetail = 5;
    data.header = FacadeHeader::of("DGDA", sizeof(DgData), 1, 2);
    dgTakeClockPair(data);
    data.traceSuspendFlags = DgData::kHeldForStartup;
    if (int status = ztClient.mutexInit(ztCurrentThread(), &data.traceLock)) {
        dgWriteError("JVMDG288: Cannot create semaphore in initDgData\n");
        return status;
    }
    data.dumpBufferCapacity = 256 * 1024;
    for (uint32_t& detail : data.dumpDetail) detail = kDefaultDumpDetail;
    bool allocated = allocateDumpBuffer(data.dumpLineBuffer, 257, "JVMDG148")
                     && allocateDumpBuffer(data.lastDumpTime, 30, "JVMDG159");
    return allocated ? JNI_OK : JNI_ENOMEM;
}

int recordDirectories(const SystemInfo& system) {
    dgData.javaHome = join(system.javaHome);
    dgData.formatDirectory = join(system.javaHome, kFileSeparatorText, "lib");
    dgData.libraryDirectory = join(system.binDir);
    return dgData.javaHome && dgData.formatDirectory && dgData.libraryDirectory ? JNI_OK : JNI_ENOMEM;
}

constexpr uint32_t kZtInterfaceVersion = 0x7e000101;

// The client table is a constant, complete from the start; only its version is asked for here.
void dgInitZtClientInterface(uint32_t version) {
    if (version != kZtInterfaceVersion) {
        dgWriteError("JVMDG289: Unknown Zorvane Trace Client interface version or modification.\n");
        return;
    }
    ztInterface.client = &ztClient;
    DG_DEBUG("initialising ZT Client Interface 1_0");
}

// Early trace starts at once, instead of when the machine is up.
int parseEarlyTrace(const char* setting, ZtOption& option) {
    constexpr struct {
        const char* keyword;
        const char* syntaxErrorCode;
    } kForms[] = {{"IPRINT", "JVMDG290"}, {"PRINT", "JVMDG291"}};

    for (auto [keyword, code] : kForms) {
        if (dgKeywordPrefix(setting, keyword) != 0) continue;
        const char* rest = setting + std::strlen(keyword);
        if (*rest != '\0' && *rest != '=') {
            dgWriteError("%s: Syntax error in earlytrace options environment variable \n", code);
            return JNI_EINVAL;
        }
        option = {keyword, *rest == '=' ? rest + 1 : nullptr};
        earlySelection = option.value;
        dgData.traceSuspendFlags = 0;
        return JNI_OK;
    }
    dgWriteError("JVMDG292: Unsupported trace option in early trace options environment variable \n");
    return JNI_EINVAL;
}

int startEngine(JvmInstance* instance) {
    ZtThread thread = ztCurrentThread();
    ZtOption options[6] = {};
    ZtOption* next = options;
    if (const char* debug = ztClient.getEnv(thread, "KYX_TRACE_DEBUG")) *next++ = {"DEBUG", debug};
    *next++ = {"FORMAT", dgData.formatDirectory};
    *next++ = {"LIBPATH", dgData.libraryDirectory};
    *next++ = {"SUFFIX", dgData.fileSuffix};
    if (const char* early = ztClient.getEnv(thread, "KYX_EARLY_TRACE")) {
        if (int status = parseEarlyTrace(early, *next)) return status;
    }
    return ztServer().start(thread, &ztEngineHandle, options, instance, "Tessaline JVM", instance->javaVM, nullptr,
                            kMachineKeywords);
}

// The early pair is the print or iprint property, given before any component could be named. It gets the property's
// checks once the components have registered and the properties are applied, so that both refuse the same selections.
int checkEarlyTrace() {
    if (!earlySelection) return JNI_OK;
    if (int status = dgCheckForBacktrace(earlySelection)) return status;
    return ztServer().checkEarlySelections(ztCurrentThread());
}

}  // namespace

int dgKeywordPrefix(std::string_view text, std::string_view keyword) {
    return text.size() >= keyword.size() && equalsIgnoringCase(text.substr(0, keyword.size()), keyword) ? 0 : -1;
}

int dgKeywordEquals(std::string_view a, std::string_view b) { return a.size() == b.size() ? dgKeywordPrefix(a, b) : -1; }

int dgInit(JvmInstance* instance, dgFacade* facade) {
    dgReadDiagConfigFile();
    ztcInit();
    facade->data = &dgData;
    if (int status = initDgData(dgData)) return status;

    DG_FACADE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT)
    FILL_FACADE_SLOT(dgPostEvent)
    jvmTraceComponent.interface = ztInterface.tracePoint = &facade->dgTracePoint;
    jvmTraceComponent.directTraceWord = &dgData.directTraceWord;
    dgInitZtClientInterface(kZtInterfaceVersion);

    if (int status = recordDirectories(*ciGetSystemInfo())) return status;
    if (int status = LoadTRX()) return status;
    dgInitRasInterfaces(facade);
    if (int status = startEngine(instance)) return status;
    if (int status = dgTraceThreadStart(dgCurrentThread(), "Initialization thread (1)")) return status;
    dgData.engine = ztEngineHandle;
    return ztServer().toggleComponent(ztCurrentThread(), &jvmTraceComponent);
}

int dgInitProperties(JvmInstance* instance, dgFacade*) {
    TRACE_CALL(dgInitProperties);
    DG_DEBUG("Property initialization entered");
    int status = dgProcessProperties(instance);
    if (status == JNI_OK) status = dgInitPhase2();
    if (status == JNI_OK) status = checkEarlyTrace();
    // The event log is set up whatever the keywords gave; a log that cannot be set up stays off.
    dgInitEventOutput(instance);
    DG_DEBUG("Property initialization complete, RC %d", status);
    return status;
}

int dgInitMethodTriggering() {
    if (!jvm.dg.methodTriggersOn && !dgData.methodSpecs && !jvm.dg.keepCallStacks) return JNI_OK;
    if (dgMethodTraceInit() != JNI_OK) {
        jio_fprintf(stderr, "JVMDG237: Failure initialising triggering on methods.\n");
        return JNI_ERR;
    }
    jvm.dg.markNewClasses = jvm.dg.methodHooksOn = 1;
    return JNI_OK;
}

int dgInitFinal(ExecEnv* ee) {
    TRACE_CALL(dgInitFinal);
    DG_DEBUG("Final initialization entered");
    int status = dgInitJavaTrace(ee);
    dgEventInit2(ee);
    dgSetInterpreterRanges(ee);
    dgSettleClockPair();
    DG_DEBUG("Final initialization complete, RC %d", status);
    return status;
}

void dgNotifyVMInitDone(ExecEnv*) {
    TRACE_CALL(dgNotifyVMInitDone);
    dgData.resumeTrace(DgData::kHeldForStartup);
    storeRelease(dgData.machineInitialised, 1);
    rasStartThreads(dgCurrentThread());
}

int dgShutdown(ExecEnv*) {
    TRACE_CALL(dgShutdown);
    storeRelease(dgData.shutdownRequested, 1);
    fullFence();  // before the count of dumps under way is read
    ExecEnv* ee = eeGetCurrentExecEnv();
    postWriteThread(ee);
    dgAwaitEventWriter(ee);
    dgAwaitDumps(ee);
    return ztServer().terminate(ztCurrentThread(), &ztEngineHandle);
}

ZtInterface* JVM_GetZTInterface(void*) {
    DG_DEBUG("JVM_GetZTInterface entered");
    return &ztInterface;
}

OutOfMemoryExit dgGetOutOfMemoryExit() { return dgData.outOfMemoryExit; }
