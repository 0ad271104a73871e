// The trace points of JNI, which shares the core interface's numbers. Those named after a plain function fire only
// while the traced set is live; those of the routines that both sets share, and the events, always do.
#pragma once

#include "diagnostics/trace.h"

// The functions that exist for each type are numbered in blocks: first the entry of every type, then the exits. Such a
// function is a SPLIT row, which gives both numbers.
// clang-format off
#define JNI_PRIMITIVE_BLOCK(SPLIT, entry, exit, prefix, suffix) \
    SPLIT((entry) + 0, (exit) + 0, prefix##Boolean##suffix) \
    SPLIT((entry) + 1, (exit) + 1, prefix##Byte##suffix) \
    SPLIT((entry) + 2, (exit) + 2, prefix##Short##suffix) \
    SPLIT((entry) + 3, (exit) + 3, prefix##Char##suffix) \
    SPLIT((entry) + 4, (exit) + 4, prefix##Int##suffix) \
    SPLIT((entry) + 5, (exit) + 5, prefix##Long##suffix) \
    SPLIT((entry) + 6, (exit) + 6, prefix##Float##suffix) \
    SPLIT((entry) + 7, (exit) + 7, prefix##Double##suffix)

#define JNI_VALUE_BLOCK(SPLIT, base, prefix, suffix) \
    SPLIT(base, (base) + 9, prefix##Object##suffix) \
    JNI_PRIMITIVE_BLOCK(SPLIT, (base) + 1, (base) + 10, prefix, suffix)

#define JNI_CALL_BLOCKS(SPLIT, base, prefix) \
    JNI_VALUE_BLOCK(SPLIT, base, prefix, Method) \
    JNI_VALUE_BLOCK(SPLIT, (base) + 18, prefix, MethodV) \
    JNI_VALUE_BLOCK(SPLIT, (base) + 36, prefix, MethodA)

#define JNI_SPLIT_POINTS(SPLIT) \
    JNI_CALL_BLOCKS(SPLIT, 509, checked_jni_Call) \
    JNI_CALL_BLOCKS(SPLIT, 563, checked_jni_CallNonvirtual) \
    JNI_VALUE_BLOCK(SPLIT, 617, checked_jni_Get, Field) \
    JNI_VALUE_BLOCK(SPLIT, 635, checked_jni_Set, Field) \
    JNI_CALL_BLOCKS(SPLIT, 653, checked_jni_CallStatic) \
    JNI_VALUE_BLOCK(SPLIT, 707, checked_jni_GetStatic, Field) \
    JNI_VALUE_BLOCK(SPLIT, 725, checked_jni_SetStatic, Field) \
    JNI_PRIMITIVE_BLOCK(SPLIT, 751, 759, checked_jni_Get, ArrayElements) \
    JNI_PRIMITIVE_BLOCK(SPLIT, 767, 775, checked_jni_Release, ArrayElements) \
    JNI_PRIMITIVE_BLOCK(SPLIT, 783, 791, checked_jni_Get, ArrayRegion) \
    JNI_PRIMITIVE_BLOCK(SPLIT, 799, 807, checked_jni_Set, ArrayRegion) \
    JNI_CALL_BLOCKS(SPLIT, 0x6df, jni_Call) \
    JNI_CALL_BLOCKS(SPLIT, 0x715, jni_CallNonvirtual) \
    JNI_VALUE_BLOCK(SPLIT, 0x74b, jni_Get, Field) \
    JNI_VALUE_BLOCK(SPLIT, 0x75d, jni_Set, Field) \
    JNI_CALL_BLOCKS(SPLIT, 0x76f, jni_CallStatic) \
    JNI_VALUE_BLOCK(SPLIT, 0x7a5, jni_GetStatic, Field) \
    JNI_VALUE_BLOCK(SPLIT, 0x7b7, jni_SetStatic, Field) \
    SPLIT(379, 382, checked_jni_CheckClass) \
    SPLIT(0x62f, 0x631, jniFindMethod) \
    SPLIT(0x87c, 0x87e, jni_NewDirectByteBuffer) \
    SPLIT(0x87f, 0x881, jni_GetDirectBufferAddress) \
    SPLIT(0x882, 0x884, jni_GetDirectBufferCapacity)

#define JNI_TRACE_POINTS(CALL, EVENT) \
    EVENT(377, checked_jni_BadRef) \
    EVENT(378, checked_jni_CheckRef) \
    EVENT(380, checked_jni_NullClass) \
    EVENT(381, checked_jni_NotAClass) \
    EVENT(383, checked_jni_GetVersion) \
    CALL(384, checked_jni_DefineClass) \
    EVENT(386, checked_jni_FindClass) \
    CALL(387, checked_jni_FromReflectedMethod) \
    CALL(389, checked_jni_FromReflectedField) \
    CALL(391, checked_jni_ToReflectedMethod) \
    CALL(393, checked_jni_GetSuperclass) \
    CALL(395, checked_jni_IsAssignableFrom) \
    CALL(397, checked_jni_ToReflectedField) \
    CALL(399, checked_jni_Throw) \
    CALL(401, checked_jni_ThrowNew) \
    EVENT(403, checked_jni_ExceptionOccurred) \
    EVENT(404, checked_jni_ExceptionDescribe) \
    EVENT(405, checked_jni_ExceptionClear) \
    EVENT(406, checked_jni_FatalError) \
    CALL(407, checked_jni_PushLocalFrame) \
    CALL(409, checked_jni_PopLocalFrame) \
    CALL(411, checked_jni_NewGlobalRef) \
    CALL(413, checked_jni_DeleteGlobalRef) \
    CALL(415, checked_jni_DeleteLocalRef) \
    CALL(417, checked_jni_IsSameObject) \
    CALL(419, checked_jni_NewLocalRef) \
    CALL(421, checked_jni_EnsureLocalCapacity) \
    CALL(423, checked_jni_AllocObject) \
    CALL(425, checked_jni_NewObject) \
    CALL(427, checked_jni_NewObjectV) \
    CALL(429, checked_jni_NewObjectA) \
    CALL(431, checked_jni_GetObjectClass) \
    CALL(433, checked_jni_IsInstanceOf) \
    CALL(435, checked_jni_GetMethodID) \
    CALL(437, checked_jni_CallVoidMethod) \
    CALL(439, checked_jni_CallVoidMethodV) \
    CALL(441, checked_jni_CallVoidMethodA) \
    CALL(443, checked_jni_CallNonvirtualVoidMethod) \
    CALL(445, checked_jni_CallNonvirtualVoidMethodV) \
    CALL(447, checked_jni_CallNonvirtualVoidMethodA) \
    CALL(449, checked_jni_GetFieldID) \
    CALL(451, checked_jni_GetStaticMethodID) \
    CALL(453, checked_jni_CallStaticVoidMethod) \
    CALL(455, checked_jni_CallStaticVoidMethodV) \
    CALL(457, checked_jni_CallStaticVoidMethodA) \
    CALL(459, checked_jni_GetStaticFieldID) \
    CALL(461, checked_jni_NewString) \
    CALL(463, checked_jni_GetStringLength) \
    CALL(465, checked_jni_GetStringChars) \
    CALL(467, checked_jni_ReleaseStringChars) \
    CALL(469, checked_jni_NewStringUTF) \
    CALL(471, checked_jni_GetStringUTFLength) \
    CALL(473, checked_jni_GetStringUTFChars) \
    CALL(475, checked_jni_ReleaseStringUTFChars) \
    CALL(477, checked_jni_GetArrayLength) \
    EVENT(479, checked_jni_NewObjectArray) \
    CALL(480, checked_jni_GetObjectArrayElement) \
    CALL(482, checked_jni_SetObjectArrayElement) \
    EVENT(484, checked_jni_RegisterNatives) \
    EVENT(485, checked_jni_UnregisterNatives) \
    CALL(486, checked_jni_MonitorEnter) \
    CALL(488, checked_jni_MonitorExit) \
    EVENT(490, checked_jni_GetJavaVM) \
    CALL(491, checked_jni_GetStringRegion) \
    CALL(493, checked_jni_GetStringUTFRegion) \
    CALL(495, checked_jni_GetPrimitiveArrayCritical) \
    CALL(497, checked_jni_ReleasePrimitiveArrayCritical) \
    CALL(499, checked_jni_GetStringCritical) \
    CALL(501, checked_jni_ReleaseStringCritical) \
    CALL(503, checked_jni_NewWeakGlobalRef) \
    CALL(505, checked_jni_DeleteWeakGlobalRef) \
    CALL(507, checked_jni_ExceptionCheck) \
    EVENT(743, checked_jni_NewBooleanArray) \
    EVENT(744, checked_jni_NewByteArray) \
    EVENT(745, checked_jni_NewShortArray) \
    EVENT(746, checked_jni_NewCharArray) \
    EVENT(747, checked_jni_NewIntArray) \
    EVENT(748, checked_jni_NewLongArray) \
    EVENT(749, checked_jni_NewFloatArray) \
    EVENT(750, checked_jni_NewDoubleArray) \
    CALL(0x62d, jniResolveFieldID) \
    EVENT(0x630, jniFindMethodFailed) \
    CALL(0x632, jniResolveMethodID) \
    CALL(0x634, jniInvokeMethod) \
    CALL(0x636, jniConstructObject) \
    EVENT(0x638, jni_GetVersion) \
    CALL(0x639, jni_DefineClass) \
    CALL(0x63b, jni_FindClass) \
    CALL(0x63d, jni_FromReflectedMethod) \
    CALL(0x63f, jni_FromReflectedField) \
    CALL(0x641, jni_ToReflectedMethod) \
    CALL(0x643, jni_GetSuperclass) \
    CALL(0x645, jni_IsAssignableFrom) \
    CALL(0x647, jni_ToReflectedField) \
    CALL(0x649, jni_Throw) \
    CALL(0x64b, jni_ThrowNew) \
    EVENT(0x64d, jni_ExceptionOccurred) \
    EVENT(0x64e, jni_ExceptionDescribe) \
    EVENT(0x64f, jni_ExceptionClear) \
    EVENT(0x650, jni_FatalError) \
    CALL(0x651, jni_PushLocalFrame) \
    CALL(0x653, jni_PopLocalFrame) \
    CALL(0x655, jni_NewGlobalRef) \
    CALL(0x657, jni_DeleteGlobalRef) \
    CALL(0x659, jni_DeleteLocalRef) \
    CALL(0x65b, jni_IsSameObject) \
    CALL(0x65d, jni_NewLocalRef) \
    CALL(0x65f, jni_EnsureLocalCapacity) \
    CALL(0x661, jni_AllocObject) \
    CALL(0x663, jni_NewObject) \
    CALL(0x665, jni_NewObjectV) \
    CALL(0x667, jni_NewObjectA) \
    CALL(0x669, jni_GetObjectClass) \
    CALL(0x66b, jni_IsInstanceOf) \
    CALL(0x66d, jni_GetMethodID) \
    CALL(0x66f, jni_CallVoidMethod) \
    CALL(0x671, jni_CallVoidMethodV) \
    CALL(0x673, jni_CallVoidMethodA) \
    CALL(0x675, jni_CallNonvirtualVoidMethod) \
    CALL(0x677, jni_CallNonvirtualVoidMethodV) \
    CALL(0x679, jni_CallNonvirtualVoidMethodA) \
    CALL(0x67b, jni_GetFieldID) \
    CALL(0x67d, jni_GetStaticMethodID) \
    CALL(0x67f, jni_CallStaticVoidMethod) \
    CALL(0x681, jni_CallStaticVoidMethodV) \
    CALL(0x683, jni_CallStaticVoidMethodA) \
    CALL(0x685, jni_GetStaticFieldID) \
    CALL(0x687, jni_NewString) \
    CALL(0x689, jni_GetStringLength) \
    CALL(0x68b, jni_GetStringChars) \
    CALL(0x68d, jni_ReleaseStringChars) \
    CALL(0x68f, jni_NewStringUTF) \
    CALL(0x691, jni_GetStringUTFLength) \
    CALL(0x693, jni_GetStringUTFChars) \
    CALL(0x695, jni_ReleaseStringUTFChars) \
    CALL(0x697, jni_GetArrayLength) \
    CALL(0x699, jni_NewObjectArray) \
    CALL(0x69b, jni_GetObjectArrayElement) \
    CALL(0x69d, jni_SetObjectArrayElement) \
    CALL(0x69f, jni_GetArrayElements) \
    CALL(0x6a1, jni_ReleaseArrayElements) \
    CALL(0x6a3, jni_GetArrayRegion) \
    CALL(0x6a5, jni_SetArrayRegion) \
    CALL(0x6a7, jni_RegisterNatives) \
    CALL(0x6a9, jni_UnregisterNatives) \
    CALL(0x6ab, jni_MonitorEnter) \
    CALL(0x6ad, jni_MonitorExit) \
    EVENT(0x6af, jni_GetJavaVM) \
    CALL(0x6b0, jni_GetStringRegion) \
    CALL(0x6b2, jni_GetStringUTFRegion) \
    CALL(0x6b4, jni_GetPrimitiveArrayCritical) \
    CALL(0x6b6, jni_ReleasePrimitiveArrayCritical) \
    CALL(0x6b8, jni_GetStringCritical) \
    CALL(0x6ba, jni_ReleaseStringCritical) \
    CALL(0x6bc, jni_NewWeakGlobalRef) \
    CALL(0x6be, jni_DeleteWeakGlobalRef) \
    CALL(0x6c0, jni_ExceptionCheck) \
    CALL(0x7c9, jni_NewBooleanArray) \
    CALL(0x7cb, jni_NewByteArray) \
    CALL(0x7cd, jni_NewShortArray) \
    CALL(0x7cf, jni_NewCharArray) \
    CALL(0x7d1, jni_NewIntArray) \
    CALL(0x7d3, jni_NewLongArray) \
    CALL(0x7d5, jni_NewFloatArray) \
    CALL(0x7d7, jni_NewDoubleArray) \
    EVENT(0x87d, jni_NewDirectByteBufferUnsupported) \
    EVENT(0x880, jni_GetDirectBufferAddressUnsupported) \
    EVENT(0x883, jni_GetDirectBufferCapacityUnsupported) \
    CALL(0x891, jniSetFunctionTable) \
    EVENT(0x933, jni_NewGlobalRefOfNull) \
    EVENT(0x979, jniFindMethodWithoutClass) \
    CALL(2430, jniInitEnv)
// clang-format on

DECLARE_TRACE_POINTS(ci, JNI_TRACE_POINTS)

namespace tp {
#define DECLARE_SPLIT_CALL(entry, exit, name) \
    inline constexpr TracedCall name{{TraceComponent::ci, entry}, {TraceComponent::ci, exit}};
JNI_SPLIT_POINTS(DECLARE_SPLIT_CALL)
#undef DECLARE_SPLIT_CALL
}  // namespace tp
