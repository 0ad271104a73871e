// Class loading: finding, defining, linking and resolving classes, and reflection on them.
//
// Unless a comment says otherwise, an operation that fails answers null or 0 and leaves an exception pending. A "name"
// is modified UTF-8 with slashes; a "name string" is a java/lang/String with dots. A null loader is the boot loader.
#pragma once

#include "diagnostics/diagnostics.h"
#include "facade.h"
#include "jni.h"

#include "classes/well_known.h"
#include "threads/exec_env.h"

struct ClDataArea;
struct ConstantPool;

// Called with the address of a word that holds a reference or null.
using ReferenceVisitor = void (*)(ExecEnv* ee, Object** slot, void* argument);

// An enumeration ends at the first answer that is not 0, and returns it.
using LoaderClassVisitor = int (*)(ExecEnv* ee, ClassBlock* clazz, void* argument);
using DefinedClassVisitor = int (*)(ExecEnv* ee, ClassBlock* clazz, Object* loader, void* argument);

struct NameAndSignature {
    const char* name;
    const char* signature;
};

// Which members a reflective look-up by name considers.
enum class MemberScope : int { Public = 0, Declared = 1 };

// ---- Start-up, in the order of use. Each answers 1 for success. ----

int clStartup(ExecEnv* ee);
int clBootstrapSharedClasses(ExecEnv* ee);
int clBootstrapReferenceClasses(ExecEnv* ee);
int clBootstrapSystemClasses(ExecEnv* ee);
int clBootstrapCharacterEncoding(ExecEnv* ee);
int clInitSystemClassLoader(ExecEnv* ee);
// Points a new thread at the machine's class tables.
int clInitThreadClassTables(ExecEnv* ee);

// ---- Finding and defining classes. A class that is found has its supertypes, but need not be linked. ----

// Exactly one of `name` and `nameString` may be null. A missing class raises NoClassDefFoundError with `throwError`,
// else ClassNotFoundException. The requester's protection domain must have access to the package.
ClassBlock* clFindClassFromClassLoader(ExecEnv* ee, const char* name, Object* nameString, bool initialize,
                                       Object* loader, ClassBlock* requester, bool throwError);
// Through the defining loader of `from`, or the boot loader when that is null.
ClassBlock* clFindClassFromClass(ExecEnv* ee, const char* name, bool initialize, ClassBlock* from);
ClassBlock* clFindSystemClass(ExecEnv* ee, const char* name, bool initialize);
// Raises nothing for a class that is merely missing.
ClassBlock* clFindBootstrapSystemClass(ExecEnv* ee, Object* nameString);
// These three never raise.
ClassBlock* clFindLoadedClass(ExecEnv* ee, Object* loader, Object* nameString);
ClassBlock* clFindPrimitiveClass(ExecEnv* ee, const char* name);
ClassBlock* clIsWellKnownClassName(ExecEnv* ee, const char* internedName);
// May have to create the class of an array.
ClassBlock* clGetObjectClass(ExecEnv* ee, Object* object);

// The recent answers of Class.forName. A miss raises nothing.
ClassBlock* clSearchForNameCache(ExecEnv* ee, Object* nameString, Object* loader, bool initialize);
void clAddToForNameCache(ExecEnv* ee, ClassBlock* clazz, Object* loader, Object* nameString);

// Without either name, the class file decides. `domainBytes` and `alternativeAllocator` serve the reusable mode.
ClassBlock* clDefineClass(ExecEnv* ee, const char* name, Object* nameString, Object* loader, const uint8_t* bytes,
                          size_t length, Object* domain, Object* signers, Object* domainBytes,
                          bool alternativeAllocator);
void clUnregisterNatives(ExecEnv* ee, ClassBlock* clazz);

// Verifies and prepares the class and its supertypes; clInitClass also initialises it. Test the pending exception.
void clLinkClass(ExecEnv* ee, ClassBlock* clazz);
// The first invariant of a linked class block that does not hold, in words, or null; null for a class that is not
// linked yet. Heap verification reports it for every class, and a debug build asserts it whenever a class is linked.
const char* clFindClassBlockFault(const ClassBlock* clazz);
void clInitClass(ExecEnv* ee, ClassBlock* clazz);

// ---- Class loaders ----

void clInitializeClassLoader(ExecEnv* ee, Object* loader);
void clFinalizeClassLoader(ExecEnv* ee, Object* loader);
// Tells the compiler that the loader's classes are going away.
void clUnloadLoaderClasses(ExecEnv* ee, Object* loader);
Object* clGetSystemClassLoader(ExecEnv* ee);
// The classes that each loader has defined; the classes that one loader has defined or initiated.
int clEnumerateAllLoaderClasses(ExecEnv* ee, DefinedClassVisitor visit, void* argument);
int clEnumerateLoaderClasses(ExecEnv* ee, Object* loader, LoaderClassVisitor visit, void* argument);

// The class-path element that a boot package (a name without a trailing slash) came from, or null. Never raises.
const char* clGetSystemPackage(ExecEnv* ee, const char* name);
// The caller frees the array, not the names, with sysFree. It is null when memory is short.
void clGetSystemPackages(ExecEnv* ee, const char*** names, int* count);

// The reusable mode: name spaces, and the two halves of a reset.
void clRegisterClassLoader(ExecEnv* ee, Object* loader, Object* other);
void clRegisterNewClassLoader(ExecEnv* ee, Object* loader, Object* nameSpaceLoader);
Object* clGetNameSpacePackageNames(ExecEnv* ee, Object* loader);
Object* clGetNameSpacePackage(ExecEnv* ee, Object* loader, Object* name);
int clAddNameSpacePackage(ExecEnv* ee, Object* loader, Object* name, Object* value);
int clRemoveSystemClassLoader(ExecEnv* ee);
int clReinitSystemClassLoader(ExecEnv* ee);

// ---- Type tests. They load nothing, and only clCheckCast raises. ----

// Null is an instance of everything.
int clIsInstanceOf(ExecEnv* ee, Object* object, ClassBlock* target);
// Also true for the class itself and for an interface that it implements. Not for array classes.
int clIsSubclassOf(ExecEnv* ee, ClassBlock* clazz, ClassBlock* target);
int clImplementsInterface(ExecEnv* ee, ClassBlock* clazz, ClassBlock* interface);
// Whether an array with these elements (a class, or null and a primitive type code) fits the array class.
int clIsArrayAssignable(ExecEnv* ee, ClassBlock* element, int typeCode, ClassBlock* targetArray);
int clIsArrayInstanceOf(ExecEnv* ee, Object* array, ClassBlock* targetArray);
// The same for an array class given by its three describing words, against any class.
int clIsArrayTypeAssignableTo(ExecEnv* ee, ClassBlock* component, int depth, int typeCode, ClassBlock* target);
// For any two classes, primitive and array classes included.
int clIsAssignableFrom(ExecEnv* ee, ClassBlock* source, ClassBlock* target);
void clCheckCast(ExecEnv* ee, Object* object, ClassBlock* target);

// ---- Access rules. They never raise, and a null `current` may do anything. ----

// `forResolution` admits the relaxations for trusted code.
int clCheckClassAccess(ExecEnv* ee, ClassBlock* current, ClassBlock* target, bool forResolution);
int clCheckMemberAccess(ExecEnv* ee, ClassBlock* current, ClassBlock* referenced, ClassBlock* memberClass,
                        uint32_t access, bool forResolution, bool protectedOff);
int clCheckMemberAccessFlags(ExecEnv* ee, ClassBlock* current, ClassBlock* memberClass, uint32_t access,
                             bool forResolution, bool protectedOff);
int clCheckMemberAccessDefault(ExecEnv* ee, ClassBlock* current, ClassBlock* memberClass, uint32_t access,
                               bool forResolution);
// Whether `invokespecial` must select the method through the superclass.
int clIsSpecialSuperCall(ExecEnv* ee, ClassBlock* current, MethodBlock* method);

// ---- Members by interned name and signature. The clFind routines never raise. ----

MethodBlock* clFindMethod(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature);
MethodBlock* clFindStaticMethod(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature);
// Also inherited methods, and those of the interfaces.
MethodBlock* clFindMethodInTable(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature);
FieldBlock* clFindField(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature);
FieldBlock* clFindStaticFieldByName(ExecEnv* ee, ClassBlock* clazz, const char* name);
FieldBlock* clFindFieldInHierarchy(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature);
FieldBlock* clFindFieldInInterfaces(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature);

// The look-ups of resolution in a linked class, with its access checks and errors.
MethodBlock* clLookupMethod(ExecEnv* ee, ClassBlock* current, ClassBlock* clazz, const char* name,
                            const char* signature);
MethodBlock* clLookupInterfaceMethod(ExecEnv* ee, ClassBlock* interface, const char* name, const char* signature);
FieldBlock* clLookupField(ExecEnv* ee, ClassBlock* current, ClassBlock* clazz, const char* name, const char* signature);

// The source line of a bytecode offset, or -1.
int clGetLineNumber(ExecEnv* ee, MethodBlock* method, uint32_t pc);
// The method whose bytecode, native entry or compiled code is at the address, or null.
MethodBlock* clFindMethodForPC(ExecEnv* ee, const void* pc);

// ---- The constant pool. `current` owns the pool. ----

// These read an entry whether it is resolved or not.
const char* clCPGetClassName(ExecEnv* ee, ConstantPool* pool, uint16_t index);
const char* clCPGetMethodName(ExecEnv* ee, ConstantPool* pool, uint16_t index);
const char* clCPGetMethodSignature(ExecEnv* ee, ConstantPool* pool, uint16_t index);
const char* clCPGetMethodClassName(ExecEnv* ee, ConstantPool* pool, uint16_t index);
void clCPGetMethodRef(ExecEnv* ee, ConstantPool* pool, uint16_t index, const char** className, const char** name,
                      const char** signature);
const char* clCPGetFieldName(ExecEnv* ee, ConstantPool* pool, uint16_t index);
const char* clCPGetFieldSignature(ExecEnv* ee, ConstantPool* pool, uint16_t index);
const char* clCPGetFieldClassName(ExecEnv* ee, ConstantPool* pool, uint16_t index);
void clCPGetFieldRef(ExecEnv* ee, ConstantPool* pool, uint16_t index, const char** className, const char** name,
                     const char** signature);

// These answer 1 once the entry holds its final value. For a member, `initialize` concerns static ones only.
int clResolveLdcEntry(ExecEnv* ee, ConstantPool* pool, uint16_t index);
int clResolveLdc2Entry(ExecEnv* ee, ConstantPool* pool, uint16_t index);
int clResolveString(ExecEnv* ee, ConstantPool* pool, uint16_t index);
int clResolveClassEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, bool initialize);
int clResolveMethodEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, bool initialize);
int clResolveInterfaceMethodEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index);
int clResolveFieldEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, bool initialize);
// Any entry, by its tag. `tagMask` has bit 1 << tag for each kind of method entry that the caller can use.
int clResolveConstantPoolEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, uint32_t tagMask,
                               bool initialize);
ConstantPool* clGetConstantPool(ExecEnv* ee, ClassBlock* clazz);

// ---- For the collector ----

// `visitDoubtful` gets the words that may hold something other than a reference.
void clScanClassForGC(ExecEnv* ee, ClassBlock* clazz, ReferenceVisitor visit, ReferenceVisitor visitDoubtful,
                      void* argument, bool restoreStatics);
// The signers and the protection domain.
void clScanClassRefWords(ExecEnv* ee, ClassBlock* clazz, ReferenceVisitor visit, void* argument);
// The mirrors of the shared classes, and their statics.
void clScanAllClassStatics(ExecEnv* ee, ReferenceVisitor visit, void* argument);
// The protection domains that the loader caches remember; a visitor may clear them.
void clEnumerateLoaderCache(ExecEnv* ee, ReferenceVisitor visit, void* argument);
// Frees all that a class owns, however little of it was built, and zeroes the block's body.
void clFreeClass(ExecEnv* ee, ClassBlock* clazz);

// ---- Names and signatures ----

// Interning. None of these raises when memory is short or, for the two that only look, when a text is unknown.
const char* clAddUTF8String(ExecEnv* ee, const char* bytes, size_t length, ClassBlock* owner);
const char* clFindUTF8String(ExecEnv* ee, const char* bytes, size_t length);
// Answers 1 when either is unknown.
int clFindUTF8NameAndSig(ExecEnv* ee, const char* name, const char* signature, NameAndSignature* interned);
// The interned name for a name string; null also when the string holds a slash.
const char* clJavaString2UTF8Cached(ExecEnv* ee, Object* nameString, ClassBlock* owner);

// The name with dots, cut to fit. Answers the buffer.
char* clClassName2String(ExecEnv* ee, const char* name, char* buffer, size_t size);
void clDotsToSlashes(ExecEnv* ee, char* text);
void clSlashesToDots(ExecEnv* ee, char* text);
Object* clUTFClassName2JavaString(ExecEnv* ee, const char* name);
// The class's name string, which it keeps.
Object* clGetClassNameString(ExecEnv* ee, ClassBlock* clazz);

char clSignatureReturnType(ExecEnv* ee, const char* signature);
// In words, without `this`.
int clSignatureArgsSize(ExecEnv* ee, const char* signature);
// The class of one element of a signature, as `context` sees it. `next` may be null.
ClassBlock* clSignatureElementToClass(ExecEnv* ee, const char* element, ClassBlock* context, const char** next);

// ---- Reflection ----

int clGetClassModifiers(ExecEnv* ee, ClassBlock* clazz);
Object* clGetClassInterfaces(ExecEnv* ee, ClassBlock* clazz);
Object* clGetDeclaredClasses(ExecEnv* ee, ClassBlock* clazz);
// Null without an exception for a class that is not a member.
ClassBlock* clGetDeclaringClass(ExecEnv* ee, ClassBlock* clazz);
// What the InnerClasses attribute of the first class says about the second.
int clIsInnerClassOf(ExecEnv* ee, ClassBlock* clazz, ClassBlock* outer);
int clIsOuterClassOf(ExecEnv* ee, ClassBlock* clazz, ClassBlock* inner);
int clResolveInnerClasses(ExecEnv* ee, ClassBlock* clazz);

// Arrays of the declared members: all of them, or the public ones.
Object* clGetClassDeclaredFields(ExecEnv* ee, ClassBlock* clazz, bool allDeclared);
Object* clGetClassDeclaredMethods(ExecEnv* ee, ClassBlock* clazz, bool allDeclared);
Object* clGetClassDeclaredConstructors(ExecEnv* ee, ClassBlock* clazz, bool allDeclared);
// `name` need not be interned; null `parameterTypes` stand for none.
Object* clGetClassField(ExecEnv* ee, ClassBlock* clazz, const char* name, MemberScope scope, bool throwIfMissing);
Object* clGetClassMethod(ExecEnv* ee, ClassBlock* clazz, const char* name, Object* parameterTypes, MemberScope scope,
                         bool throwIfMissing);
Object* clGetClassConstructor(ExecEnv* ee, ClassBlock* clazz, Object* parameterTypes, MemberScope scope);

Object* clToReflectedField(ExecEnv* ee, FieldBlock* field);
Object* clToReflectedMethod(ExecEnv* ee, MethodBlock* method);
// Null without an exception for a damaged object.
FieldBlock* clFromReflectedField(ExecEnv* ee, Object* field);
MethodBlock* clFromReflectedMethod(ExecEnv* ee, Object* methodOrConstructor);

// These check a reflective use and answer what the caller is to read, write or run. The address of an instance field
// lies inside the receiver, which the caller must keep alive.
FieldBlock* clReflectFieldAddress(ExecEnv* ee, Object* field, Object* receiver, ClassBlock* caller, void** address,
                                  ClassBlock** type);
MethodBlock* clInvokeMethod(ExecEnv* ee, Object* receiver, Object* method, ClassBlock* caller);
MethodBlock* clNewInstanceFromConstructor(ExecEnv* ee, Object* constructor, ClassBlock* caller);
int clCheckReflectionAccess(ExecEnv* ee, ClassBlock* memberClass, uint32_t access, ClassBlock* targetClass,
                            ClassBlock* caller);

// The object is answered even when its constructor has left an exception pending.
Object* clNewInstance(ExecEnv* ee, ClassBlock* clazz, ClassBlock* caller);
Object* clNewArray(ExecEnv* ee, ClassBlock* elementClass, int32_t length);

// Null without an exception for void and for a code that is no primitive type's.
Object* clWrapPrimitive(ExecEnv* ee, uint32_t lowWord, uint32_t highWord, int typeCode);
// Sets the member of `value` that belongs to the answered type code.
constexpr int kUnwrapFailed = 1;
int clUnwrapPrimitive(ExecEnv* ee, Object* wrapper, jvalue* value);

// In the old mode, the lists of public members include the inherited ones.
int clIsOldReflectionMode(ExecEnv* ee);
void clSetOldReflectionMode(ExecEnv* ee, int on);

// Writes class loading's section of a text dump.
DumpSectionWriter clDumpRoutine;

// clang-format off
#define CL_FACADE_SLOTS(SLOT, EMPTY) \
    SLOT(clStartup) SLOT(clEnumerateLoaderCache) SLOT(clScanAllClassStatics) SLOT(clInitThreadClassTables) \
    SLOT(clDumpRoutine) SLOT(clDefineClass) SLOT(clUnregisterNatives) SLOT(clGetNameSpacePackageNames) \
    SLOT(clGetNameSpacePackage) SLOT(clAddNameSpacePackage) SLOT(clFindLoadedClass) SLOT(clFindClassFromClassLoader) \
    SLOT(clFindBootstrapSystemClass) SLOT(clFindClassFromClass) SLOT(clFindSystemClass) SLOT(clFindPrimitiveClass) \
    SLOT(clGetLineNumber) SLOT(clFindMethodForPC) SLOT(clEnumerateAllLoaderClasses) SLOT(clEnumerateLoaderClasses) \
    SLOT(clGetSystemClassLoader) SLOT(clInitSystemClassLoader) SLOT(clRemoveSystemClassLoader) \
    SLOT(clReinitSystemClassLoader) SLOT(clGetObjectClass) SLOT(clClassName2String) SLOT(clDotsToSlashes) \
    SLOT(clSlashesToDots) SLOT(clBootstrapSystemClasses) SLOT(clBootstrapCharacterEncoding) \
    SLOT(clSearchForNameCache) SLOT(clAddToForNameCache) SLOT(clUTFClassName2JavaString) \
    SLOT(clBootstrapReferenceClasses) SLOT(clBootstrapSharedClasses) SLOT(clRegisterClassLoader) \
    SLOT(clRegisterNewClassLoader) SLOT(clInitializeClassLoader) SLOT(clFinalizeClassLoader) EMPTY(39) \
    SLOT(clIsWellKnownClassName) SLOT(clUnloadLoaderClasses) SLOT(clIsInstanceOf) SLOT(clIsSubclassOf) \
    SLOT(clImplementsInterface) SLOT(clIsArrayAssignable) SLOT(clIsArrayInstanceOf) SLOT(clCheckCast) \
    SLOT(clIsInnerClassOf) SLOT(clIsOuterClassOf) SLOT(clResolveInnerClasses) SLOT(clFindMethod) \
    SLOT(clFindStaticMethod) SLOT(clFindMethodInTable) SLOT(clFindField) SLOT(clFindStaticFieldByName) \
    SLOT(clFindFieldInHierarchy) SLOT(clFindFieldInInterfaces) SLOT(clInitClass) SLOT(clCheckClassAccess) \
    SLOT(clCheckMemberAccess) SLOT(clCheckMemberAccessFlags) SLOT(clCheckMemberAccessDefault) SLOT(clScanClassForGC) \
    SLOT(clScanClassRefWords) SLOT(clGetConstantPool) SLOT(clFreeClass) SLOT(clLinkClass) SLOT(clGetClassNameString) \
    SLOT(clIsSpecialSuperCall) SLOT(clCPGetClassName) SLOT(clCPGetMethodName) SLOT(clCPGetMethodRef) \
    SLOT(clCPGetMethodSignature) SLOT(clCPGetMethodClassName) EMPTY(75) SLOT(clCPGetFieldName) SLOT(clCPGetFieldRef) \
    SLOT(clCPGetFieldSignature) SLOT(clCPGetFieldClassName) EMPTY(80) SLOT(clResolveLdcEntry) \
    SLOT(clResolveLdc2Entry) SLOT(clResolveString) SLOT(clResolveClassEntry) SLOT(clResolveMethodEntry) \
    SLOT(clResolveInterfaceMethodEntry) SLOT(clResolveFieldEntry) SLOT(clLookupMethod) SLOT(clLookupInterfaceMethod) \
    SLOT(clLookupField) SLOT(clResolveConstantPoolEntry) SLOT(clSignatureReturnType) SLOT(clSignatureArgsSize) \
    SLOT(clReflectFieldAddress) SLOT(clGetClassDeclaredFields) SLOT(clGetClassField) SLOT(clToReflectedField) \
    SLOT(clFromReflectedField) SLOT(clGetClassDeclaredMethods) SLOT(clGetClassMethod) \
    SLOT(clGetClassDeclaredConstructors) SLOT(clGetClassConstructor) SLOT(clToReflectedMethod) \
    SLOT(clFromReflectedMethod) SLOT(clGetClassModifiers) SLOT(clGetClassInterfaces) SLOT(clGetDeclaredClasses) \
    SLOT(clGetDeclaringClass) SLOT(clNewInstance) SLOT(clInvokeMethod) SLOT(clNewInstanceFromConstructor) \
    SLOT(clSignatureElementToClass) SLOT(clCheckReflectionAccess) SLOT(clNewArray) SLOT(clIsArrayTypeAssignableTo) \
    SLOT(clIsAssignableFrom) SLOT(clIsOldReflectionMode) SLOT(clSetOldReflectionMode) SLOT(clGetSystemPackage) \
    SLOT(clGetSystemPackages) SLOT(clAddUTF8String) SLOT(clFindUTF8String) SLOT(clFindUTF8NameAndSig) \
    SLOT(clJavaString2UTF8Cached) SLOT(clWrapPrimitive) SLOT(clUnwrapPrimitive)
// clang-format on

struct clFacade {
    FacadeHeader header;
    CL_FACADE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
    WellKnownClasses classes;
    WellKnownNames names;
    WellKnownMethods methods;
    ThreadClassTables tables;  // null unless the machine is a master or a worker
    ClDataArea* data;          // begins with a FacadeHeader
};
static_assert(sizeof(clFacade) == 1080);

int clInit(JvmInstance* instance, clFacade* facade);

// Installs the traced or the plain builds of the busiest slots. Answers 0.
int clSetHighUseVariants(ExecEnv* ee, int on);

// Gives a shared class its mirror in this machine. A quiet creation leaves out the events, the constant pool's classes
// and the protection domain.
bool clCreateClassMirror(ExecEnv* ee, ClassBlock* clazz, bool quiet);
// Puts the initial values back into the statics of a class that has kept them.
void clResetClassStatics(ExecEnv* ee, ClassBlock* clazz);
