// What a reset does to the objects of a use. The application's classes are in the current directory, and Keeper, a
// system class whose statics outlive the resets, in ./boot. The argument names the scenario; what the uses report is
// printed.
#include <chrono>
#include <cstdio>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "ejvm.h"
#include "host_checks.h"
#include "jvmpi.h"

namespace {

// As the extensions' getHeapAreas describes each heap.
struct HeapArea {
    uint32_t kind;
    uint32_t detail;
    uint64_t freeBytes;
    uint64_t totalBytes;
};
constexpr uint32_t kTransientHeap = 1;
constexpr uint64_t kKeptPerUse = 1 << 20;

const EjvmFunctions& extensions() {
    const EjvmInterface** interface = nullptr;
    CHECK(vm->GetEnv(reinterpret_cast<void**>(&interface), EJVM_VERSION) == JNI_OK);
    return (*interface)->functions;
}

HeapArea transientHeap() {
    HeapArea areas[8];
    jint count = 0;
    CHECK(extensions().getHeapAreas(vm, &count, areas, sizeof(areas)) == JNI_OK);
    for (const HeapArea& area : std::span(areas, count)) {
        if (area.kind == kTransientHeap) return area;
    }
    return {};
}

uint64_t bytesInUse(const HeapArea& heap) { return heap.totalBytes - heap.freeBytes; }

// Each use keeps a megabyte in a static of its own class, which goes with the use, and makes the heap grow. The reset
// gives the heap back the size that it had at start-up.
void reset(uint64_t initialSize) {
    const uint64_t before = bytesInUse(transientHeap());
    const jint status = extensions().resetJavaVM(vm);
    const HeapArea after = transientHeap();
    const bool emptied = before >= kKeptPerUse && bytesInUse(after) < kKeptPerUse / 4;
    printf("reset %s%s\n", status != JNI_OK ? "failed" : emptied ? "done" : "done, transient heap not emptied",
           status == JNI_OK && after.totalBytes != initialSize ? ", not at its initial size" : "");
}

// Runs a static method of the class, and prints what it answers when it answers something.
void run(const char* className, const char* method) {
    jclass clazz = env->FindClass(className);
    CHECK(clazz != nullptr);
    if (!clazz) return;
    auto report = static_cast<jstring>(
        env->CallStaticObjectMethod(clazz, env->GetStaticMethodID(clazz, method, "()Ljava/lang/String;")));
    CHECK(!env->ExceptionCheck());
    if (report) {
        const char* text = env->GetStringUTFChars(report, nullptr);
        printf("%s: %s\n", method, text);
        env->ReleaseStringUTFChars(report, text);
        env->DeleteLocalRef(report);
    }
    env->DeleteLocalRef(clazz);
}

void runUse(const char* method) { run("Use", method); }

// The addresses of the objects in Use.dead, which the use no longer reaches once the static is cleared.
std::vector<uintptr_t> takeDeadObjects() {
    std::vector<uintptr_t> addresses;
    CHECK(env->PushLocalFrame(16) == 0);
    jclass use = env->FindClass("Use");
    CHECK(use != nullptr);
    if (!use) return addresses;
    jfieldID field = env->GetStaticFieldID(use, "dead", "[Ljava/lang/Object;");
    auto dead = static_cast<jobjectArray>(env->GetStaticObjectField(use, field));
    for (jsize index = 0; dead && index < env->GetArrayLength(dead); index++) {
        jobject element = env->GetObjectArrayElement(dead, index);
        addresses.push_back(*reinterpret_cast<uintptr_t*>(element));  // a reference is the address of its slot
        env->DeleteLocalRef(element);
    }
    env->SetStaticObjectField(use, field, nullptr);
    env->PopLocalFrame(nullptr);
    return addresses;
}

// A stack word that happens to hold the address of a dead object keeps it alive at the next collection, which then
// traces the object's fields.
[[gnu::noinline]] void runWithStaleWords(const std::vector<uintptr_t>& addresses, const char* method) {
    volatile uintptr_t words[32] = {};
    for (size_t index = 0; index < addresses.size() && index < std::size(words); index++) {
        words[index] = addresses[index];
    }
    runUse(method);
    for (volatile uintptr_t& word : words) word = 0;
}

// Middleware keeps so much that the main heap takes several slices from the transient heap, and then lets go of a
// little at the main heap's top, which the reset can give back.
void squeezeTransientHeap(uint64_t initialSize) {
    constexpr uint64_t kTaken = 4 * 65536;
    jclass wrappers = env->FindClass("Wrappers");
    CHECK(wrappers != nullptr);
    if (!wrappers) return;
    jmethodID hoard = env->GetStaticMethodID(wrappers, "hoard", "()V");
    for (int calls = 0; calls < 1000 && transientHeap().totalBytes + kTaken > initialSize; calls++) {
        env->CallStaticVoidMethod(wrappers, hoard);
        CHECK(!env->ExceptionCheck());
        if (env->ExceptionCheck()) return env->ExceptionClear();
    }
    CHECK(transientHeap().totalBytes + kTaken <= initialSize);
    env->CallStaticVoidMethod(wrappers, env->GetStaticMethodID(wrappers, "drop", "(I)V"), 2);
    env->DeleteLocalRef(wrappers);
}

// The resident memory of the process, where the system tells it; 0 elsewhere.
uint64_t residentBytes() {
    unsigned long long resident = 0;
#ifdef __linux__
    unsigned long long pages = 0;
    if (FILE* statm = fopen("/proc/self/statm", "r")) {
        if (fscanf(statm, "%llu %llu", &pages, &resident) != 2) resident = 0;
        fclose(statm);
    }
#endif
    return resident * 4096;
}

// Whether the resident memory falls to 16 MB below what it was before the reset, within ten seconds.
bool givenBack(uint64_t before) {
    for (int waits = 0; waits < 1000; waits++) {
        if (residentBytes() + (16 << 20) <= before) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

jint resetFromJava(JNIEnv*, jclass) { return extensions().resetJavaVM(vm); }

// Keeper.reset() asks for a reset from Java code.
void letKeeperReset() {
    jclass keeper = env->FindClass("Keeper");
    JNINativeMethod native = {const_cast<char*>("reset"), const_cast<char*>("()I"),
                              reinterpret_cast<void*>(resetFromJava)};
    CHECK(keeper && env->RegisterNatives(keeper, &native, 1) == 0);
    env->DeleteLocalRef(keeper);
}

}  // namespace

int main(int count, char** arguments) {
    if (count != 2) return 2;
    const std::string_view scenario = arguments[1];
    // In the scenarios "compacted", "collecting-finalizers", "dead-wrappers", "no-room-to-restore",
    // "promoted-then-failed" and "regrown", every collection first checks the structures, reporting any fault on
    // standard error; in the first two, every collection compacts.
    constexpr const char* kChecked = "-Dkyx.dg.trc.print=tpid(4003)";
    const jint created =
        scenario == "compacted" || scenario == "collecting-finalizers"
            ? createMachine({"-Xresettable", "-Djava.class.path=.", "-Xbootclasspath/a:boot", "-Xmx64m", "-Xcompactgc",
                             kChecked})
        : scenario == "dead-wrappers" || scenario == "promoted-then-failed" || scenario == "regrown"
            ? createMachine({"-Xresettable", "-Djava.class.path=.", "-Xbootclasspath/a:boot", "-Xmx64m", kChecked})
        : scenario == "no-room-to-restore"
            ? createMachine({"-Xresettable", "-Djava.class.path=.", "-Xbootclasspath/a:boot", "-Xmx12m", kChecked})
            : createMachine({"-Xresettable", "-Djava.class.path=.", "-Xbootclasspath/a:boot", "-Xmx64m"});
    if (created != JNI_OK) return 1;
    const uint64_t initialSize = transientHeap().totalBytes;
    if (scenario == "promotion") {
        runUse("keep");
        reset(initialSize);
        runUse("check");
        reset(initialSize);
        runUse("check");
    } else if (scenario == "application-object") {
        runUse("leaveApplicationObject");
        reset(initialSize);
        reset(initialSize);
    } else if (scenario == "interpreted-local") {
        letKeeperReset();
        runUse("park");
        run("Keeper", "holdAcrossReset");
        reset(initialSize);
    } else if (scenario == "promoted-then-failed") {
        runUse("keepBesideApplicationObject");
        reset(initialSize);
        run("Keeper", "churn");
    } else if (scenario == "profiler-id") {
        // A new object of the use lies in its thread's transient cache, without its allocation bit as yet.
        JVMPI_Interface* profiler = nullptr;
        CHECK(vm->GetEnv(reinterpret_cast<void**>(&profiler), JVMPI_VERSION_1) == JNI_OK);
        jclass thing = env->FindClass("Use$Thing");
        jobject fresh = env->AllocObject(thing);
        jobject again = profiler->jobjectID2jobject(profiler->jobject2jobjectID(fresh));
        printf("the ID of a new object %s\n", again && env->IsSameObject(again, fresh) ? "names it" : "names nothing");
    } else if (scenario == "compacted") {
        runUse("compactAndPark");
        reset(initialSize);
        runUse("readParked");
    } else if (scenario == "no-room-to-restore") {
        squeezeTransientHeap(initialSize);
        runUse("wrapSome");
        const jint status = extensions().resetJavaVM(vm);
        const HeapArea after = transientHeap();
        printf("reset %s, transient heap %s\n", status == JNI_OK ? "done" : "failed",
               after.totalBytes < initialSize && bytesInUse(after) < kKeptPerUse / 4 ? "laid out smaller" : "not laid out");
        run("Keeper", "churn");
    } else if (scenario == "collecting-finalizers") {
        runUse("leaveCollectingFinalizers");
        reset(initialSize);
        run("Keeper", "intactLists");
        runUse("fillAndCollect");
    } else if (scenario == "regrown") {
        for (int use = 0; use < 3; use++) {
            runUse("grow");
            const uint64_t before = residentBytes();
            reset(initialSize);
            if (use == 2 && before != 0) printf("memory %s\n", givenBack(before) ? "given back" : "kept");
        }
    } else if (scenario == "dead-wrappers") {
        for (int use = 0; use < 3; use++) {
            runUse("wrapAndDrop");
            const std::vector<uintptr_t> dead = takeDeadObjects();
            reset(initialSize);
            runWithStaleWords(dead, "fillAndCollect");
        }
    }
    fflush(stdout);
    return failedChecks;
}
