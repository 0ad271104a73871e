// Calls every JNI function, with compacting collections in between. Its arguments are the machine's options.
#include <cfenv>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <type_traits>

#include "fixture.h"

namespace {

constexpr char kArrayIndex[] = "java/lang/ArrayIndexOutOfBoundsException";
constexpr char kStringIndex[] = "java/lang/StringIndexOutOfBoundsException";
constexpr char kArrayStore[] = "java/lang/ArrayStoreException";
constexpr char kIllegalState[] = "java/lang/IllegalStateException";
constexpr char kNoSuchMethod[] = "java/lang/NoSuchMethodError";
constexpr char kNoSuchField[] = "java/lang/NoSuchFieldError";
constexpr char kOutOfMemory[] = "java/lang/OutOfMemoryError";

// Set by main when the options include -Xcheck:nabounds. checkArray then expects writes to stay
// unseen until the elements are released.
bool getsCopies;  // of array elements

// Stands between getting a reference or an ID and using it, so that one which does not survive a
// collection is noticed.
void churn() { env->CallStaticVoidMethod(fixture, env->GetStaticMethodID(fixture, "churn", "()V")); }

// Gives a null reference as the word "null". The bytes are copied before their release, after
// which the pointer is no longer valid.
std::string textOf(jobject string) {
    if (!string) return "null";
    const char* bytes = env->GetStringUTFChars(static_cast<jstring>(string), nullptr);
    const std::string copy = bytes;
    env->ReleaseStringUTFChars(static_cast<jstring>(string), bytes);
    return copy;
}

// The method ID comes from Object, but the call is virtual, so the object's own toString answers.
std::string describe(jobject object) {
    return textOf(
        env->CallObjectMethod(object, env->GetMethodID(find("java/lang/Object"), "toString", "()Ljava/lang/String;")));
}

bool same(jobject first, jobject second) { return env->IsSameObject(first, second); }

// Makes a va_list out of ordinary arguments, for the JNI functions whose names end in V. As in any
// variadic call, the float travels as a double and the byte as an int.
template <typename Function>
auto callV(Function function, jmethodID method, ...) {
    va_list list;
    va_start(list, method);
    // The destructor ends the list after the function has returned. That lets the result be passed
    // on directly, which also works when it is void and could not be kept in a variable.
    struct End {
        va_list& list;
        ~End() { va_end(list); }
    } end{list};
    return function(method, list);
}

// The arguments of every call, and what Fixture.mix makes of them.
constexpr jlong kLong = 0x123456789AB;
// A quarter is exact in binary, so no rounding enters the expected result.
constexpr jfloat kFloat = 2.25f;
constexpr jbyte kByte = -7;
// This is 0x123456789AD. It needs more than 32 bits, so a long that lost its upper half would not
// match.
constexpr jlong kMix = kLong + 9 - 7;
const jvalue kValues[] = {{.j = kLong}, {.f = kFloat}, {.b = kByte}};

// The parameter who is added to the expected mix and so tells which method body ran. The result is
// compared in the way its type allows, and the static field lastMix gives a second witness, the
// only one for void.
template <typename T, typename Call>
void checkCall(int who, Call call) {
    churn();
    if constexpr (std::is_void_v<T>) {
        call();
    } else if constexpr (std::is_same_v<T, jobject>) {
        jobject result = call();
        // The reference returned has to survive this collection before its text is read.
        churn();
        CHECK(textOf(result) == std::to_string(kMix + who));
    } else if constexpr (std::is_same_v<T, jboolean>) {
        // kMix is odd, so a boolean call is expected to give 0 when who is 1 or 3, and 1 when it
        // is 2.
        CHECK(call() == (kMix + who) % 2);
    } else {
        const T result = call();
        // The cast cuts the expected value down just as the result type does. For a byte and who
        // 1, 0x123456789AE leaves 0xAE, which is -82.
        CHECK(result == static_cast<T>(kMix + who));
    }
    CHECK(env->GetStaticLongField(fixture, env->GetStaticFieldID(fixture, "lastMix", "J")) == kMix + who);
    // Without this reset, a later call that never ran its method could pass on the value left by
    // the one before.
    env->SetStaticLongField(fixture, env->GetStaticFieldID(fixture, "lastMix", "J"), 0);
}

// `targets` are the arguments in front of the method ID.
template <typename T>
void checkThreeForms(int who, auto variadic, auto listed, auto arrayed, jmethodID method, auto... targets) {
    // The functions come from the table as plain pointers, so env is passed by hand, then the
    // targets, and the method ID after them.
    checkCall<T>(who, [&] { return variadic(env, targets..., method, kLong, kFloat, kByte); });
    checkCall<T>(who, [&] {
        return callV([&](jmethodID id, va_list list) { return listed(env, targets..., id, list); }, method, kLong,
                     kFloat, kByte);
    });
    checkCall<T>(who, [&] { return arrayed(env, targets..., method, kValues); });
}

// For 'J' the letter is the whole signature. 'L' stands here for Object and is written out.
std::string signatureOf(char letter) { return letter == 'L' ? "Ljava/lang/Object;" : std::string(1, letter); }

// Builds both name and signature from the letter: "static" and 'I' look up staticI with (JFB)I.
// The family also decides which of the two look-up functions is used.
jmethodID familyMethod(jclass clazz, const std::string& family, char letter) {
    auto lookUp = family == "static" ? env->functions->GetStaticMethodID : env->functions->GetMethodID;
    return lookUp(env, clazz, (family + letter).c_str(), ("(JFB)" + signatureOf(letter)).c_str());
}

// Gives three arguments at once: FORMS(CallIntMethod) becomes CallIntMethod, CallIntMethodV and
// CallIntMethodA, in the order that checkThreeForms takes them.
#define FORMS(name) env->functions->name, env->functions->name##V, env->functions->name##A

// The number is the body that must run. 1 is the static method, called through a subclass. 2 is
// Fixture's own method, which a nonvirtual call picks although the object overrides it. 3 is the
// override, reached once by an ID from Fixture and once by an ID from the interface Calls. The
// macro uses the variables overridingClass and overriding of the function around it.
#define CHECK_CALLS(Type, T, letter)                                                                                  \
    checkThreeForms<T>(1, FORMS(CallStatic##Type##Method), familyMethod(fixture, "static", letter), overridingClass); \
    checkThreeForms<T>(2, FORMS(CallNonvirtual##Type##Method), familyMethod(fixture, "call", letter), overriding,     \
                       fixture);                                                                                      \
    checkThreeForms<T>(3, FORMS(Call##Type##Method), familyMethod(fixture, "call", letter), overriding);              \
    checkThreeForms<T>(3, FORMS(Call##Type##Method), familyMethod(find("Calls"), "call", letter), overriding);

// Hands each action the type's name in JNI functions, its C type and its signature letter. Object
// and void are left out, so users that need them add them on their own.
#define FOR_PRIMITIVES(ACTION)                                                                            \
    ACTION(Boolean, jboolean, 'Z')                                                                        \
    ACTION(Byte, jbyte, 'B')                                                                              \
    ACTION(Char, jchar, 'C')                                                                              \
    ACTION(Short, jshort, 'S') ACTION(Int, jint, 'I') ACTION(Long, jlong, 'J') ACTION(Float, jfloat, 'F') \
        ACTION(Double, jdouble, 'D')

void callMethodsOfEveryType() {
    jclass overridingClass = find("Overriding");
    jobject overriding = env->AllocObject(overridingClass);
    FOR_PRIMITIVES(CHECK_CALLS)
    CHECK_CALLS(Object, jobject, 'L')
    CHECK_CALLS(Void, void, 'V')
}

void callUnusualMethods() {
    jobject overriding = env->AllocObject(find("Overriding"));
    CHECK(env->CallIntMethod(overriding, env->GetMethodID(fixture, "hidden", "()I")) == 1);
    env->CallVoidMethod(overriding, env->GetMethodID(find("Halfway"), "run", "()V"));
    CHECK(env->GetStaticLongField(fixture, env->GetStaticFieldID(fixture, "lastMix", "J")) == -1);
    // An array inherits toString from Object, which starts with the name of the array's class.
    CHECK(describe(env->NewIntArray(1)).starts_with("[I@"));

    // Only the member that belongs to a parameter's type may be read.
    jvalue values[5];
    // The bytes left over around a narrow member make a wrong read visible: the short -2 is
    // followed by 7F 7F, so reading it as an int would give 0x7F7FFFFE.
    memset(values, 0x7F, sizeof(values));
    values[0].z = JNI_FALSE, values[1].s = -2, values[2].c = 0xFFFF, values[3].d = 0.1, values[4].l = nullptr;
    jmethodID narrow = env->GetStaticMethodID(fixture, "narrow", "(ZSCDLjava/lang/Object;)Ljava/lang/String;");
    CHECK(textOf(env->CallStaticObjectMethodA(fixture, narrow, values)) == "false -2 65535 0.1 null");

    jmethodID third = env->GetStaticMethodID(fixture, "third", "(D)D");
    jmethodID fail = env->GetStaticMethodID(fixture, "fail", "()I");
    jclass error = find("java/lang/Error");
    // Java computes to nearest whatever mode the caller has set, and the caller's mode has to be
    // back after each call, even after one that ends in an exception.
    fesetround(FE_UPWARD);
    const jdouble nearest = env->CallStaticDoubleMethod(fixture, third, 1.0);
    CHECK(env->CallStaticIntMethod(fixture, fail) == 0 && env->ExceptionCheck());
    // Volatile keeps the compiler from working out the quotient in advance, which would ignore the
    // mode set at run time.
    volatile double one = 1;
    volatile double upward = one / 3;
    CHECK(fegetround() == FE_UPWARD);
    fesetround(FE_TONEAREST);
    // A third has no exact double, so the upward quotient lies above the nearest one. The
    // comparison comes after the mode has been reset, so that its own division rounds to nearest.
    CHECK(nearest == 1.0 / 3 && upward > nearest);

    // Look-ups fail while an exception is pending, whereas a call forgets it.
    CHECK(!env->GetMethodID(fixture, "hidden", "()I") && !env->GetFieldID(fixture, "fieldI", "I"));
    // The exception of the earlier call is still pending here. ThrowNew refuses with -1, and an
    // IllegalStateException is what is found afterwards.
    CHECK(env->ThrowNew(error, "second") == -1 && raised(kIllegalState));
    env->CallStaticIntMethod(fixture, fail);
    // The exception from the line above is pending when this call starts. The method must run all
    // the same, and nothing may be pending after it.
    CHECK(env->CallStaticDoubleMethod(fixture, third, 3.0) == 1 && !env->ExceptionCheck());
}

void lookUpMembers() {
    jclass overriding = find("Overriding");
    // A null name stands for the constructor.
    CHECK(env->GetMethodID(fixture, nullptr, "()V") == env->GetMethodID(fixture, "<init>", "()V"));
    // Constructors are not inherited: Fixture has this one, its subclass does not.
    CHECK(!env->GetMethodID(overriding, "<init>", "(JFB)V") && raised(kNoSuchMethod));
    // This look-up is for instance methods and must not find a static one. The next line tries the
    // opposite, and the fields below get the same pair of checks.
    CHECK(!env->GetMethodID(fixture, "fail", "()I") && raised(kNoSuchMethod));
    CHECK(!env->GetStaticMethodID(fixture, "hidden", "()I") && raised(kNoSuchMethod));
    CHECK(!env->GetMethodID(fixture, "never heard of", "()V") && raised(kNoSuchMethod));
    CHECK(!env->GetFieldID(fixture, "staticI", "I") && raised(kNoSuchField));
    CHECK(!env->GetStaticFieldID(fixture, "fieldI", "I") && raised(kNoSuchField));
    // An inherited field has the same ID whichever class it is looked up through.
    CHECK(env->GetFieldID(overriding, "fieldI", "I") == env->GetFieldID(fixture, "fieldI", "I"));
    CHECK(env->GetStaticFieldID(overriding, "CONSTANT", "Ljava/lang/Object;"));

    jmethodID constructor = env->GetMethodID(fixture, "<init>", "(JFB)V");
    jobject reflected = env->ToReflectedMethod(fixture, constructor, JNI_TRUE);
    CHECK(env->IsInstanceOf(reflected, find("java/lang/reflect/Constructor")));
    jfieldID field = env->GetFieldID(fixture, "fieldD", "D");
    jobject reflectedField = env->ToReflectedField(fixture, field, JNI_FALSE);
    churn();
    // Going through the reflected objects has to lead back to the very same IDs, even after a
    // collection.
    CHECK(env->FromReflectedMethod(reflected) == constructor && env->FromReflectedField(reflectedField) == field);
}

void useClasses() {
    // 0x10004 is JNI_VERSION_1_4.
    CHECK(env->GetVersion() == 0x10004);
    CHECK(!find("no/Such") && raised("java/lang/NoClassDefFoundError"));
    CHECK(!find("Unready") && raised("java/lang/ExceptionInInitializerError"));
    CHECK(same(env->GetSuperclass(find("Halfway")), fixture));
    // An interface has no superclass in JNI, just like Object, and the answer is a plain null.
    CHECK(!env->GetSuperclass(find("Calls")) && !env->GetSuperclass(find("java/lang/Object")));
    CHECK(env->IsAssignableFrom(find("Overriding"), find("Calls")) && !env->IsAssignableFrom(fixture, find("Calls")));
    CHECK(same(env->GetObjectClass(env->NewLongArray(0)), find("[J")));
    // JNI lets null be cast to any class, so it counts as an instance, unlike in Java's
    // instanceof.
    CHECK(env->IsInstanceOf(nullptr, fixture) && !env->IsInstanceOf(text(""), fixture));

    std::ifstream file("Defined.class", std::ios::binary);
    const std::vector<jbyte> bytes(std::istreambuf_iterator<char>(file), {});
    // Only 20 bytes of the class file are offered. The failure must not use up the name, since the
    // next line defines the whole class under it.
    CHECK(!env->DefineClass("Defined", nullptr, bytes.data(), 20) && raised("java/lang/ClassFormatError"));
    jclass defined = env->DefineClass("Defined", nullptr, bytes.data(), bytes.size());
    CHECK(describe(env->AllocObject(defined)) == "defined 42");
}

void makeObjects() {
    jmethodID constructor = env->GetMethodID(fixture, "<init>", "(JFB)V");
    auto listed = [](jmethodID id, va_list list) { return env->NewObjectV(fixture, id, list); };
    // The three forms of construction get the same arguments, and each object must hold the same
    // mix after a collection.
    for (jobject made :
         {env->functions->NewObject(env, fixture, constructor, kLong, kFloat, kByte),
          callV(listed, constructor, kLong, kFloat, kByte), env->NewObjectA(fixture, constructor, kValues)}) {
        churn();
        CHECK(env->GetLongField(made, env->GetFieldID(fixture, "fieldJ", "J")) == kMix);
    }
    // With a byte of 0 the constructor throws. The half-made object is not handed out: the result
    // is null and the exception stays pending.
    CHECK(!env->NewObject(fixture, constructor, kLong, kFloat, 0) && raised(kIllegalState));
    CHECK(!env->AllocObject(find("Halfway")) && raised("java/lang/InstantiationException"));
    // The constructor's ID belongs to Fixture, but the class named here is an interface and is
    // refused as such.
    CHECK(!env->NewObject(find("Calls"), constructor) && raised("java/lang/InstantiationException"));
}

// Cutting the constant down to each type leaves a different value: 102 for a byte, 34662 for a
// char and -30874 for a short. These are the numbers that useFields expects from Java's side.
template <typename T>
T sample() {
    return std::is_same_v<T, jboolean> ? JNI_TRUE : static_cast<T>(-0x123456789A);
}

// Serves instance and static fields alike, as target is either the object or the class. A field is
// named by family and letter, such as fieldI. References are compared by identity and other values
// by value.
template <typename T>
void checkField(auto lookUp, auto set, auto get, auto target, const std::string& family, char letter, T value) {
    jfieldID field = lookUp(env, fixture, (family + letter).c_str(), signatureOf(letter).c_str());
    set(env, target, field, value);
    churn();
    const T read = get(env, target, field);
    if constexpr (std::is_same_v<T, jobject>) {
        CHECK(same(read, value));
    } else {
        CHECK(read == value);
    }
}

// The functions are read from table and the instance from object, two variables that must exist
// where the macro is used. The value is a parameter because sample cannot make an object.
#define CHECK_FIELDS_WITH(Type, T, letter, value)                                                                    \
    checkField<T>(table.GetFieldID, table.Set##Type##Field, table.Get##Type##Field, object, "field", letter, value); \
    checkField<T>(table.GetStaticFieldID, table.SetStatic##Type##Field, table.GetStatic##Type##Field, fixture,       \
                  "static", letter, value);
#define CHECK_FIELDS(Type, T, letter) CHECK_FIELDS_WITH(Type, T, letter, sample<T>())

void useFields() {
    const JNINativeInterface_& table = *env->functions;
    jobject object = newFixture();
    FOR_PRIMITIVES(CHECK_FIELDS)
    CHECK_FIELDS_WITH(Object, jobject, 'L', text("held"))
    CHECK(textOf(env->CallObjectMethod(object, env->GetMethodID(fixture, "widened", "()Ljava/lang/String;")))
          == "102 34662 -30874");
}

// Runs one primitive type through its region and element functions. Of the four elements only the
// two in the middle are set at first, so the outer zeros show a write that went astray.
template <typename T>
void checkArray(auto make, auto setRegion, auto getRegion, auto getElements, auto releaseElements) {
    churn();
    auto array = make(env, 4);
    const T two[] = {sample<T>(), 1};
    setRegion(env, array, 1, 2, two);
    // Ranges that end past the array, start before it, have a negative length, or overflow: 2 +
    // INT_MAX does not fit in an int. None may change the array, which the look at the elements
    // below confirms.
    for (auto [start, length] : {std::pair{3, 2}, {-1, 1}, {1, -1}, {2, INT_MAX}}) {
        setRegion(env, array, start, length, two);
        CHECK(raised(kArrayIndex));
    }

    // Neither true nor false, so a function that forgets to fill it in is noticed.
    jboolean isCopy = 9;
    T* elements = getElements(env, array, &isCopy);
    CHECK(isCopy == getsCopies && elements[0] == 0 && elements[1] == two[0] && elements[2] == 1 && elements[3] == 0);
    churn();
    T seen[5] = {};
    elements[0] = 1;
    getRegion(env, array, 0, 1, seen);
    // A direct pointer shows the write at once, while a copy keeps it back until it is committed.
    CHECK(seen[0] == !getsCopies);
    // JNI_COMMIT writes the elements back but keeps the buffer, so the pointer may be written
    // through once more. Only the release with 0 ends its life.
    releaseElements(env, array, elements, JNI_COMMIT);
    churn();
    elements[3] = 1;
    releaseElements(env, array, elements, 0);

    getRegion(env, array, 0, 4, seen);
    // An empty range right at the end is allowed and must store nothing. The fifth place of seen,
    // which stays zero, guards against a write too far.
    getRegion(env, array, 4, 0, seen);
    CHECK(!env->ExceptionCheck() && seen[0] == 1 && seen[1] == two[0] && seen[3] == 1 && seen[4] == 0);
}

#define CHECK_ARRAY(Type, T, letter)                                                                  \
    checkArray<T>(table.New##Type##Array, table.Set##Type##ArrayRegion, table.Get##Type##ArrayRegion, \
                  table.Get##Type##ArrayElements, table.Release##Type##ArrayElements);

void useArrays() {
    const JNINativeInterface_& table = *env->functions;
    FOR_PRIMITIVES(CHECK_ARRAY)
    CHECK(!env->NewLongArray(1 << 24) && raised(kOutOfMemory));

    jclass string = find("java/lang/String");
    jobjectArray strings = env->NewObjectArray(3, string, text("all"));
    // A null in the middle shows that the initial element was stored in every place, and that one
    // place can be changed without the others.
    env->SetObjectArrayElement(strings, 1, nullptr);
    churn();
    CHECK(env->GetArrayLength(strings) == 3 && !env->GetObjectArrayElement(strings, 1));
    CHECK(textOf(env->GetObjectArrayElement(strings, 0)) == "all"
          && textOf(env->GetObjectArrayElement(strings, 2)) == "all");
    CHECK(!env->GetObjectArrayElement(strings, 3) && raised(kArrayIndex));
    // The function returns nothing, so the comma makes raised the value that is checked. The inner
    // parentheses keep the macro from taking the comma as its own.
    CHECK((env->SetObjectArrayElement(strings, -1, nullptr), raised(kArrayIndex)));
    CHECK((env->SetObjectArrayElement(strings, 0, fixture), raised(kArrayStore)));
    CHECK(!env->NewObjectArray(1, string, fixture) && raised(kArrayStore));
    // With no elements there is nothing to store, so the wrong type of the initial element does no
    // harm.
    CHECK(env->NewObjectArray(0, string, fixture) && !env->ExceptionCheck());
}

void useCriticalRegions() {
    jclass string = find("java/lang/String");
    // The substring from 4 is "tail", so its first character must come out as 't' and not as the
    // 'h' of the longer string.
    auto tail = static_cast<jstring>(
        env->CallObjectMethod(text("headtail"), env->GetMethodID(string, "substring", "(I)Ljava/lang/String;"), 4));
    jintArray array = env->NewIntArray(2);

    // Until both are released, no other JNI functions may be called and the thread must not block.
    // That is why no collection is forced here. The regions nest, and the inner one ends first.
    auto* elements = static_cast<jint*>(env->GetPrimitiveArrayCritical(array, nullptr));
    const jchar* chars = env->GetStringCritical(tail, nullptr);
    elements[1] = chars[0];
    env->ReleaseStringCritical(tail, chars);
    env->ReleasePrimitiveArrayCritical(array, elements, 0);

    jint seen;
    env->GetIntArrayRegion(array, 1, 1, &seen);
    CHECK(seen == 't');
}

void useStrings() {
    const jchar chars[] = {'A', 0, 'B', 0x20AC};
    jstring string = env->NewString(chars, 4);
    churn();
    // The four characters take 1, 2, 1 and 3 bytes, as a zero character becomes C0 80.
    CHECK(env->GetStringLength(string) == 4 && env->GetStringUTFLength(string) == 7);
    // The literal is split because B is a hexadecimal digit and would otherwise belong to the
    // escape before it.
    CHECK(textOf(string) == "A\xC0\x80" "B\xE2\x82\xAC" && env->GetStringLength(text("A\xC0\x80")) == 2);
    // Without characters to copy, the string still gets its length, filled with zeros.
    CHECK(textOf(env->NewString(nullptr, 1)) == "\xC0\x80");

    jboolean isCopy = JNI_FALSE;
    const jchar* copy = env->GetStringChars(string, &isCopy);
    CHECK(isCopy && memcmp(copy, chars, sizeof(chars)) == 0 && copy[4] == 0);
    // Writes to the copy only. The region read below must still find 'B' in the string.
    const_cast<jchar*>(copy)[2] = 'X';
    env->ReleaseStringChars(string, copy);

    jchar region[2] = {};
    // Filled with dashes, so the comparison holds only if the function writes a terminator after
    // the three bytes.
    char bytes[8] = "-------";
    env->GetStringRegion(string, 2, 2, region);
    env->GetStringUTFRegion(string, 1, 2, bytes);
    CHECK(region[0] == 'B' && region[1] == 0x20AC
          && strcmp(bytes,
                    "\xC0\x80"
                    "B")
                 == 0);
    CHECK((env->GetStringRegion(string, 3, 2, region), raised(kStringIndex)));
    // 1 + INT_MAX overflows, so the range has to be refused without relying on that sum.
    CHECK((env->GetStringUTFRegion(string, 1, INT_MAX, bytes), raised(kStringIndex)));
}

void throwExceptions() {
    CHECK(!env->ExceptionOccurred() && env->ThrowNew(find(kIllegalState), "made in C") == 0);
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    churn();
    // The same exception is thrown again after a collection, through the local reference taken
    // before it was cleared.
    CHECK(!env->ExceptionOccurred() && env->Throw(thrown) == 0 && env->ExceptionCheck());
    env->ExceptionDescribe();
    // Describing an exception also clears it. ThreadDeath has no constructor that takes a message,
    // so ThrowNew cannot make one and fails.
    CHECK(!env->ExceptionCheck() && env->ThrowNew(find("java/lang/ThreadDeath"), nullptr) == -1
          && raised(kNoSuchMethod));
    env->Throw(static_cast<jthrowable>(env->AllocObject(find("java/lang/ThreadDeath"))));
    env->ExceptionDescribe();
}

// Out of line, so that no copy of a reference stays behind in the caller's frame.
[[gnu::noinline]] std::vector<jweak> weakReferencesToGarbage() {
    std::vector<jweak> references;
    // The objects are held by this frame alone. Once it is popped only the weak references are
    // left, and the next collection can clear them.
    env->PushLocalFrame(20);
    while (references.size() < 20) references.push_back(env->NewWeakGlobalRef(newFixture()));
    env->PopLocalFrame(nullptr);
    return references;
}

void holdReferences() {
    env->PushLocalFrame(1);
    CHECK(env->EnsureLocalCapacity(3000) == 0);
    jobject global = env->NewGlobalRef(text("global"));
    jweak weak = env->NewWeakGlobalRef(global);
    // Popping the frame ends its local references, but the object passed in comes back as a
    // reference in the outer frame.
    jobject carried = env->PopLocalFrame(text("carried"));
    const std::vector<jweak> dying = weakReferencesToGarbage();
    churn();
    CHECK(textOf(global) == "global" && textOf(env->NewLocalRef(weak)) == "global" && textOf(carried) == "carried");
    // A cleared weak reference equals null, and no new reference can be made from it.
    CHECK(same(dying[5], nullptr) && !env->NewLocalRef(dying[5]) && !env->NewGlobalRef(dying[5]));
    CHECK(!env->NewGlobalRef(nullptr) && !env->ExceptionCheck());
    env->DeleteWeakGlobalRef(weak);
    env->DeleteWeakGlobalRef(env->NewWeakGlobalRef(dying[5]));
    env->DeleteLocalRef(carried);
    env->DeleteGlobalRef(global);

    // The size of a Java stack limits these too.
    std::vector<jobject> globals;
    while (jobject another = env->NewGlobalRef(fixture)) globals.push_back(another);
    // The loop ends when no further reference can be made, which comes with an OutOfMemoryError.
    // The lower bound shows that the table grew, the upper one that it has a limit.
    CHECK(raised(kOutOfMemory) && globals.size() > 15000 && globals.size() < 16384);
    for (jobject reference : globals) env->DeleteGlobalRef(reference);
    // Works only if the deletions really gave their places back.
    CHECK(env->NewGlobalRef(fixture));
}

void registerNatives() {
    // A null-free start is assumed: the look-up inside fails when an exception is still pending,
    // so each failing call below is followed by raised.
    auto call = [](const char* name) {
        return env->CallStaticIntMethod(fixture, env->GetStaticMethodID(fixture, name, "()I"));
    };
    auto one = [](JNIEnv*, jclass) { return 1; };
    auto two = [](JNIEnv*, jclass) { return 2; };
    const JNINativeMethod methods[] = {intNative("first", one), intNative("second", two), intNative("fail", one)};

    // The third entry cannot be registered, and it spoils the whole batch: two lines on, "first"
    // must still be without code. -6 is JNI_EINVAL.
    CHECK(env->RegisterNatives(fixture, methods, 3) == -6 && raised(kNoSuchMethod));
    // The method is declared in Fixture, and a subclass does not do in its place.
    CHECK(env->RegisterNatives(find("Overriding"), methods, 1) == -6 && raised(kNoSuchMethod));
    CHECK(call("first") == 0 && raised("java/lang/UnsatisfiedLinkError"));
    CHECK(env->RegisterNatives(fixture, methods, 2) == 0 && call("first") == 1 && call("second") == 2);
    const JNINativeMethod replacement = intNative("second", one);
    // Registering again replaces the code that was there.
    CHECK(env->RegisterNatives(fixture, &replacement, 1) == 0 && call("second") == 1);
    CHECK(env->UnregisterNatives(fixture) == 0 && call("second") == 0 && raised("java/lang/UnsatisfiedLinkError"));
}

void useMonitors() {
    jobject object = newFixture();
    // The same thread may enter repeatedly, and each entry needs an exit of its own.
    CHECK(env->MonitorEnter(object) == 0 && env->MonitorEnter(object) == 0);
    churn();
    CHECK(env->MonitorExit(object) == 0 && env->MonitorExit(object) == 0 && !env->ExceptionCheck());
    // One exit too many. The result is still 0, and the failure shows only as the pending
    // exception.
    CHECK(env->MonitorExit(object) == 0 && raised("java/lang/IllegalMonitorStateException"));
}

// Several threads at once make the first call, which looks the classes up.
void useDirectBuffers() {
    // Static, so the lambda can use it without a capture and the memory outlives the buffers that
    // wrap it.
    static char memory[10];
    auto wrap = [] {
        // An environment belongs to one thread, so each thread attaches for its own and must not
        // touch the global env.
        JNIEnv* own;
        JavaVM* sameMachine;
        vm->AttachCurrentThread(reinterpret_cast<void**>(&own), nullptr);
        jobject buffer = own->NewDirectByteBuffer(memory, sizeof(memory));
        CHECK(own->GetDirectBufferAddress(buffer) == memory && own->GetDirectBufferCapacity(buffer) == 10);
        CHECK(own->GetJavaVM(&sameMachine) == 0 && sameMachine == vm);
        vm->DetachCurrentThread();
    };
    // All threads start before the first join. Each has to be joined, because destroying a running
    // std::thread ends the program.
    for (std::thread threads[] = {std::thread(wrap), std::thread(wrap), std::thread(wrap)}; auto& thread : threads)
        thread.join();
    // An object that is no buffer, like null below, gives a null address and a capacity of -1,
    // without an exception.
    CHECK(!env->GetDirectBufferAddress(fixture) && env->GetDirectBufferCapacity(fixture) == -1);
    CHECK(!env->GetDirectBufferAddress(nullptr) && env->GetDirectBufferCapacity(nullptr) == -1);
    CHECK(!env->NewDirectByteBuffer(memory, -1) && raised("java/lang/IllegalArgumentException"));
    // Cut to 32 bits, this capacity would be 10 and look valid, so it has to be checked as a long.
    CHECK(!env->NewDirectByteBuffer(memory, jlong{1} << 32 | 10) && raised("java/lang/IllegalArgumentException"));
}

}  // namespace

int main(int count, char** arguments) {
    // The code 2 sets a machine that did not start apart from failed checks.
    if (!startWithFixture(arguments + 1, arguments + count)) return 2;
    for (int i = 1; i < count; i++) getsCopies |= strcmp(arguments[i], "-Xcheck:nabounds") == 0;

    for (auto* group : {useCriticalRegions, callMethodsOfEveryType, callUnusualMethods, lookUpMembers, useClasses,
                        makeObjects, useFields, useArrays, useStrings, throwExceptions, holdReferences, registerNatives,
                        useMonitors, useDirectBuffers}) {
        // Each group gets a frame of its own, so its local references go away before the next one
        // starts. The exception check in between keeps a forgotten exception from upsetting the
        // groups that follow.
        env->PushLocalFrame(16);
        group();
        CHECK(!env->ExceptionCheck());
        env->PopLocalFrame(nullptr);
    }
    vm->DestroyJavaVM();
    return failedChecks;
}
