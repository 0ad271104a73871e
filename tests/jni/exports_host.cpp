// The exports that the class library does not call. The class Fixture is in the current directory.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <unistd.h>
#endif

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host_checks.h"
#include "jvm.h"

namespace {

constexpr char kNullPointer[] = "java/lang/NullPointerException";
constexpr char kNegativeSize[] = "java/lang/NegativeArraySizeException";
constexpr char kIndexOutOfBounds[] = "java/lang/ArrayIndexOutOfBoundsException";
constexpr char kIllegalAccess[] = "java/lang/IllegalAccessException";

jclass find(const char* name) { return env->FindClass(name); }

// Asks for exactly this class, so an instance of a subclass does not pass. Null gives false, which
// lets a failed allocation go straight in.
bool isOfClass(jobject object, const char* name) {
    return object && env->IsSameObject(env->GetObjectClass(object), find(name));
}

void useFiles() {
    char path[] = "data";
    // JVM_O_EXCL needs "data" to be absent when the program starts, and nothing here removes the
    // file afterwards.
    jint fd = JVM_Open(JVM_NativePath(path), JVM_O_RDWR | JVM_O_CREAT | JVM_O_EXCL, 0600);
    CHECK(JVM_Write(fd, "abcdef", 6) == 6 && JVM_Sync(fd) == 0 && JVM_Close(fd) == 0);
    // An existing file has a result of its own, apart from the -1 that the missing directory gives
    // on the next line.
    CHECK(JVM_Open(path, JVM_O_RDWR | JVM_O_CREAT | JVM_O_EXCL, 0600) == JVM_EEXIST);
    CHECK(JVM_Open("absent/data", JVM_O_RDONLY, 0) == -1);

    const jchar widePath[] = {'d', 'a', 't', 'a', 0};
    // Four characters on is the terminator, so this opens the empty path.
    CHECK(JVM_UcsOpen(widePath + 4, JVM_O_RDONLY, 0) == -1);
    fd = JVM_UcsOpen(widePath, JVM_O_RDWR, 0);
    char text[8] = {};
    jlong available;
    // A negative length has to be refused before anything is stored in the buffer.
    CHECK(JVM_Read(fd, text, -1) == -1 && text[0] == 0);
    // The file holds "abcdef". Cut to five bytes and read from offset 2, it has "cde" left: three
    // bytes available, and a read of eight returns three. The zeros that text began with end the
    // string for strcmp.
    CHECK(JVM_Lseek(fd, 2, SEEK_SET) == 2 && JVM_SetLength(fd, 5) == 0);
    CHECK(JVM_Available(fd, &available) && available == 3);
    CHECK(JVM_Read(fd, text, sizeof(text)) == 3 && strcmp(text, "cde") == 0);
    JVM_Close(fd);

    // A descriptor of -1 fails quietly. The check for a pending exception has to stand before the
    // last call, which does raise one.
    CHECK(JVM_Sync(-1) == -1 && JVM_Lseek(-1, 0, SEEK_SET) == -1 && !JVM_Available(-1, &available));
    CHECK(!env->ExceptionCheck());
    // The descriptor was closed above, and this function opens nothing in between that could take
    // over its number.
    CHECK(JVM_Sync(fd) < 0 && raised("java/io/SyncFailedException"));
}

sockaddr* asAddress(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

// The port is left at zero, so the system picks a free one. getsockname then writes it into the
// caller's address, which is what the callers connect or send to.
jint boundSocket(jint type, sockaddr_in& address) {
    jint fd = JVM_Socket(AF_INET, type, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    CHECK(bind(fd, asAddress(address), length) == 0 && getsockname(fd, asAddress(address), &length) == 0);
    return fd;
}

// The platform's prefix and suffix are added to the 5000 characters: "lib.so" makes 5006, ".dll"
// makes 5004. A shorter result would mean that the name was cut off on the way.
void mapLongLibraryName() {
    jstring file = JVM_BuildLibName(env, env->NewStringUTF(std::string(5000, 'x').c_str()));
#ifdef _WIN32
    CHECK(env->GetStringLength(file) == 5000 + strlen(".dll"));
#else
    CHECK(env->GetStringLength(file) == 5000 + strlen("lib.so"));
#endif
}

void useSockets() {
    CHECK(JVM_InitializeSocketLibrary() == 0);
    sockaddr_in address, peer;
    jint peerLength = sizeof(peer), available;
    char text[8] = {};

    jint listener = boundSocket(SOCK_STREAM, address);
    jint client = JVM_Socket(AF_INET, SOCK_STREAM, 0);
    // One thread can play both sides, because the system completes the connection in the
    // listener's queue before anyone accepts it.
    CHECK(JVM_Listen(listener, 1) == 0 && JVM_Connect(client, asAddress(address), sizeof(address)) == 0);
    jint server = JVM_Accept(listener, asAddress(peer), &peerLength);
    // Nothing has been sent yet, so waiting one millisecond runs out and gives 0. After the send,
    // the longer wait returns a positive number as soon as the data is there, and the count of
    // available bytes relies on that wait.
    CHECK(JVM_Timeout(server, 1) == 0);
    CHECK(JVM_Send(client, "ping", 4, 0) == 4 && JVM_Timeout(server, 10000) > 0);
    CHECK(JVM_SocketAvailable(server, &available) && available == 4);
    CHECK(JVM_Recv(server, text, sizeof(text), 0) == 4 && strcmp(text, "ping") == 0);
    // With the client closed and its four bytes already read, the server sees the end of the
    // stream, which is a result of 0 and not an error.
    CHECK(JVM_SocketClose(client) == 0 && JVM_Recv(server, text, sizeof(text), 0) == 0);

    jint datagrams = boundSocket(SOCK_DGRAM, address);
    // The socket sends to its own bound address, so the sender's port that comes back must equal
    // its own. The four bytes overwrite "ping", and the zeros behind them still end the string.
    CHECK(JVM_SendTo(datagrams, "pong", 4, 0, asAddress(address), sizeof(address)) == 4);
    CHECK(JVM_RecvFrom(datagrams, text, sizeof(text), 0, asAddress(peer), &peerLength) == 4);
    CHECK(strcmp(text, "pong") == 0 && peer.sin_port == address.sin_port);
}

void allocateForObjectStreams() {
    jclass base = find("Fixture$Base"), derived = find("Fixture$Derived");
    // The object is to be of the third argument's class, while the fourth is a different class.
    // The two are told apart by the class of the result and by the field that is read through the
    // base class.
    jobject object = JVM_AllocateNewObject(env, nullptr, derived, base);
    CHECK(isOfClass(object, "Fixture$Derived"));
    CHECK(env->GetIntField(object, env->GetFieldID(base, "steps", "I")) == 1);
    CHECK(!JVM_AllocateNewObject(env, nullptr, base, base) && raised("java/lang/InstantiationException"));
    CHECK(!JVM_AllocateNewObject(env, nullptr, derived, derived) && raised(kIllegalAccess));
    CHECK(!JVM_AllocateNewObject(env, nullptr, derived, find("java/lang/Thread")) && raised(kIllegalAccess));
    // Long has no constructor without arguments, which gives another error than the classes
    // refused above.
    CHECK(!JVM_AllocateNewObject(env, nullptr, derived, find("java/lang/Long"))
          && raised("java/lang/NoSuchMethodError"));

    // The class handed over is that of the array itself and not of its elements: "[J" with length
    // 3 gives a "[J".
    for (const char* name : {"[J", "[Ljava/lang/String;", "[[Z"}) {
        CHECK(isOfClass(JVM_AllocateNewArray(env, nullptr, find(name), 3), name));
    }
    CHECK(!JVM_AllocateNewArray(env, nullptr, find("[I"), -1) && raised(kNegativeSize));
    // 1 << 24 longs of eight bytes are 128 MB, far beyond the 16 MB heap that main asks for. With
    // a larger heap this allocation could succeed.
    CHECK(!JVM_AllocateNewArray(env, nullptr, find("[J"), 1 << 24) && raised("java/lang/OutOfMemoryError"));
    CHECK(!JVM_AllocateNewArray(env, nullptr, base, 1) && raised("java/io/InvalidClassException"));
}

void placeArrays() {
    const jint digits[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    jintArray all = env->NewIntArray(10);
    env->SetIntArrayRegion(all, 0, 10, digits);
    // The numbers are the new length, the first index and the count. Four elements from index 2
    // are 2, 3, 4 and 5, and the fifth place stays zero.
    auto part = static_cast<jintArray>(KyxJVM_ResizeArray(env, nullptr, 5, all, 2, 4));
    jint copied[5];
    env->GetIntArrayRegion(part, 0, 5, copied);
    CHECK(memcmp(copied, digits + 2, 4 * sizeof(jint)) == 0 && copied[4] == 0);
    // Five elements do not fit into the new length of 4, though the source has them.
    CHECK(!KyxJVM_ResizeArray(env, nullptr, 4, all, 2, 5) && raised(kIndexOutOfBounds));
    // INT32_MAX + 2 does not fit in 32 bits, so a bounds test that adds start and count in a jint
    // would go wrong here.
    CHECK(!KyxJVM_ResizeArray(env, nullptr, 4, all, INT32_MAX, 2) && raised(kIndexOutOfBounds));
    // A negative length is an index error here, whereas KyxJVM_NewArray below reports a negative
    // size.
    CHECK(!KyxJVM_ResizeArray(env, nullptr, -1, all, 0, 0) && raised(kIndexOutOfBounds));

    jobject strings = KyxJVM_NewArray(env, nullptr, find("java/lang/String"), 2, all);
    CHECK(isOfClass(KyxJVM_ResizeArray(env, nullptr, 9, strings, 0, 2), "[Ljava/lang/String;"));
    CHECK(isOfClass(KyxJVM_NewArray(env, nullptr, JVM_FindPrimitiveClass(env, "char"), 2, all), "[C"));
    // With both a negative size and a null last argument the size is what gets reported, so it has
    // to be looked at first. The next line has a valid size and so reaches the null.
    CHECK(!KyxJVM_NewArray(env, nullptr, find("[I"), -1, nullptr) && raised(kNegativeSize));
    CHECK(!KyxJVM_NewArray(env, nullptr, find("[I"), 1, nullptr) && raised(kNullPointer));
    CHECK(env->IsSameObject(KyxJVM_GetSystemHeapArray(env, nullptr, all), all));
}

void askAboutClasses() {
    jclass fixture = find("Fixture");
    jobject loader = JVM_GetClassLoader(env, fixture);
    KyxJVM_RegisterClassLoader(env, loader, loader);  // outside the reusable mode it only records the call
    KyxJVM_RegisterClassLoader(env, nullptr, nullptr);
    CHECK(!env->ExceptionCheck());
    CHECK(env->IsSameObject(JVM_FindClassFromClassLoader(env, "Fixture", true, loader, false), fixture));
    // A null loader stands for the bootstrap loader, which does not find Fixture. The last
    // argument asks for an error in place of a ClassNotFoundException.
    CHECK(!JVM_FindClassFromClassLoader(env, "Fixture", true, nullptr, true)
          && raised("java/lang/NoClassDefFoundError"));
    CHECK(env->IsSameObject(JVM_LoadClass0(env, nullptr, fixture, env->NewStringUTF("Fixture")), fixture));
    // Public 0x1, final 0x10 and abstract 0x400 add up to 0x411, the modifiers Java gives its
    // primitive classes.
    CHECK(JVM_GetClassAccessFlags(env, JVM_FindPrimitiveClass(env, "int")) == 0x411);
    // A missing field is just null. The next line makes sure that no exception comes with it.
    CHECK(!JVM_GetClassField(env, fixture, env->NewStringUTF("absent"), JVM_MEMBER_DECLARED, false));
    CHECK(!env->ExceptionCheck());
    CHECK(!KyxJVM_NewInstance2(env, find("Fixture$Derived"), find("java/lang/String")) && raised(kIllegalAccess));

    // Only slashes change on the way: a name keeps the high byte of its characters.
    jclass accented = find("p/\xc4\x80");
    // C4 80 is U+0100, whose low byte is zero. A conversion that kept only low bytes would lose
    // the character and not find the class.
    CHECK(accented && env->IsSameObject(JVM_FindLoadedClass(env, loader, env->NewStringUTF("p/\xc4\x80")), accented));

    // A name given with slashes is defined with dots, and keeps its high bytes too; a null name is taken from the file.
    std::ifstream file(std::filesystem::path(u8"p/\u0100.class"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (jstring name : {env->NewStringUTF("p/\xc4\x80"), jstring()}) {
        jclass loaderClass = find("Fixture$Loader");
        // Each round needs a fresh loader, since a loader can define a name only once. It is also
        // why the new class must differ from the one found above, although both come from the same
        // file.
        jobject own = env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "()V"));
        auto data = reinterpret_cast<const jbyte*>(bytes.data());
        jclass defined = KyxJVM_DefineClass(env, name, own, data, bytes.size(), nullptr, nullptr, nullptr, 0);
        CHECK(defined && !env->IsSameObject(defined, accented)
              && env->IsSameObject(JVM_GetClassLoader(env, defined), own));
        // The failed check is already recorded, and the calls below need a class.
        if (!defined) break;
        const char* definedName = env->GetStringUTFChars(JVM_GetClassName(env, defined), nullptr);
        CHECK(strcmp(definedName, "p.\xc4\x80") == 0);
    }

    jobjectArray signers = env->NewObjectArray(1, find("java/lang/Object"), fixture);
    KyxJVM_SetMirroredProtectionDomains(env, nullptr, fixture, nullptr, signers);
    // The caller gets a new array with the same elements, so changing it leaves the class's own
    // signers alone.
    jobjectArray copy = JVM_GetClassSigners(env, fixture);
    CHECK(!env->IsSameObject(copy, signers) && env->IsSameObject(env->GetObjectArrayElement(copy, 0), fixture));
    // Null was passed as the domain above, and null is what comes back.
    CHECK(!JVM_GetProtectionDomain(env, fixture));
    CHECK(!JVM_GetClassName(env, nullptr) && raised(kNullPointer));
}

// The arrays carry their element class, which is what their own class is found by.
void listAssertionDirectives() {
    jobject directives = JVM_AssertionStatusDirectives(env, nullptr);
    jclass holder = env->GetObjectClass(directives);
    auto field = [&](const char* name, const char* signature) {
        return env->GetObjectField(directives, env->GetFieldID(holder, name, signature));
    };
    auto first = [&](const char* name) {
        auto names = static_cast<jobjectArray>(field(name, "[Ljava/lang/String;"));
        CHECK(isOfClass(names, "[Ljava/lang/String;") && env->GetArrayLength(names) == 1);
        const char* text = env->GetStringUTFChars(static_cast<jstring>(env->GetObjectArrayElement(names, 0)), nullptr);
        return std::string(text);
    };
    // These come from the options in main: "-ea:p.q..." gives the package with a slash and without
    // its dots, "-da:p.Quiet" gives the class name with its dot.
    CHECK(first("packages") == "p/q" && first("classes") == "p.Quiet");
    // The first place is for the package, which was switched on, and the second for the class,
    // which was switched off.
    jboolean enabled[2];
    env->GetBooleanArrayRegion(static_cast<jbooleanArray>(field("packageEnabled", "[Z")), 0, 1, enabled);
    env->GetBooleanArrayRegion(static_cast<jbooleanArray>(field("classEnabled", "[Z")), 0, 1, enabled + 1);
    CHECK(enabled[0] && !enabled[1]);
}

// Each library answers for its own hooks only: the dependent one has none, though the library it needs has both.
void loadAndUnloadLibraries() {
#ifdef _WIN32
    const char *dependent = "linking_dependent.dll", *linking = "linking.dll", *absent = "absent.dll";
#else
    const char *dependent = "liblinking_dependent.so", *linking = "liblinking.so", *absent = "libabsent.so";
#endif
    jint version = 0;
    void* library = KyxJVM_LoadLibrary(env, dependent, &version);
    // A library without a load hook counts as written for JNI 1.1. Getting 1.4 here would mean
    // that the hook of the library it depends on had been taken for its own.
    CHECK(library && version == JNI_VERSION_1_1);
    KyxJVM_UnloadLibrary(env, library);
    library = KyxJVM_LoadLibrary(env, linking, &version);
    CHECK(library && version == JNI_VERSION_1_4);
    KyxJVM_UnloadLibrary(env, library);
    CHECK(!KyxJVM_LoadLibrary(env, absent, &version) && raised("java/lang/UnsatisfiedLinkError"));
}

// Nothing in the class library calls these.
void useLeftOverServices() {
    CHECK(JVM_GetInterfaceVersion() == 4 && JVM_IsNaN(std::nan("")) && !JVM_IsNaN(1.0));

    jclass fixture = find("Fixture");
    jobject loader = JVM_GetClassLoader(env, fixture);
    // The plus turns the lambda into a plain function pointer, the only form of it that can be
    // cast to void* for the table below.
    auto latest = +[](JNIEnv* caller, jclass) { return JVM_LatestUserDefinedLoader(caller); };
    JNINativeMethod native = {const_cast<char*>("latestLoader"), const_cast<char*>("()Ljava/lang/Object;"),
                              reinterpret_cast<void*>(latest)};
    env->RegisterNatives(fixture, &native, 1);
    jmethodID ask = env->GetStaticMethodID(fixture, "askForLatestLoader", "()Ljava/lang/Object;");
    // Called through a Java method of Fixture, the native finds that class's loader on the stack.
    // Called straight from here there is no Java frame to look at, so the answer is null.
    CHECK(env->IsSameObject(env->CallStaticObjectMethod(fixture, ask), loader) && !JVM_LatestUserDefinedLoader(env));

    jobject referent = env->NewStringUTF("held");
    jclass weak = find("java/lang/ref/WeakReference");
    jobject reference = env->NewObject(weak, env->GetMethodID(weak, "<init>", "(Ljava/lang/Object;)V"), referent);
    CHECK(env->IsSameObject(KyxJVM_ReferenceGetBarrier(env, reference), referent));
    CHECK(!KyxJVM_ReferenceGetBarrier(env, nullptr) && raised(kNullPointer));

    jclass derived = find("Fixture$Derived");
    // The name is made anew for the search below, so the entry has to be found by the text of the
    // name and not by the identity of the string.
    KyxJVM_AddToForNameCache(env, derived, loader, env->NewStringUTF("Fixture$Derived"));
    CHECK(
        env->IsSameObject(KyxJVM_SearchForNameCache(env, env->NewStringUTF("Fixture$Derived"), loader, true), derived));
    CHECK(!KyxJVM_SearchForNameCache(env, nullptr, loader, true) && raised(kNullPointer));

    // A machine alone has no name spaces, so its loaders share no packages.
    jstring package = env->NewStringUTF("p");
    // Adding reports success all the same, yet neither of the questions on the next line has an
    // answer.
    CHECK(KyxJVM_AddNameSpacePackage(env, loader, package, env->NewByteArray(1)) == 1);
    CHECK(!KyxJVM_GetNameSpacePackage(env, loader, package) && !KyxJVM_GetNameSpacePackageNames(env, loader));
    CHECK(!env->ExceptionCheck());
}

// Whether an exception of that class and message is pending. It is cleared either way.
bool raisedWith(const char* className, const char* message) {
    jthrowable thrown = env->ExceptionOccurred();
    // Has to happen before the look-ups and the call below, which need a thread without a pending
    // exception. The local reference in thrown stays valid after it.
    env->ExceptionClear();
    if (!thrown || !env->IsInstanceOf(thrown, find(className))) return false;
    jmethodID getMessage = env->GetMethodID(find("java/lang/Throwable"), "getMessage", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, getMessage));
    return text && strcmp(env->GetStringUTFChars(text, nullptr), message) == 0;
}

// Each export names itself when it is given no class or no object.
void refuseNullArguments() {
    // The lambdas capture nothing, as env is a global, so they convert to function pointers and
    // each call can sit beside its message.
    struct Refusal {
        void (*call)();
        const char* message;
    };
    const Refusal refusals[] = {
        {[] { JVM_GetClassLoader(env, nullptr); }, "JVMCI082: GetClassLoader NULL cb"},
        {[] { JVM_IsInterface(env, nullptr); }, "JVMCI083: IsInterface NULL cb"},
        {[] { JVM_GetClassSigners(env, nullptr); }, "JVMCI084: GetClassSigners NULL cb"},
        {[] { JVM_SetClassSigners(env, nullptr, nullptr); }, "JVMCI085: SetClassSigners NULL cb"},
        {[] { JVM_GetProtectionDomain(env, nullptr); }, "JVMCI086: GetProtectionDomain NULL cb"},
        {[] { JVM_SetProtectionDomain(env, nullptr, nullptr); }, "JVMCI087: SetProtectionDomain NULL cb"},
        {[] { KyxJVM_SetMirroredProtectionDomains(env, nullptr, nullptr, nullptr, nullptr); },
         "JVMCI080: SetMirroredProtectionDomains NULL cb"},
        {[] { JVM_Clone(env, nullptr); }, "JVMCI081: Clone NULL this pointer"},
        {[] { JVM_HoldsLock(env, nullptr, nullptr); }, "JVMCI062: holdsLock"},
    };
    for (const Refusal& refusal : refusals) {
        refusal.call();
        // raisedWith clears whatever was pending, so each refusal starts afresh and one failure
        // does not hide the following ones.
        if (raisedWith(kNullPointer, refusal.message)) continue;
        fprintf(stderr, "not refused with \"%s\"\n", refusal.message);
        failedChecks = 1;
    }
}

void useMonitorsAndReferences() {
    jobject object = env->NewStringUTF("lock");
    JVM_MonitorEnter(env, object);
    CHECK(JVM_HoldsLock(env, nullptr, object));
    // The wait gives the monitor up for at most a millisecond and has to take it back before
    // returning, which the next line checks.
    JVM_MonitorWait(env, object, 1);
    CHECK(JVM_HoldsLock(env, nullptr, object));
    JVM_MonitorExit(env, object);
    CHECK(!JVM_HoldsLock(env, nullptr, object));

    void* raw = JVM_RawMonitorCreate();
    CHECK(JVM_RawMonitorEnter(raw) == 0);
    JVM_RawMonitorExit(raw);
    JVM_RawMonitorDestroy(raw);

    jobject global = env->NewGlobalRef(object);
    env->DeleteGlobalRef(global);
    // Deleting twice must free the place only once. The next line takes two new references: the
    // first gets the freed place back, the second must get another. Had the place been freed
    // twice, both would be equal.
    env->DeleteGlobalRef(global);
    CHECK(env->NewGlobalRef(object) == global && env->NewGlobalRef(object) != global);

    JVM_GCNoCompact();
    CHECK(JVM_MaxObjectInspectionAge() >= 0 && JVM_MaxObjectInspectionAge() < 60000);
    CHECK(KyxJVM_CanUseReflectionCaches(env, nullptr) && !KyxJVM_IsResettableJVM(env) && !KyxJVM_IsJVMDirty(env));
    // Taken and given back as a pair, for a lock left held would outlive this function.
    KyxJVM_GetGlobalLock(env, nullptr);
    KyxJVM_ReleaseGlobalLock(env, nullptr);
}

}  // namespace

int main() {
    // Other functions depend on these options: the small heap makes the large allocation fail, and
    // the two assertion options are what listAssertionDirectives reads back.
    if (createMachine({"-Djava.class.path=.", "-Xmx16m", "-ea:p.q...", "-da:p.Quiet"}) != JNI_OK) return 1;
    useFiles();
    mapLongLibraryName();
    useSockets();
    allocateForObjectStreams();
    placeArrays();
    askAboutClasses();
    listAssertionDirectives();
    loadAndUnloadLibraries();
    useLeftOverServices();
    useMonitorsAndReferences();
    refuseNullArguments();
    CHECK(!env->ExceptionCheck());
    return failedChecks;
}
