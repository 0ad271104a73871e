// The copies of array elements that -Xcheck:nabounds hands out, each in fresh pages of its own:
//
//     | critical | length | front guard | data ... | back guard | 4 spare bytes |
//                                       ^ what native code gets

#include <cstring>

#include "checks.h"
#include "instance.h"
#include "support/ordering.h"

namespace jni {
namespace {

// Surrounds a copy of array elements with guard bytes, so that native writes just outside the
// array show up on release. CopyArray maps a block, fills the header, guards and data, gives the
// original elements back and hands out the data address. checked_jni_FreeArray steps back from
// that address to the header, tests it, writes the data into the array and then compares the
// guards. Between the two calls the header in the block is the only record of the copy.
constexpr int32_t kGuardSize = 80;
constexpr int8_t kGuardValue = 5;
constexpr size_t kPageSize = 4096;

// The header lies directly in front of the data, and the back guard is found through `length`. An
// overwritten length therefore moves the back guard as well, which is why the length is compared
// with the array before it is used.
struct GuardedArrayCopy {
    uint8_t critical;
    uint32_t length;  // of the data, in bytes
    int8_t frontGuard[kGuardSize];

    // Mapping, committing, decommitting and unmapping must all use this one size. For ten jints it
    // is 88 + 40 + 80 + 4 = 212 bytes.
    static size_t sizeFor(uint32_t length) { return sizeof(GuardedArrayCopy) + length + kGuardSize + 4; }
    static GuardedArrayCopy* around(void* data) { return static_cast<GuardedArrayCopy*>(data) - 1; }

    int8_t* data() { return reinterpret_cast<int8_t*>(this + 1); }
    int8_t* backGuard() { return data() + length; }
};
// One byte, three of padding, four for the length and 80 of guard make 88. That is a multiple of
// 8, so in a page-aligned block the data is aligned for jlong and jdouble too.
static_assert(sizeof(GuardedArrayCopy) == 88);

uint32_t byteLengthOf(const Object* array, uint32_t length) { return length * elementSizeOf(array->arrayType()); }

const char* elementTypeName(ArrayType type) {
    switch (type) {
        case ArrayType::Boolean: return "jboolean";
        case ArrayType::Char: return "jchar";
        case ArrayType::Float: return "jfloat";
        case ArrayType::Double: return "jdouble";
        case ArrayType::Byte: return "jbyte";
        case ArrayType::Short: return "jshort";
        case ArrayType::Int: return "jint";
        case ArrayType::Long: return "jlong";
        default: return "<unknown>";
    }
}

// Prints only under verbose JNI. The sizes are cast to int because %d in a variadic call needs
// exactly that type.
void announce(const char* operation, JNIEnv* env, const void* block, size_t mapped, bool critical, uint32_t length) {
    if (!vmOptions.verboseJNI) return;
    jio_fprintf(stderr, "[%s%s: ee = %p, map = %p+%d, l = %d]\n", operation, critical ? "Critical" : "", env, block,
                static_cast<int>(mapped), static_cast<int>(length));
}

// Offsets count from the start of the data: the front guard covers -80 to -1, the back guard
// starts at `length`. Storing 0 in element 3 of a three-element jint array changes the byte at
// offset 12 from 5 to 0, and that is what the text reports.
void checkGuardByte(JNIEnv* env, GuardedArrayCopy* copy, const int8_t* byte, ArrayType type) {
    if (*byte == kGuardValue) return;
    char text[1024];
    jio_snprintf(text, sizeof(text),
                 "corrupted array (address %p, type %s), guard value `%d' at offset %d bytes was changed to `%d'",
                 copy->data(), elementTypeName(type), kGuardValue, static_cast<int>(byte - copy->data()), *byte);
    reportMisuse(env, text);
}

void freeCopy(JNIEnv* env, GuardedArrayCopy* copy) {
    // The header goes away with the pages, so both values are read before the memory is released.
    // Afterwards `copy` serves only as an address to print.
    const bool critical = copy->critical;
    const uint32_t length = copy->length;
    size_t released = 0;
    sysDecommitMem(copy, GuardedArrayCopy::sizeFor(length), &released);
    sysUnmapMem(copy, GuardedArrayCopy::sizeFor(length), &released);
    announce("FreeArray", env, copy, released, critical, length);
}

}  // namespace

void* CopyArray(JNIEnv* env, jarray array, void* elements, int32_t elementSize, jboolean* isCopy, bool critical) {
    const uint32_t length = static_cast<uint32_t>(jniLiveTable.GetArrayLength(env, array)) * elementSize;
    size_t mapped = 0;
    void* region = sysMapMem(GuardedArrayCopy::sizeFor(length), &mapped);
    if (!region) reportMisuse(env, "nabounds/CopyArray: sysMapMem failed");
    auto* copy = static_cast<GuardedArrayCopy*>(sysCommitMem(region, GuardedArrayCopy::sizeFor(length), &mapped));
    if (!copy) reportMisuse(env, "nabounds/CopyArray: sysCommitMem failed");

    copy->critical = critical;
    copy->length = length;
    std::memset(copy->frontGuard, kGuardValue, kGuardSize);
    // The elements must be copied before the release below, after which the pointer may no longer
    // be valid.
    std::memcpy(copy->data(), elements, length);
    std::memset(copy->backGuard(), kGuardValue, kGuardSize);
    announce("CopyArray", env, copy, mapped, critical, length);
    if (isCopy) *isCopy = JNI_TRUE;

    // The eight releases of elements are one function, so any of them will do.
    if (critical) {
        jniLiveTable.ReleasePrimitiveArrayCritical(env, array, elements, 0);
    } else {
        jniLiveTable.ReleaseBooleanArrayElements(env, static_cast<jbooleanArray>(array),
                                                 static_cast<jboolean*>(elements), 0);
    }
    return copy->data();
}

void checked_jni_FreeArray(JNIEnv* env, jarray handle, void* data, jint mode, const char* complaintAboutCopy) {
    const Object* array = objectOf(handle);
    if (!array) reportMisuse(env, "NULL handle encountered in checked_jni_FreeArray");
    // A copy of another array, or one whose header has been overwritten, must not be written into the heap.
    GuardedArrayCopy* copy = GuardedArrayCopy::around(data);
    // The alignment is tested first, so the length is not read from an address that cannot be a
    // header. Data at 0x10058 gives a header at 0x10000, which passes; a pointer moved on by one
    // jint gives 0x10004 and is reported.
    if (addressOf(copy) % kPageSize != 0 || copy->length != byteLengthOf(array, array->length)) {
        reportMisuse(env, complaintAboutCopy);
    }
    std::memcpy(array->data(), data, copy->length);
    keepAlive(array);

    // Both guards are walked together from their lowest bytes, and the first changed byte ends the
    // process with its report.
    for (int32_t i = 0; i < kGuardSize; i++) {
        checkGuardByte(env, copy, &copy->frontGuard[i], array->arrayType());
        checkGuardByte(env, copy, &copy->backGuard()[i], array->arrayType());
    }
    // After JNI_COMMIT the block stays mapped with its header and guards, so native code can go on
    // using it and release it later.
    if (mode != JNI_COMMIT) freeCopy(env, copy);
}

}  // namespace jni
