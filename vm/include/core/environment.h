// The environment variables that the machine reads, in one table beside the option sources. Nothing else in the
// machine reads the environment: a component names its variable here and asks through `ciEnvironmentValue`.
#pragma once

#include <cstdint>

#ifdef _WIN32
#define kLibraryPathVariable "PATH"
#else
#define kLibraryPathVariable "LD_LIBRARY_PATH"
#endif

// Each row is the enumerator, the variable's name and who reads it for what.
// clang-format off
#define CI_ENVIRONMENT_VARIABLES(VARIABLE)                                                                             \
    VARIABLE(JavaOptions, "KYX_JAVA_OPTIONS")                    /* core: options added to every start            */ \
    VARIABLE(JavaCommandLine, "KYX_JAVA_COMMAND_LINE")           /* core: the command line for the text dump      */ \
    VARIABLE(AlternativeHome, "_ALT_JAVA_HOME_DIR")              /* core: java.home instead of the library's home */ \
    VARIABLE(JavaCompiler, "JAVA_COMPILER")                      /* core: the java.compiler property              */ \
    VARIABLE(LibraryPath, kLibraryPathVariable)                  /* core: where system libraries are looked for   */ \
    VARIABLE(LocaleAll, "LC_ALL")                                /* core: the language of the messages, first ... */ \
    VARIABLE(LocaleMessages, "LC_MESSAGES")                      /* ... then ...                                  */ \
    VARIABLE(Language, "LANG")                                   /* ... and last                                  */ \
    VARIABLE(NoSignalHandlers, "KYX_NOSIGHANDLER")               /* threads: install no signal handlers           */ \
    VARIABLE(AllocationThreshold, "ALLOCATION_THRESHOLD")        /* storage: allocations from this size are traced */ \
    VARIABLE(MinimumStackChunk, "_MIN_JAVASTACK_CHUNK_SIZE")     /* engine: words in a Java stack chunk           */ \
    VARIABLE(MixedModeThreshold, "KYX_MIXED_MODE_THRESHOLD")     /* engine: the calls before compiling, spread    */ \
    VARIABLE(MixedModeNativeThreshold, "KYX_MIXED_MODE_THRESHOLD_NATIVE") /* engine: the same for natives        */ \
    VARIABLE(MixedModeHistory, "KYX_MIXED_MODE_HISTORY_LENGTH")  /* engine: the length of a branch history        */ \
    VARIABLE(TerminateOnException, "KYX_XE_COE_NAME")            /* engine: the exception that ends the process   */ \
    VARIABLE(TerminatingThrower, "KYX_XE_EXECPN_THRNG_MB")       /* engine: and the method that must throw it     */ \
    VARIABLE(LoopFloor, "MMI_LOOP_THRESHOLD1")                   /* interpreter: the lowest loop threshold        */ \
    VARIABLE(LoopThreshold, "MMI_LOOP_THRESHOLD2")               /* interpreter: the loop threshold               */ \
    VARIABLE(NoBranchTransfer, "NO_IF_TRANS")                    /* interpreter: branches never transfer          */ \
    VARIABLE(KeepMethodCountdown, "NO_MODIFY_COUNT")             /* interpreter: the method countdown stays       */ \
    VARIABLE(KeepFrameCountdown, "DISABLE_MMI2JIT_XFER")         /* interpreter: the frame countdown stays        */ \
    VARIABLE(MethodKeepingCountdown, "NO_XFER_MBNAME")           /* interpreter: the method whose frame keeps it  */ \
    VARIABLE(OnlyCountedMethod, "MODIFY_COUNT_MBNAME")           /* interpreter: the one method that is counted   */ \
    VARIABLE(DumpOptions, "JAVA_DUMP_OPTS")                      /* diagnostics: which dumps for which event      */ \
    VARIABLE(DumpTool, "JAVA_DUMP_TOOL")                         /* diagnostics: the command of a system dump     */ \
    VARIABLE(DisableJavaDump, "DISABLE_JAVADUMP")                /* diagnostics: no text dumps at all             */ \
    VARIABLE(HeapDumps, "KYX_HEAPDUMP")                          /* diagnostics: heap dumps on or off, first ...  */ \
    VARIABLE(HeapDumpsToo, "KYX_HEAP_DUMP")                      /* ... then                                      */ \
    VARIABLE(HeapDumpAtOutOfMemory, "KYX_HEAPDUMP_OUTOFMEMORY")  /* diagnostics: a heap dump at an out-of-memory  */ \
    VARIABLE(JavaDumpAtOutOfMemory, "KYX_JAVADUMP_OUTOFMEMORY")  /* diagnostics: a text dump at an out-of-memory  */ \
    VARIABLE(DebugDumpOptions, "DEBUG_JAVADUMPOPTS")             /* diagnostics: print the dump options          */ \
    VARIABLE(DumpBufferSize, "_JVM_THREAD_DUMP_BUFFER_SIZE")     /* diagnostics: the text dump's buffer           */ \
    VARIABLE(TextHeapDump, "KYX_JAVA_HEAPDUMP_TEXT")             /* diagnostics: heap dumps in the older form     */ \
    VARIABLE(TestHeapDump, "KYX_JAVA_HEAPDUMP_TEST")             /* diagnostics: a text heap dump after each one  */ \
    VARIABLE(HeapDumpWithoutHashes, "KYX_JAVA_HEAPDUMP_NOHASH")  /* storage: heap dumps without identity hashes   */
// clang-format on

enum class EnvironmentVariable : uint8_t {
#define ENVIRONMENT_ENUMERATOR(enumerator, name) enumerator,
    CI_ENVIRONMENT_VARIABLES(ENVIRONMENT_ENUMERATOR)
#undef ENVIRONMENT_ENUMERATOR
};

// The variable's value as it is now, or null when it is not set.
const char* ciEnvironmentValue(EnvironmentVariable variable);

// Any variable, by name: only for the trace engine, which asks the machine to read its own.
const char* ciEnvironmentValueNamed(const char* name);
