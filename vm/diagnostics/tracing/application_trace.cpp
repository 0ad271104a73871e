// Trace points of Java applications, through the natives of com.kyx.jvm.Trace.

#include <algorithm>
#include <cstring>

#include "classes/class_model.h"
#include "core/jni_env.h"
#include "diagnostics_state.h"
#include "instance.h"
#include "storage/object.h"
#include "support/host_memory.h"

// Binds the natives of the trace class and carries their calls into the trace engine.
// dgProcessApplids names applications, reserves their point counts and sets applicationTraceOn; it
// must come before dgInitJavaTrace, or nativeFor leaves trace and registerApplication unbound.
// Java code then registers an application with its templates, which fixes its number of points,
// and dgJavaTrace checks handle and number against that before it records. The variable below
// holds the id of the point in hand while dgTraceEntry runs, for the formatter's message about a
// truncated string.
constinit thread_local TracePointId dgApplicationPointFormatted = 0;

namespace {

constexpr char kTraceClassName[] = "com/kyx/jvm/Trace";

// Takes one parameter off the front of a signature.
TraceArgument takeArgument(const char*& signature) {
    // The signature must stand on a parameter here, not on ')'. From "ILjava/lang/String;[J)"
    // three calls give Word, JavaString and Word: an array is judged by its '[' and is a reference
    // whatever it holds.
    const char* type = signature;
    signature += std::strspn(signature, "[");
    signature = *signature == 'L' ? std::strchr(signature, ';') + 1 : signature + 1;
    switch (*type) {
        case 'J':
        case 'D': return TraceArgument::Long;
        case 'B': return TraceArgument::Byte;
        case 'C': return TraceArgument::Short;
        default:
            return std::string_view(type, signature) == "Ljava/lang/String;" ? TraceArgument::JavaString
                                                                             : TraceArgument::Word;
    }
}

// Serves every overload: the values lie behind `number` as the method's signature has them.
void JNICALL dgJavaTrace(JNIEnv* env, jclass, jint handle, jint number, ...) {
    // Such a handle is ignored without an exception, for example the negative JNI_ENOMEM that a
    // failed registration answers.
    if (handle <= 0) return;
    JniBracket bracket(env);
    // Handles start at 1, so handle 1 has its count at index 0. The count is read after the handle
    // is known to be in range.
    if (handle > dgData.applicationCount || number < 0 || number >= dgData.applicationPointCounts[handle - 1]) {
        xeSignalException(bracket.ee(), "java/lang/ArrayIndexOutOfBoundsException", nullptr, nullptr);
        return;
    }
    TracePointId id = ztServer().applicationPoint(ztCurrentThread(), handle, number);
    if (id == 0) return;

    char argumentTemplate[256] = {};
    // The methods bound to this function must begin with two int parameters. A Java method has at
    // most 255 words of parameters, so at most 253 kinds follow, and the array keeps a zero behind
    // them.
    const char* signature = jvm.xe.xeCurrentMethod(bracket.ee())->signature + std::strlen("(II");
    for (char* kind = argumentTemplate; *signature != ')'; kind++) *kind = static_cast<char>(takeArgument(signature));

    va_list values;
    va_start(values, number);
    dgApplicationPointFormatted = id;
    dgTraceEntry(id, argumentTemplate, values);
    dgApplicationPointFormatted = 0;
    va_end(values);
}

// Private copies of the texts of a String array, up to the first that cannot be had, and then null.
class TemplateList : NonCopyable {
public:
    ~TemplateList() {
        for (char* text : texts_) {
            if (text) sysFree(text);
        }
    }

    [[nodiscard]] bool copy(JNIEnv* env, jobjectArray array, jsize length) {
        // False means that the list itself could not be had. A text that fails shortens the list,
        // and the answer is still true.
        if (!texts_.resize(length + 1)) return false;
        for (jsize index = 0; index < length; index++) {
            jobject element = env->GetObjectArrayElement(array, index);
            texts_[index] = element ? jvm.dc.dcJavaString2UTF(eeGetFromJNIEnv(env), objectOf(element), nullptr, 0) : nullptr;
            // Dropped in each round, so that a long array does not pile up local references.
            env->DeleteLocalRef(element);
            if (!texts_[index]) break;
        }
        return true;
    }

    const char* const* texts() const { return texts_.data(); }

private:
    HostVector<char*> texts_;
};

jint JNICALL dgJavaRegisterApplication(JNIEnv* env, jclass, jstring name, jobjectArray templates) {
    JniBracket bracket(env);
    HostPtr<char> nameText(name ? jvm.dc.dcJavaString2UTF(bracket.ee(), objectOf(name), nullptr, 0) : nullptr);
    // A null array counts as length 0, so copy never touches it and the engine gets a list that
    // holds just the final null.
    jsize length = templates ? env->GetArrayLength(templates) : 0;
    if (length == 0) DG_DEBUG("Null template array");
    TemplateList list;
    if (!nameText || !list.copy(env, templates, length)) return JNI_ENOMEM;

    int handle = ztServer().registerApplication(ztCurrentThread(), nameText.get(), list.texts());
    // A handle beyond applicationCount has no place among the counts. Length 0 is stored as 1, so
    // an application without templates still has the point number 0, while number 1 raises the
    // exception in dgJavaTrace.
    if (handle >= 1 && handle <= dgData.applicationCount) dgData.applicationPointCounts[handle - 1] = std::max(length, 1);
    return handle;
}

void* nativeFor(std::string_view method) {
    if (method == "getMicros") return reinterpret_cast<void*>(dgGetMicros);
    if (!jvm.dg.applicationTraceOn) return nullptr;
    if (method == "trace") return reinterpret_cast<void*>(dgJavaTrace);
    return method == "registerApplication" ? reinterpret_cast<void*>(dgJavaRegisterApplication) : nullptr;
}

int dgInitTraceClass(ExecEnv* ee) {
    ClassBlock* traceClass = jvm.cl.clFindSystemClass(ee, kTraceClassName, true);
    if (!traceClass || ee->exceptionPending) {
        jio_fprintf(stderr, "JVMDG080: Cannot find class %s\n", kTraceClassName);
        return JNI_ERR;
    }
    jvm.xe.xeRunStaticMethod(ee, traceClass, "initializeTrace", "()V");
    // Noted before the binding, which goes ahead even after an exception; the caller still gets
    // JNI_ERR.
    const bool threw = ee->exceptionPending;
    if (threw) {
        jio_fprintf(stderr, "JVMDG081: Exception %s occurred during trace initialization\n",
                    ee->pendingException->methodTable->clazz->name);
    }
    for (MethodBlock& method : traceClass->declaredMethods()) {
        void* code = method.isNative() ? nativeFor(method.name) : nullptr;
        if (code) jvm.xe.xeSetInvoker(ee, &method, InvokerReason::NativeRegistered, code);
    }
    return threw ? JNI_ERR : JNI_OK;
}

// The keyword may come both from the properties file and from a system property.
bool makeRoomForApplications(size_t more) {
    size_t count = dgData.applicationCount;
    auto* counts = static_cast<int32_t*>(sysRealloc(dgData.applicationPointCounts, (count + more) * sizeof(int32_t)));
    if (!counts) return false;
    // A count of 0 makes dgJavaTrace refuse all numbers of an application that has been named but
    // not yet registered from Java. applicationCount itself is raised in nameApplication, one by
    // one.
    std::fill_n(counts + count, more, 0);
    dgData.applicationPointCounts = counts;
    return true;
}

int nameApplication(const char* name) {
    if (*name == '\0') {
        jio_fprintf(stderr, "JVMDG140: Invalid applid specified\n");
        return JNI_EINVAL;
    }
    if (int status = ztServer().registerApplication(ztCurrentThread(), name, nullptr)) return status;
    dgData.applicationCount++;
    DG_DEBUG("Applid %s registered", name);
    return JNI_OK;
}

}  // namespace

int dgProcessApplids(const char* list) {
    if (*list == '\0') {
        jio_fprintf(stderr, "JVMDG142: At least one applid is required\n");
        return JNI_EINVAL;
    }
    // strsep cuts this copy in place, so it ends up as separate names.
    char* rest = dgData.applicationNames = sysStrdup(list);
    // "a,b,c" has two commas and needs three places. In "a,,b" the empty field ends the loop with
    // JNI_EINVAL, and "a" stays registered.
    if (!rest || !makeRoomForApplications(std::ranges::count(std::string_view(list), ',') + 1)) {
        jio_fprintf(stderr, "JVMDG141: Out of memory handling applids\n");
        return JNI_ENOMEM;
    }
    jvm.dg.applicationTraceOn = 1;
    int status = JNI_OK;
    while (status == JNI_OK && rest) status = nameApplication(strsep(&rest, ","));
    return status;
}

int dgInitJavaTrace(ExecEnv* ee) {
    DG_DEBUG("Initialization Phase II entered");
    int status = dgInitTraceClass(ee);
    dgData.javaTraceReady = dgData.traceActivated;
    return status;
}
