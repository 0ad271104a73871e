/*
 * The machine's extensions of the invocation interface. GetEnv with EJVM_VERSION answers a pointer to a pointer to the
 * table below; the same three functions also follow the standard ones in the JavaVM's own table. Each attaches the
 * calling thread.
 */
#ifndef HEIRLOOM_EJVM_H
#define HEIRLOOM_EJVM_H

#include "jni.h"

#define EJVM_VERSION 0x7e010001

#define EJVM_QUERY_THREADS_ALIVE 1     /* is more than one thread alive? */
#define EJVM_QUERY_TRANSIENT_ENTRIES 2 /* would a reset discard objects that await finalisation? */

typedef struct VMStateQuery {
    jint kind;
    jint reserved1;
    jboolean answer;
    jboolean reserved2[7];
} VMStateQuery;

typedef struct EjvmFunctions {
    /* JNI_EINVAL unless the machine is resettable; JNI_ERR when the reset fails. */
    jint(JNICALL* resetJavaVM)(JavaVM* vm);
    /* Stops with JNI_EINVAL at a query of an unknown kind. */
    jint(JNICALL* queryVMState)(JavaVM* vm, VMStateQuery* queries, jint count);
    /* Always stores the number of areas; JNI_EINVAL when the buffer has no room for 24 bytes about each. */
    jint(JNICALL* getHeapAreas)(JavaVM* vm, jint* count, void* buffer, jint bufferSize);
} EjvmFunctions;

typedef struct EjvmInterface {
    char eyecatcher[4]; /* "EJVM" */
    jint size;
    jint version;
    jint modification;
    JavaVM* vm;
    EjvmFunctions functions;
} EjvmInterface;

#endif
