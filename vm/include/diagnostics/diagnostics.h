// Diagnostics: the facade, the start-up phases and the trace operations that other components call.
#pragma once

#include "facade.h"
#include "trace_interface.h"

struct DgData;
struct JvmRasInterface;
struct RasJniInterface;

// What `GetEnv` and the compiler library get of the trace facility.
struct ZtInterface {
    const ZtServerInterface* server;
    const ZtClientInterface* client;
    const TraceEntryPoint* tracePoint;
};

// The trace operations ignore their first argument and take the calling thread's own block, so null will do.
void dgTracePoint(void* ee, TracePointId id, const char* argumentTemplate, ...);
void dgTraceFixed(ExecEnv*, TracePointId id, uint32_t first, uint32_t second);
// Goes straight to the engine, even while tracing is suspended.
void dgTraceWithList(ExecEnv*, TracePointId id, const char* argumentTemplate, ...);
int dgTraceInitComponent(ExecEnv*, TraceComponentInfo* component);
int dgTraceTermComponent(ExecEnv*, TraceComponentInfo* component);
int dgTraceConfigure(ExecEnv*, const char* command);
int dgTraceSnap(ExecEnv*);
void dgTraceSuspend(ExecEnv*);
void dgTraceResume(ExecEnv*);
void dgTracePurgeBuffers(ExecEnv*);
// Held round the stopping of the world, so that no thread is stopped inside the engine.
void dgTraceLock(ExecEnv*);
void dgTraceUnlock(ExecEnv*);
void dgNotifyVMInitDone(ExecEnv*);
void dgSetClassMethodFlags(ExecEnv*, ClassBlock* cb);
void dgTraceMethod(ExecEnv*, MethodBlock* method, void* data, int isEntry);
int dgTraceReset(ExecEnv*);
void dgTraceThreadTerm(ExecEnv*);
void dgSuspendThisThread(ExecEnv*);
void dgResumeThisThread(ExecEnv*);
int64_t dgGetClockMillis();
JvmRasInterface* dgGetInterface_1_1(void* javaVM);
JvmRasInterface* dgGetInterface_1_3(void* javaVM);
ZtInterface* JVM_GetZTInterface(void* javaVM);
int dgRunDumpExits(ExecEnv*, int signal);
using OutOfMemoryExit = void (*)();
OutOfMemoryExit dgGetOutOfMemoryExit();
int dgShutdown(ExecEnv*);
int32_t dgGetInitialSuspendCount(ExecEnv*);
void dgCheckThreshold(ExecEnv*, const char* type, int previous, int current);
int dgJavacorePrologue(ExecEnv*);
int dgJavacoreEpilogue(ExecEnv*);
inline constexpr int kOutOfMemoryDumpSignal = -1;
void dgDumpHandler(ExecEnv*, int signal, void* info, void* context, uint32_t requestedActions);
void dgParseDumpOptions(ExecEnv*);
void dgRegisterDumpRoutines(ExecEnv*);
void dgPostEvent(ExecEnv*, const char* eventClass, int number, const char* description, int stackDepth);
// The event log's queue lock and its writer's monitor, held round a stop of the world or a suspension: a reset posts
// events while the world is stopped, and would wait for ever on a thread that it stopped while it held either.
void dgLockEventLog(ExecEnv*);
void dgUnlockEventLog(ExecEnv*);

// The form of the heap dump that is being written, which storage's records follow. A test dump also prints the hashes.
bool dgHeapdumpIsText();
bool dgHeapdumpIsTest();
// Formatted output on standard output without stdio or the launcher's hook, for a stopped world.
[[gnu::format(printf, 1, 2)]] void dgWriteOutput(const char* format, ...);

// clang-format off
#define DG_FACADE_SLOTS(SLOT, EMPTY) \
    SLOT(dgTracePoint) SLOT(dgTraceFixed) SLOT(dgTraceWithList) \
    SLOT(dgTraceInitComponent) SLOT(dgTraceTermComponent) SLOT(dgTraceConfigure) SLOT(dgTraceSnap) \
    SLOT(dgTraceSuspend) SLOT(dgTraceResume) SLOT(dgTracePurgeBuffers) SLOT(dgTraceLock) SLOT(dgTraceUnlock) \
    SLOT(dgNotifyVMInitDone) SLOT(dgSetClassMethodFlags) SLOT(dgTraceMethod) SLOT(dgTraceReset) \
    SLOT(dgTraceThreadTerm) SLOT(dgSuspendThisThread) SLOT(dgResumeThisThread) SLOT(dgGetClockMillis) EMPTY(20) \
    SLOT(dgGetInterface_1_1) SLOT(dgRunDumpExits) SLOT(dgGetOutOfMemoryExit) SLOT(dgShutdown) \
    SLOT(dgGetInitialSuspendCount) SLOT(dgGetInterface_1_3) SLOT(JVM_GetZTInterface) SLOT(dgCheckThreshold) \
    SLOT(dgJavacorePrologue) SLOT(dgJavacoreEpilogue) SLOT(dgDumpHandler) SLOT(dgParseDumpOptions) \
    SLOT(dgRegisterDumpRoutines)
// clang-format on

struct dgFacade {
    FacadeHeader header;
    DG_FACADE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
    uint32_t reserved[4];
    uint32_t methodHooksOn;
    uint32_t keepCallStacks;
    uint32_t methodTriggersOn;
    uint32_t markNewClasses;  // class loading passes each new class to `dgSetClassMethodFlags`
    uint32_t tracedGlobalLocks;
    uint32_t resettableTrace;
    uint32_t applicationTraceOn;
    RasJniInterface* rasJniInterface;
    FACADE_SLOT(dgPostEvent)
    DgData* data;
};
static_assert(sizeof(dgFacade) == 208);

// The start-up phases, in their order. Each answers 0 for success.
int dgInit(JvmInstance* instance, dgFacade* facade);
int dgInitHpiTrace();
int dgInitProperties(JvmInstance* instance, dgFacade* facade);
int dgInitMethodTriggering();
int dgInitHighUse(ExecEnv* ee);
int dgInitFinal(ExecEnv* ee);

// Makes a thread known to the trace engine under `name`; 0 for success. `dgTraceThreadTerm` ends that.
int dgTraceThreadStart(ExecEnv* ee, const char* name);

// Ends the registration that the creating thread had before it got its `ExecEnv`.
void dgEndEarlyThreadTrace();

// A component's part of the text dump. It runs with all threads stopped, perhaps after a crash: it prints only
// through `writeLine`, with formats of at most 240 characters and no null texts, and allocates nothing.
using DumpLineWriter = void (*)(ExecEnv* ee, const char* tag, const char* format, ...);
using DumpSectionWriter = void(int detail, int signal, void* info, void* context, DumpLineWriter writeLine,
                               const char* threadText, ExecEnv* ee);
