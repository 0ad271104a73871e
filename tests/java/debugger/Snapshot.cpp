// A stack-snapshot tool, written as the debugging tools of other makers are: at a breakpoint it suspends every other
// thread of the program once they have settled, prints each one's state, stack and monitors, and resumes them; at
// any later stop it prints the stopped thread's stack. Load it with -Xdebug -XrunSnapshot:CLASS.METHOD; Parked.java
// carries the transcript.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "jni.h"
#include "jvmdi.h"

namespace {

// Sets a breakpoint in one chosen method and reports on the program's threads when it is reached.
// JVM_OnLoad fills the interface pointer and the target names, which the helpers and onEvent then
// share, and switches the events on. A class-prepare event for the target class sets the
// breakpoint, the first breakpoint event runs snapshot, and later ones print just the stopped
// thread's stack. Within snapshot the order matters: pick the threads, suspend them until settled,
// read their state, resume the same list.
JVMDI_Interface_1* jvmdi;
// Split from the option at its last dot. The class keeps its dotted form, since className turns
// slashes into dots before the two are compared.
std::string targetClass, targetMethod;
int hits;

void say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so that nothing printed is lost in the buffer if the process ends
    // abruptly.
    std::fflush(stdout);
}

// Memory that the interface hands out, given back on every path.
template <typename T> struct Owned {
    // Starts as null, so a call that fails without filling it leaves the destructor nothing to
    // give back.
    T* p = nullptr;
    ~Owned() { if (p) jvmdi->Deallocate(reinterpret_cast<jbyte*>(p)); }
};

// The returned string is built before the two Owned buffers are freed, so it never points into
// released memory. A failed lookup reads as "?".
std::string methodName(jclass clazz, jmethodID method) {
    Owned<char> name, signature;
    if (jvmdi->GetMethodName(clazz, method, &name.p, &signature.p) != JVMDI_ERROR_NONE) return "?";
    return name.p;
}

std::string className(jclass clazz) {
    Owned<char> signature;
    if (jvmdi->GetClassSignature(clazz, &signature.p) != JVMDI_ERROR_NONE) return "?";
    std::string s = signature.p;
    // Strips the L and the semicolon of an object signature: "Ljava/lang/String;" becomes
    // "java/lang/String", then "java.lang.String". An array signature starts with a bracket and so
    // keeps its form, with just the slashes replaced.
    if (s.size() > 2 && s[0] == 'L') s = s.substr(1, s.size() - 2);
    std::replace(s.begin(), s.end(), '/', '.');
    return s;
}

std::string lineOf(jclass clazz, jmethodID method, jlocation location) {
    jboolean isNative = JNI_FALSE;
    jvmdi->IsMethodNative(clazz, method, &isNative);
    // Native methods have no line table, so they are answered before it is asked for. A location
    // other than -1 is printed as it is.
    if (isNative) return location == -1 ? "native" : "native at " + std::to_string(location);
    jint count = 0;
    Owned<JVMDI_line_number_entry> table;
    if (jvmdi->GetLineNumberTable(clazz, method, &count, &table.p) != JVMDI_ERROR_NONE) return "no lines";
    int line = -1;
    for (jint i = 0; i < count; i++) {
        if (table.p[i].start_location <= location) line = table.p[i].line_number;
    }
    return std::to_string(line);
}

const char* statusName(jint status) {
    switch (status) {
    case JVMDI_THREAD_STATUS_RUNNING: return "running";
    case JVMDI_THREAD_STATUS_SLEEPING: return "sleeping";
    case JVMDI_THREAD_STATUS_MONITOR: return "blocked";
    case JVMDI_THREAD_STATUS_WAIT: return "waiting";
    case JVMDI_THREAD_STATUS_ZOMBIE: return "zombie";
    default: return "unknown";
    }
}

// Walks from the top frame to its callers, adding class.method:line for each. The frames are
// counted separately first, so the text shows both the count and the walk and a reader can compare
// them.
std::string stackOf(jthread thread) {
    jint depth = 0;
    if (jvmdi->GetFrameCount(thread, &depth) != JVMDI_ERROR_NONE) return "no frames";
    std::string out = std::to_string(depth) + " frames:";
    jframeID frame = nullptr;
    jvmdiError error = jvmdi->GetCurrentFrame(thread, &frame);
    for (int walked = 0; error == JVMDI_ERROR_NONE; walked++) {
        jclass clazz = nullptr;
        jmethodID method = nullptr;
        jlocation location = 0;
        if (jvmdi->GetFrameLocation(frame, &clazz, &method, &location) != JVMDI_ERROR_NONE) return out + " (bad frame)";
        out += " " + className(clazz) + "." + methodName(clazz, method) + ":" + lineOf(clazz, method, location);
        // Replaces the frame by its caller. The error code decides whether the loop goes on, so
        // running out of frames is the normal way out.
        error = jvmdi->GetCallerFrame(frame, &frame);
        // Keeps the walk finite even if the chain of callers does not end.
        if (walked > depth) return out + " (more frames than counted)";
    }
    // Any code but the one for no more frames means that the walk broke off early, and it is shown
    // after the frames already gathered.
    return error == JVMDI_ERROR_NO_MORE_FRAMES ? out : out + " (error " + std::to_string(error) + ")";
}

struct Named {
    std::string name;
    jthread thread;
    bool operator<(const Named& other) const { return name < other.name; }
};

// The program's threads that the report is about, sorted by name: the helpers of the machine come and go.
std::vector<Named> programThreads(JNIEnv* env) {
    jint count = 0;
    // Frees just the array. The thread handles copied into the result are still used by snapshot
    // after this function returns.
    Owned<jthread> threads;
    std::vector<Named> found;
    if (jvmdi->GetAllThreads(&count, &threads.p) != JVMDI_ERROR_NONE) return found;
    for (jint i = 0; i < count; i++) {
        JVMDI_thread_info info;
        // Cleared first, so that a name that is not filled in reads as null and becomes an empty
        // string below.
        std::memset(&info, 0, sizeof info);
        if (jvmdi->GetThreadInfo(threads.p[i], &info) != JVMDI_ERROR_NONE) continue;
        std::string name = info.name ? info.name : "";
        jvmdi->Deallocate(reinterpret_cast<jbyte*>(info.name));
        // Compares the first seven characters, the length of "parked-". A shorter name simply does
        // not match.
        if (name == "main" || name.compare(0, 7, "parked-") == 0) found.push_back({name, threads.p[i]});
    }
    (void)env;
    std::sort(found.begin(), found.end());
    return found;
}

// Gives an empty string when the thread has no readable top frame, which can't equal "spin", so
// suspendSettled treats such a running thread as not settled.
std::string topMethod(jthread thread) {
    jframeID frame = nullptr;
    jclass clazz = nullptr;
    jmethodID method = nullptr;
    jlocation location = 0;
    if (jvmdi->GetCurrentFrame(thread, &frame) != JVMDI_ERROR_NONE
        || jvmdi->GetFrameLocation(frame, &clazz, &method, &location) != JVMDI_ERROR_NONE) {
        return "";
    }
    return methodName(clazz, method);
}

// A thread is parked once it waits, sleeps or is blocked, or spins in spin(). One that is still on its way to a wait, a sleep or a monitor is let go and asked again, for up to a minute.
void suspendSettled(std::vector<jthread>& threads, std::vector<jvmdiError>& results) {
    // Both ways out leave the threads suspended, so the caller must resume the same list
    // afterwards.
    for (int tries = 0;; tries++) {
        jvmdi->SuspendThreadList(static_cast<jint>(threads.size()), threads.data(), results.data());
        bool settled = true;
        for (jthread thread : threads) {
            jint status = 0, suspension = 0;
            jvmdi->GetThreadStatus(thread, &status, &suspension);
            // A spinning thread stays in the running state for good, so it is recognised by its
            // top method instead. The method is looked up just for threads that are running.
            settled = settled && (status != JVMDI_THREAD_STATUS_RUNNING || topMethod(thread) == "spin");
        }
        // 3000 pauses of 20 ms make the minute. On the last try the function returns even if a
        // thread has not settled, and the report shows it as it stands.
        if (settled || tries == 3000) return;
        // Has to come before the pause: a thread that stays suspended could not get any further
        // towards its wait.
        jvmdi->ResumeThreadList(static_cast<jint>(threads.size()), threads.data(), results.data());
        JVMDI_RawMonitor pause;
        jvmdi->CreateRawMonitor(const_cast<char*>("settling"), &pause);
        jvmdi->RawMonitorEnter(pause);
        // The monitor is local to this pass and nobody notifies it, so the wait is a plain 20 ms
        // timer. Waiting requires having entered the monitor first.
        jvmdi->RawMonitorWait(pause, 20);
        jvmdi->RawMonitorExit(pause);
        jvmdi->DestroyRawMonitor(pause);
    }
}

void snapshot(JNIEnv* env, jthread self) {
    std::vector<Named> threads = programThreads(env);
    std::vector<jthread> others;
    for (const Named& t : threads) {
        // The thread at the breakpoint runs this very code. Suspending it would stop the report
        // with the others still suspended.
        if (!env->IsSameObject(t.thread, self)) others.push_back(t.thread);
    }
    // One element more than needed, so that results[0] in the last line exists even when there are
    // no other threads.
    std::vector<jvmdiError> results(others.size() + 1);
    suspendSettled(others, results);
    // What main holds, to name the monitor that the others wait for.
    jobject ownedByMain = nullptr;
    for (const Named& t : threads) {
        JVMDI_owned_monitor_info owned = {0, nullptr};
        if (t.name != "main" || jvmdi->GetOwnedMonitorInfo(t.thread, &owned) != JVMDI_ERROR_NONE) continue;
        // Keeps just the first monitor listed for main. The contended monitors below are compared
        // with that one.
        if (owned.owned_monitor_count > 0) ownedByMain = owned.owned_monitors[0];
        jvmdi->Deallocate(reinterpret_cast<jbyte*>(owned.owned_monitors));
    }
    // Goes over all the chosen threads, including the one at the breakpoint, which was not
    // suspended here.
    for (const Named& t : threads) {
        jint status = 0, suspension = 0;
        jvmdi->GetThreadStatus(t.thread, &status, &suspension);
        // The suspension value is a set of flags, so both remarks can appear on one line.
        std::string line = t.name + " " + statusName(status) + (suspension & JVMDI_SUSPEND_STATUS_SUSPENDED ? ", suspended" : "")
            + (suspension & JVMDI_SUSPEND_STATUS_BREAK ? ", at a breakpoint" : "");
        say(line);
        say("  " + stackOf(t.thread));
        JVMDI_owned_monitor_info owned = {0, nullptr};
        if (jvmdi->GetOwnedMonitorInfo(t.thread, &owned) == JVMDI_ERROR_NONE) {
            if (owned.owned_monitor_count > 0) {
                say("  owns " + std::to_string(owned.owned_monitor_count) + " monitors");
            }
            jvmdi->Deallocate(reinterpret_cast<jbyte*>(owned.owned_monitors));
        }
        jobject contended = nullptr;
        // The call can succeed with a null monitor when the thread is not waiting for one, so both
        // are checked.
        if (jvmdi->GetCurrentContendedMonitor(t.thread, &contended) == JVMDI_ERROR_NONE && contended) {
            jclass type = env->GetObjectClass(contended);
            say("  waits for a " + className(type) + (ownedByMain && env->IsSameObject(contended, ownedByMain) ? " that main owns" : ""));
        }
    }
    // Undoes the suspension that suspendSettled left in place. Without it the other threads would
    // stay stopped after the report.
    jvmdiError resumed = jvmdi->ResumeThreadList(static_cast<jint>(others.size()), others.data(), results.data());
    say("resumed: " + std::to_string(resumed) + ", each " + std::to_string(results[0]));
}

void JNICALL onEvent(JNIEnv* env, JVMDI_Event* event) {
    switch (event->kind) {
    case JVMDI_EVENT_CLASS_PREPARE: {
        jclass clazz = event->u.class_event.clazz;
        // Class-prepare events arrive for other classes too, and they are dropped here.
        if (className(clazz) != targetClass) return;
        jint count = 0;
        Owned<jmethodID> methods;
        jvmdi->GetClassMethods(clazz, &count, &methods.p);
        for (jint i = 0; i < count; i++) {
            // Does not stop at the first match, so every overload with the target name gets a
            // breakpoint at its first instruction.
            if (methodName(clazz, methods.p[i]) == targetMethod) {
                say("breakpoint in " + targetClass + "." + targetMethod + ": " + std::to_string(jvmdi->SetBreakpoint(clazz, methods.p[i], 0)));
            }
        }
        break;
    }
    case JVMDI_EVENT_BREAKPOINT:
        // Taking the full snapshot just once keeps later stops from suspending the other threads
        // again.
        if (++hits == 1) {
            snapshot(env, event->u.breakpoint.thread);
        } else {
            say("second stop at " + methodName(event->u.breakpoint.clazz, event->u.breakpoint.method) + ": " + stackOf(event->u.breakpoint.thread));
        }
        break;
    case JVMDI_EVENT_VM_DEATH:
        say("stopped " + std::to_string(hits) + " times");
        break;
    }
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void*) {
    if (vm->GetEnv(reinterpret_cast<void**>(&jvmdi), JVMDI_VERSION_1) != JNI_OK) {
        std::fprintf(stderr, "Snapshot: no debugging interface; run with -Xdebug\n");
        return JNI_ERR;
    }
    if (options && *options) {
        std::string o = options;
        // The last dot separates the method, so packages are allowed: "a.b.C.m" gives class
        // "a.b.C" and method "m".
        size_t dot = o.rfind('.');
        if (dot == std::string::npos) { std::fprintf(stderr, "Snapshot: expected CLASS.METHOD, not %s\n", options); return JNI_ERR; }
        targetClass = o.substr(0, dot);
        targetMethod = o.substr(dot + 1);
    }
    // The hook is in place before the events are enabled, so the first one already finds it.
    jvmdi->SetEventHook(onEvent);
    jvmdi->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_CLASS_PREPARE, nullptr);
    jvmdi->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_BREAKPOINT, nullptr);
    jvmdi->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_VM_DEATH, nullptr);
    return JNI_OK;
}
