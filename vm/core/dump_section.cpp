// The core's section of the text dump: the version, the mode, the command line, the paths, the options that the
// machine was created with, and which events of the monitoring interface have listeners.
#include "core/core.h"
#include "diagnostics/tool_events.h"
#include "instance.h"
#include "trace/core.h"

namespace {

constexpr const char* kJvmmiEventNames[] = {
    "JVMMI_EVENT_THREAD_START",   "JVMMI_EVENT_THREAD_STOP",  "JVMMI_EVENT_CLASS_LOAD",
    "JVMMI_EVENT_CLASS_UNLOAD",   "JVMMI_EVENT_THREAD_CREATED", "JVMMI_EVENT_THREAD_CREATION_REQUESTED",
    "JVMMI_EVENT_JVM_INIT_DONE",  "JVMMI_EVENT_JVM_SHUTDOWN", "JVMMI_EVENT_GC_MARK_START",
    "JVMMI_EVENT_GC_START",       "JVMMI_EVENT_GC_FINISH",    "JVMMI_EVENT_HEAP_SIZE",
    "JVMMI_EVENT_HEAP_FULL",      "JVMMI_EVENT_HEAP_LOW",     "JVMMI_EVENT_AREA_ALLOC",
    "JVMMI_EVENT_OUT_OF_MEMORY",  "JVMMI_EVENT_GC_MARK_STACK_OVERFLOW", "JVMMI_EVENT_GC_COMPACT",
    "JVMMI_EVENT_GC_OBJECT_ENUMERATE", "JVMMI_EVENT_OBJECT_REFERENCES", "JVMMI_EVENT_HEAPDUMP",
    "JVMMI_EVENT_JVM_RESET",
};

void writeMode(ExecEnv* ee, DumpLineWriter write) {
    write(ee, "1CIRUNNINGAS", "Running as a ");
    switch (jvm.mode) {
        case InstanceMode::Standalone: write(ee, "NULL", "standalone JVM\n"); break;
        case InstanceMode::Master: write(ee, "NULL", "master JVM\n"); break;
        case InstanceMode::Worker: write(ee, "NULL", "worker JVM\n"); break;
    }
}

void writeUserArguments(ExecEnv* ee, DumpLineWriter write, const SystemInfo& info) {
    if (info.jniVersion == JNI_VERSION_1_1) {
        write(ee, "1CIARGFORMAT", "User Args: format is 1.1. - output not supported");
        return;
    }
    if (info.jniVersion != JNI_VERSION_1_2 || info.optionCount == 0) return;
    write(ee, "1CIUSERARGS", "UserArgs:\n");
    for (jint index = 0; index < info.optionCount; index++) {
        const JavaVMOption& option = info.optionCopies[index];
        if (!option.optionString) continue;
        write(ee, "2CIUSERARG", "          %s", option.optionString);
        if (option.extraInfo) write(ee, "NULL", " 0x%p", option.extraInfo);
        write(ee, "NULL", "\n");
    }
}

void writeSystemInfo(ExecEnv* ee, DumpLineWriter write) {
    const SystemInfo* info = ciGetSystemInfo();
    if (!info) {
        write(ee, "1CIERROR1", "ERROR: could not get system-specific properties\n");
        write(ee, "NULL", "\n");
        return;
    }
    if (info->commandLine) write(ee, "1CICMDLINE", "%s\n", info->commandLine);
    write(ee, "1CIJAVAHOMEDIR", "Java Home Dir:   %s\n", info->javaHome);
    write(ee, "1CIJAVADLLDIR", "Java DLL Dir:    %s\n", info->binDir);
    write(ee, "1CISYSCP", "Sys Classpath:   %s\n", info->defaultBootClassPath);
    writeUserArguments(ee, write, *info);
    write(ee, "NULL", "\n");
}

void writeMonitoringInterface(ExecEnv* ee, DumpLineWriter write) {
    write(ee, "1CIJVMMI", "JVM Monitoring Interface (JVMMI)\n");
    write(ee, "NULL", "------------------------\n");
    bool anyEnabled = false;
    for (size_t event = 0; event < std::size(kJvmmiEventNames); event++) {
        if (jvmmiEventCounts[event] == 0) continue;
        if (!anyEnabled) write(ee, "2CIJVMMION", "Events are enabled, details follow:\n");
        anyEnabled = true;
        char callbacks[128] = "";
        jvmmiDumpCallbacks(static_cast<int>(event), callbacks, sizeof callbacks);
        write(ee, "3CIJVMMIEVENT", "%-37.37s - callbacks registered (%s)\n", kJvmmiEventNames[event], callbacks);
    }
    if (!anyEnabled) write(ee, "2CIJVMMIOFF", "No events are enabled.\n");
    write(ee, "NULL", "\n");
}

}  // namespace

void ciDumpRoutine(int, int, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    TRACE_CALL(ciDumpRoutine);
    write(ee, "1CIJAVAVERSION", "%s\n", jvm.versionText);
    writeMode(ee, write);
    writeSystemInfo(ee, write);
    writeMonitoringInterface(ee, write);
}
