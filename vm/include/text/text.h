// Data conversion between byte strings, UTF-16, modified UTF-8, the platform's encoding and Java strings.
//
// An operation that answers a new Java string answers null, with an exception pending, when it cannot make one.
// Sizes of buffers count the terminating zero.
#pragma once

#include "diagnostics/diagnostics.h"
#include "facade.h"
#include "jni.h"

// One character for each byte. A text shorter than `length` is padded with zero characters.
Object* dcCString2JavaString(ExecEnv* ee, const char* text, int32_t length);
char* dcInt642CString(ExecEnv* ee, int64_t value, char* buffer, size_t size);
// The low byte of each character, inside a new Java array: never free it, and keep the pointer on the stack.
char* dcJavaString2NewCString(ExecEnv* ee, Object* string);
// The low byte of each character, cut to fit.
char* dcJavaString2CString(ExecEnv* ee, Object* string, char* buffer, size_t size);
// The class library's converter allocates the text, which the caller frees with `free`.
const char* dcJavaString2NewPlatformString(ExecEnv* ee, jstring string);
// As many whole characters as fit. Without a buffer, one from sysMalloc, or null with nothing raised.
char* dcJavaString2UTF(ExecEnv* ee, Object* string, char* buffer, size_t size);
// The whole name with slashes for dots; in a block from sysMalloc when the buffer is null or too small. Null with
// nothing raised when the string holds a slash.
char* dcJavaString2ClassName(ExecEnv* ee, Object* string, char* buffer, size_t size);
Object* dcPlatformString2JavaString(ExecEnv* ee, const char* text, int32_t length);
// Like dcJavaString2UTF.
char* dcUnicode2UTF(ExecEnv* ee, const uint16_t* chars, size_t count, char* buffer, size_t size);
// The size of the buffer that dcUnicode2UTF needs.
size_t dcUnicode2UTFLength(ExecEnv* ee, const uint16_t* chars, size_t count);
// A lenient conversion takes a broken lead byte for the character of that value, a strict one for U+0080.
Object* dcUTF2JavaString(ExecEnv* ee, const char* text, bool lenient);
// Interned, and with dots for slashes.
Object* dcUTFClassName2JavaString(ExecEnv* ee, const char* name);
// Decodes one character of a terminated text and steps over it.
uint16_t dcUTF2UnicodeNext(ExecEnv* ee, const char** cursor, bool lenient);
// Whether the bytes may be a Utf8 constant of a class file.
int dcVerifyUTF8(ExecEnv* ee, const char* bytes, int32_t length);
// Writes data conversion's section of a text dump.
DumpSectionWriter dcDumpRoutine;

// clang-format off
#define DC_FACADE_SLOTS(SLOT, EMPTY) \
    SLOT(dcCString2JavaString) SLOT(dcInt642CString) SLOT(dcJavaString2NewCString) SLOT(dcJavaString2CString) \
    SLOT(dcJavaString2NewPlatformString) SLOT(dcJavaString2UTF) SLOT(dcJavaString2ClassName) \
    SLOT(dcPlatformString2JavaString) SLOT(dcUnicode2UTF) SLOT(dcUnicode2UTFLength) SLOT(dcUTF2JavaString) \
    SLOT(dcUTFClassName2JavaString) SLOT(dcUTF2UnicodeNext) SLOT(dcVerifyUTF8) SLOT(dcDumpRoutine)
// clang-format on

// The class library's converters, each looked up when it is first needed.
struct DcStaticBlock {
    FacadeHeader header;
    const char*(JNICALL* stringPlatformCharsEntry)(JNIEnv* env, jstring string, jboolean* isCopy);
    jstring(JNICALL* newStringPlatformEntry)(JNIEnv* env, const char* text);
};
static_assert(sizeof(DcStaticBlock) == 24);

struct dcFacade {
    FacadeHeader header;
    DC_FACADE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
    DcStaticBlock* data;
};
static_assert(sizeof(dcFacade) == 80);

int dcInit(JvmInstance* instance, dcFacade* facade);

// Installs the traced or the plain builds of the busiest slots. Answers 0.
int dcSetHighUseVariants(ExecEnv* ee, int on);

// A short text for a reference, safe even for a damaged one. Allocates nothing; `size` is at least 10.
const char* obj2cstr(Object* object, char* buffer, size_t size);
// The same in one static buffer, which the next call overwrites.
const char* obj2cstrStatic(Object* object);

// "int[]" for the code of int arrays; "N/A" for a code that names no type.
const char* dcGetArrayTypeName(int typeCode);
