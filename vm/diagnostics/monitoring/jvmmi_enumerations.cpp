// The monitoring interface's enumerations: of its own kinds and events, of the machine's components, and of live
// monitors, objects, threads and system locks. Each hands out at most `count` items; texts that an item points at live
// in the enumerator's frame, except class names and the registry's monitor names.

#include <cstring>

#include "jvmmi.h"

#include "classes/class_model.h"
#include "core/core.h"
#include "instance.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "locks/locks.h"
#include "platform/host.h"
#include "storage/object.h"
#include "storage/storage.h"
#include "text/text.h"
#include "threads/exec_env.h"
#include "trace/profiling.h"

namespace {

constexpr const char* kKindNames[] = {"Definitions", "Events", "Components", "Monitors", "Objects", "Threads",
                                      "SystemLocks"};

constexpr char kThreadFields[] = "void *id; void *parent_id; void *child_id; char *name";
constexpr char kClassFields[] = "char *name; char *source; int interfaces; int methods; int fields";
constexpr char kHeapFields[] =
    "int heap_type; size_t old_heap_size; size_t new_heap_size; size_t free_heap_size; int gc_counter; int af_counter";

constexpr struct {
    const char* name;
    const char* type;
    const char* fields;
} kEvents[] = {
    {"Thread start", "thread_info", kThreadFields},
    {"Thread stop", "thread_info", kThreadFields},
    {"Class load", "class_info", kClassFields},
    {"Class unload", "class_info", kClassFields},
    {"Thread created", "thread_info", kThreadFields},
    {"Thread creation requested", "thread_info", kThreadFields},
    {"JVM init done", "no_additional_info", "int unused"},
    {"JVM shutdown", "no_additional_info", "int unused"},
    {"GC mark start", "mark_info", "size_t free_space; size_t expected_space; size_t kickoff_threshold"},
    {"GC start", "heap_info", kHeapFields},
    {"GC finish", "heap_info",
     "int heap_type; size_t old_heap_size; size_t new_heap_size; size_t free_heap_size; float percentage_time_in_gc; "
     "float percentage_time_over_ten_gc; uintptr_t largest_free_chunk; int gc_counter; int af_counter"},
    {"Heap size", "heap_info", kHeapFields},
    {"Heap full", "heap_info", kHeapFields},
    {"Heap low", "heap_info", kHeapFields},
    {"Area alloc", "alloc_info", "size_t alloc_bytes"},
    {"Out of memory", "memory_exception_info",
     "char *detail_message; long allocated_memory; int GC_cycles_done; size_t max_heap_size; size_t free_list_bytes"},
    {"Mark Stack Overflow", "mark_stack_overflow_info", "int overflow_counter"},
    {"GC Compact", "compact_info", "int compact_action; int compact_reason; int compact_counter"},
    {"Object Enumerate", "object_enumeration_info",
     "int object_enumeration_type; int num_reg_heap_objects; int num_tran_heap_objects; int num_sys_heap_objects; "
     "int num_acs_heap_objects; int num_tl_heap_objects"},
    {"Object References", "reference_info", "int more_follow; char *refs"},
    {"Heapdump", "heapdump_info", "char *reason"},
    {"JVM reset", "reset_info", "int num_resets; int result;"},
};

struct Context {
    void* userData;
    JNIEnv* env;
    int limit;
    int reported;
    JvmmiCallback callback;

    bool full() const { return reported >= limit; }
    void report(JvmmiEnumItem& item, int ident) {
        reported++;
        callback(env, &item, userData, ident);
    }
};

ExecEnv* threadOf(JNIEnv* env) { return reinterpret_cast<ExecEnv*>(env); }

JvmmiEnumItem itemOf(int kind) {
    JvmmiEnumItem item{};
    item.kind = kind;
    return item;
}

int jvmmiEnumerateDefinitions(Context& context) {
    for (int n = 0; n < static_cast<int>(std::size(kKindNames)) && !context.full(); n++) {
        char name[32];
        std::strcpy(name, kKindNames[n]);
        JvmmiEnumItem item = itemOf(JVMMI_ENUMERATE_DEFINITIONS);
        item.u.definition = {JVMMI_ENUMERATE_DEFINITIONS + n, name};
        context.report(item, jvmmiThreadIdent(threadOf(context.env)));
    }
    return 0;
}

int jvmmiEnumerateEvents(Context& context) {
    for (int n = 0; n < static_cast<int>(std::size(kEvents)) && !context.full(); n++) {
        char name[64];
        char type[64];
        char fields[256];
        std::strcpy(name, kEvents[n].name);
        std::strcpy(type, kEvents[n].type);
        std::strcpy(fields, kEvents[n].fields);
        JvmmiEnumItem item = itemOf(JVMMI_ENUMERATE_EVENTS);
        item.u.event = {n, type, fields, name};
        context.report(item, jvmmiThreadIdent(threadOf(context.env)));
    }
    return 0;
}

int jvmmiEnumerateComponents(Context& context) {
    const struct {
        char code[3];
        void* facade;
    } components[] = {{"lk", &jvm.lk}, {"dg", &jvm.dg}, {"st", &jvm.st}, {"dc", &jvm.dc},
                      {"xm", &jvm.xm}, {"xe", &jvm.xe}, {"cl", &jvm.cl}, {"ci", &jvm.ci}};
    for (const auto& component : components) {
        if (context.full()) break;
        JvmmiEnumItem item = itemOf(JVMMI_ENUMERATE_COMPONENTS);
        std::memcpy(item.u.component.code, component.code, sizeof component.code);
        item.u.component.facade = component.facade;
        context.report(item, jvmmiThreadIdent(threadOf(context.env)));
    }
    return 0;
}

void jvmmiMonitorVisitor(ExecEnv*, Object* object, void* argument) {
    auto& context = *static_cast<Context*>(argument);
    if (!object || context.full()) return;
    ObjectLockInfo lock{};
    jvm.lk.lkGetObjectLockInfo(nullptr, object, &lock);
    if (!lock.inflated && lock.owner == 0) return;
    char text[100];
    JvmmiEnumItem item = itemOf(JVMMI_ENUMERATE_MONITORS);
    item.u.monitor = {object, static_cast<int32_t>(lock.owner) >> 16, lock.inflated ? 1 : 0,
                      const_cast<char*>(obj2cstr(object, text, sizeof text))};
    context.report(item, 0);
}

const char* primitiveArrayName(ArrayType type) {
    switch (type) {
        case ArrayType::Boolean: return "boolean[]";
        case ArrayType::Char: return "char[]";
        case ArrayType::Float: return "float[]";
        case ArrayType::Double: return "double[]";
        case ArrayType::Byte: return "byte[]";
        case ArrayType::Short: return "short[]";
        case ArrayType::Int: return "int[]";
        case ArrayType::Long: return "long[]";
        default: return nullptr;
    }
}

const char* baseNameOf(char code) {
    switch (code) {
        case 'B': return "byte";
        case 'C': return "char";
        case 'D': return "double";
        case 'F': return "float";
        case 'I': return "int";
        case 'J': return "long";
        case 'S': return "short";
        case 'Z': return "boolean";
        default: return nullptr;
    }
}

// An array of references is named after its element class: [I gives int[][], java/lang/String gives
// java/lang/String[].
void objectArrayName(Object* array, const char* element, char (&name)[256]) {
    constexpr size_t kLongestBase = 215;
    constexpr size_t kMostDimensions = 20;
    size_t dimensions = 0;
    while (element[dimensions] == '[') dimensions++;
    char base[256] = "";
    if (dimensions == 0) {
        std::strncat(base, element, kLongestBase);
    } else if (element[dimensions] == 'L') {
        const char* start = element + dimensions + 1;
        const char* end = std::strchr(start, ';');
        const size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
        std::strncat(base, start, length < kLongestBase ? length : kLongestBase);
    } else if (const char* primitive = baseNameOf(element[dimensions])) {
        std::strcpy(base, primitive);
    } else {
        jio_fprintf(stderr, "JVMCI072: JVMMI object enumeration - unrecognized array object at 0x%p.\n", array);
        std::strcpy(base, "????");
    }
    std::strcpy(name, base);
    for (size_t i = 0; i <= dimensions && i < kMostDimensions; i++) std::strcat(name, "[]");
}

// The references of an object reach agents as text, in pieces: a header that ends with a tab, then the references,
// posted whenever they would overflow their buffer and at the newline that ends the record.
struct ReferenceText {
    char header[1024];
    char references[1024];
    bool inReferences;

    void clear() {
        header[0] = references[0] = '\0';
        inReferences = false;
    }
};
ReferenceText referenceText;

void postReferences(ExecEnv* ee, int moreFollow) {
    if (jvmmiWants(JvmmiEventKind::ObjectReferences)) {
        jvmmiPostObjectReferences(ee, moreFollow, referenceText.references, referenceText.header);
    }
}

void jvmmiHeapdumpPrint(ExecEnv* ee, const char* format, ...) {
    char text[255];
    va_list arguments;
    va_start(arguments, format);
    jio_vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ReferenceText& buffers = referenceText;
    if (!buffers.inReferences) {
        if (text[0] == '\n') {
            postReferences(ee, 0);
            buffers.clear();
            return;
        }
        std::strncat(buffers.header, text, sizeof buffers.header - 1 - std::strlen(buffers.header));
        const size_t length = std::strlen(text);
        if (length > 0 && text[length - 1] == '\t') buffers.inReferences = true;
        return;
    }
    if (std::strlen(buffers.references) + std::strlen(text) > sizeof buffers.references - 1) {
        postReferences(ee, 1);
        buffers.references[0] = '\0';
    }
    if (text[0] == '\n') {
        postReferences(ee, 0);
        buffers.clear();
    }
    std::strncat(buffers.references, text, sizeof buffers.references - 1 - std::strlen(buffers.references));
}

void jvmmiObjectVisitor(ExecEnv* ee, Object* object, void* argument) {
    auto& context = *static_cast<Context*>(argument);
    referenceText.clear();
    if (context.full() || !object) return;
    constexpr int32_t kNoKind = -1;  // left so by an object that storage does not know
    int32_t kind = kNoKind;
    uint32_t size = 0;
    ClassBlock* clazz = jvm.st.stObjectInfo(ee, object, &kind, &size);
    char name[256];
    const char* className = nullptr;
    if (!clazz && kind == kNoKind) {
        jio_fprintf(stderr, "JVMCI070: JVMMI object enumeration - invalid class found at 0x%p.\n", object);
    } else if (!clazz && kind != 2 && !object->isArray()) {
        jio_fprintf(stderr, "JVMCI071: JVMMI object enumeration - object at 0x%p has null class block.\n", object);
    } else if (!object->isArray()) {
        className = clazz->name;
    } else if (object->arrayType() == ArrayType::Reference) {
        if (clazz) {
            objectArrayName(object, clazz->name, name);
        } else {
            std::strcpy(name, "UNKNOWN_OBJECT[]");
        }
        className = name;
    } else if (const char* primitive = primitiveArrayName(object->arrayType())) {
        className = primitive;
    } else {
        jio_fprintf(stderr, "JVMCI073: JVMMI object enumeration - unrecognized primitive array at 0x%p.\n", object);
        className = "????[]";
    }
    if (className) {
        ObjectLockInfo lock{};
        jvm.lk.lkGetObjectLockInfo(nullptr, object, &lock);
        JvmmiEnumItem item = itemOf(JVMMI_ENUMERATE_OBJECTS);
        item.u.object = {object, static_cast<int>(size), const_cast<char*>(className)};
        context.report(item, static_cast<int>(lock.owner));
    }
    if (jvmmiWants(JvmmiEventKind::ObjectReferences)) {
        struct {
            void (*print)(ExecEnv*, const char*, ...);
            uint32_t words[15];  // the rest of the dump's context, which the record counts into
        } arguments{jvmmiHeapdumpPrint, {}};
        jvm.st.stDumpObjectRecord(ee, object, &arguments);
    }
}

int enumerateHeap(Context& context, HeapVisitor visitor) {
    jvm.st.stWalkHeap(threadOf(context.env), visitor, &context, WalkMode::Plain);
    return 0;
}

int jvmmiEnumerateMonitors(Context& context) { return enumerateHeap(context, jvmmiMonitorVisitor); }
int jvmmiEnumerateObjects(Context& context) { return enumerateHeap(context, jvmmiObjectVisitor); }

struct ThreadWalk {
    Context* context;
    int counted;
};

// Every thread counts, so that a limit cuts the walk at the same thread whichever were reported.
int jvmmiThreadVisitor(sys_thread_t* thread, void* argument) {
    auto& walk = *static_cast<ThreadWalk*>(argument);
    if (walk.counted++ >= walk.context->limit) return kSysOk;
    ExecEnv* target = ExecEnv::of(thread);
    char name[kJvmmiThreadNameSize];
    JvmmiEnumItem item = itemOf(JVMMI_ENUMERATE_THREADS);
    item.u.thread = {jvmmiThreadId(target), target->creator, nullptr, jvmmiThreadName(target, name)};
    walk.context->report(item, jvmmiThreadIdent(target));
    return kSysOk;
}

int jvmmiEnumerateThreads(Context& context) {
    ExecEnv* ee = threadOf(context.env);
    ThreadWalk walk{&context, 0};
    lkEnterSystemMonitor(ee, systemMonitors.threadQueue);
    sysThreadEnumerateOver(jvmmiThreadVisitor, &walk);
    lkExitSystemMonitor(ee, systemMonitors.threadQueue);
    return 0;
}

void jvmmiSystemLockVisitor(sys_mon_t* monitor, const char* name, void* argument) {
    auto& context = *static_cast<Context*>(argument);
    if (!monitor || context.full()) return;
    SysMonitorInfo info{};
    sysMonitorGetInfo(monitor, &info);
    JvmmiEnumItem item = itemOf(JVMMI_ENUMERATE_SYSTEM_LOCKS);
    item.u.system_lock = {monitor, info.owner, 1, const_cast<char*>(name)};
    context.report(item, 0);
}

int jvmmiEnumerateSystemLocks(Context& context) {
    jvm.lk.lkForEachRegisteredMonitor(threadOf(context.env), jvmmiSystemLockVisitor, &context);
    return 0;
}

}  // namespace

// Monitors and Objects stop the other threads for the walk. Event 19, which Objects posts from inside it, needs the
// interface's lock, which a stopped thread may hold; the lock is therefore taken before the walk and held across it.
int JNICALL jvmmiEnumerateOver(JNIEnv* env, int kind, int count, JvmmiCallback callback, void* userData) {
    TRACE_FUNCTION(jvmmiEnumerateOver, kind, count);
    if (!callback || threadOf(env) != eeGetCurrentExecEnv()) return traced(-1);
    Context context{userData, env, count, 0, callback};
    switch (kind) {
        case JVMMI_ENUMERATE_DEFINITIONS: return traced(jvmmiEnumerateDefinitions(context));
        case JVMMI_ENUMERATE_EVENTS: return traced(jvmmiEnumerateEvents(context));
        default: break;
    }
    if (!jniIsVMCreated()) return traced(-1);
    switch (kind) {
        case JVMMI_ENUMERATE_COMPONENTS: return traced(jvmmiEnumerateComponents(context));
        case JVMMI_ENUMERATE_MONITORS: return traced(jvmmiEnumerateMonitors(context));
        case JVMMI_ENUMERATE_OBJECTS: {
            JvmmiLockScope lock(threadOf(env));
            return traced(jvmmiEnumerateObjects(context));
        }
        case JVMMI_ENUMERATE_THREADS: return traced(jvmmiEnumerateThreads(context));
        case JVMMI_ENUMERATE_SYSTEM_LOCKS: return traced(jvmmiEnumerateSystemLocks(context));
        default: return traced(-1);
    }
}
