// Reaches, as a tool library would, the slots that no Java program can.
#include <cstring>

#include "classes/class_context.h"
#include "instance.h"

namespace {

// The environment pointer is taken to be the address of the ExecEnv itself.
ExecEnv* eeOf(JNIEnv* env) { return reinterpret_cast<ExecEnv*>(env); }
clFacade& clOf(JNIEnv* env) { return eeOf(env)->instance->cl; }
// A handle points to a slot that holds the object's address, hence the extra dereference; a null
// handle gives a null object.
Object* objectOf(jobject handle) { return handle ? *reinterpret_cast<Object**>(handle) : nullptr; }

struct Search {
    Object* wanted;
    int found;
};

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_FacadeServices_setOldReflection(JNIEnv* env, jclass, jboolean on) {
    clOf(env).clSetOldReflectionMode(eeOf(env), on);
}

JNIEXPORT jint JNICALL Java_FacadeServices_publicFields(JNIEnv* env, jclass, jclass type) {
    return clOf(env).clGetClassDeclaredFields(eeOf(env), ClassBlock::from(objectOf(type)), false)->length;
}

// How many loaders are said to have defined the class.
JNIEXPORT jint JNICALL Java_FacadeServices_definers(JNIEnv* env, jclass, jclass type) {
    Search search{objectOf(type), 0};
    // Captures nothing, so that it converts to a plain function pointer; the state travels through
    // argument. A class reported under a loader other than the one in its own context is not
    // counted.
    auto count = [](ExecEnv*, ClassBlock* clazz, Object* loader, void* argument) {
        auto* search = static_cast<Search*>(argument);
        if (clazz->asObject() == search->wanted && clazz->context.loader == loader) search->found++;
        return 0;
    };
    clOf(env).clEnumerateAllLoaderClasses(eeOf(env), count, &search);
    return search.found;
}

JNIEXPORT jboolean JNICALL Java_FacadeServices_knows(JNIEnv* env, jclass, jobject loader, jclass type) {
    // Compares bare addresses, so it relies on a ClassBlock starting at the address of its class
    // object. The callback's nonzero answer is what the enumeration is expected to hand back.
    auto isWanted = [](ExecEnv*, ClassBlock* clazz, void* wanted) -> int { return clazz == wanted; };
    return clOf(env).clEnumerateLoaderClasses(eeOf(env), objectOf(loader), isWanted, objectOf(type)) != 0;
}

JNIEXPORT jboolean JNICALL Java_FacadeServices_findsMethodsByAddress(JNIEnv* env, jclass self) {
    auto methodAt = [&](const void* pc) { return clOf(env).clFindMethodForPC(eeOf(env), pc); };
    // The method ID is used directly as a pointer to the MethodBlock.
    auto* main = reinterpret_cast<MethodBlock*>(env->GetStaticMethodID(self, "main", "([Ljava/lang/String;)V"));
    MethodBlock* native = methodAt(reinterpret_cast<void*>(Java_FacadeServices_findsMethodsByAddress));
    // The code range is half open: its first and last bytes belong to main, while the address just
    // past them must not. A stack address such as &native must yield no method, and this
    // function's own entry address must yield its own method.
    return methodAt(main->code) == main && methodAt(main->code + main->codeLength - 1) == main
           && methodAt(main->code + main->codeLength) != main && !methodAt(&native) && native
           && strcmp(native->name, "findsMethodsByAddress") == 0;
}

// Resolves every entry of the class's pool, and answers how many are left unresolved.
JNIEXPORT jint JNICALL Java_FacadeServices_resolveAll(JNIEnv* env, jclass, jclass type) {
    ClassBlock* clazz = ClassBlock::from(objectOf(type));
    jint unresolved = 0;
    // Slot 0 of a class file's constant pool is unused, so the walk starts at 1. The count fits in
    // 16 bits and the index stops at it without wrapping.
    for (uint16_t index = 1; index < clazz->constantPoolCount; index++) {
        clOf(env).clResolveConstantPoolEntry(eeOf(env), clazz, clazz->constantPool, index, ~0u, true);
        // The outcome is read back from the pool, not from the call's result.
        if (!clazz->constantPool->isResolved(index)) unresolved++;
    }
    return unresolved;
}
}
