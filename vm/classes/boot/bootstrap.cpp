// Loads the classes that the machine refers to by identity. Nobody asks for this; it unfolds inside the first link:
//
//     the first class is linked         phase 1 begins, and asks for java/lang/Class
//         java/lang/Class is linked     phase 2 loads Object, String, the primitives, the exceptions and the rest
//             ...                       the classes of phase 2 are linked in the ordinary way
//         java/lang/Class is ready      only now can class objects be given their method table
//     phase 1 ends                      with the wrappers, and the first class's link goes on
//
// It all happens on the main thread before there is any other. A worker of the reusable mode loads nothing: it takes
// over its master's classes, and only initialises them.
#include "boot/bootstrap.h"

#include <algorithm>
#include <array>

#include "loaders/loader_cache.h"

namespace {

using ClassWord = ClassBlock* WellKnownClasses::*;
using MethodWord = MethodBlock* WellKnownMethods::*;
using Known = WellKnownClasses;
using Step = BootstrapStep;

struct ClassRow {
    ClassWord word;  // null for a class that only has to be there
    const char* name;
    Step step;
    size_t turn;
};

struct MethodRow {
    MethodWord word;
    ClassWord clazz;
    const char* name;
    const char* signature;
    Step step;
};

constexpr ClassRow kClassRows[] = {
#define CLASS_ROW(member, name, step, turn) {&Known::member, name, Step::step, turn},
#define NAMELESS_ROW(name, step, turn) {nullptr, name, Step::step, turn},
#define NO_ROW(member)
    CL_WELL_KNOWN_CLASSES(CLASS_ROW, NAMELESS_ROW, NO_ROW)
#undef CLASS_ROW
#undef NAMELESS_ROW
#undef NO_ROW
};

constexpr MethodRow kMethodRows[] = {
#define METHOD_ROW(member, clazz, name, signature, step) \
    {&WellKnownMethods::member, &Known::clazz, name, signature, Step::step},
    CL_WELL_KNOWN_METHODS(METHOD_ROW)
#undef METHOD_ROW
};

// Not constexpr: the build stops where a constant needs it.
void twoClassesHaveOneTurn() {}

// The classes that a step loads, in their turns. Two rows with one turn, or a turn beyond the step's classes, stop the
// build.
template <Step step>
constexpr auto classesOf() {
    constexpr size_t count = std::ranges::count(kClassRows, step, &ClassRow::step);
    std::array<ClassRow, count> rows{};
    for (const ClassRow& row : kClassRows) {
        if (row.step != step) continue;
        if (rows.at(row.turn).name) twoClassesHaveOneTurn();
        rows.at(row.turn) = row;
    }
    return rows;
}

constexpr auto kFirstClasses = classesOf<Step::First>();
constexpr auto kCoreClasses = classesOf<Step::Core>();
constexpr auto kReflectionClasses = classesOf<Step::Reflection>();
constexpr auto kReferenceClasses = classesOf<Step::Reference>();
constexpr auto kSystemClasses = classesOf<Step::System>();
constexpr ClassRow kClassClass = classesOf<Step::ClassClass>()[0];
constexpr ClassRow kSignalClass = classesOf<Step::Signal>()[0];
constexpr ClassRow kSecureLoaderClass = classesOf<Step::SecureLoader>()[0];
constexpr ClassRow kEncodingClass = classesOf<Step::Encoding>()[0];

constexpr struct {
    size_t position;  // in kPrimitiveTypes
    const char* name;
} kWrapperClasses[] = {
    {0, "java/lang/Void"},    {1, "java/lang/Boolean"}, {3, "java/lang/Character"},
    {2, "java/lang/Byte"},    {4, "java/lang/Short"},   {5, "java/lang/Integer"},
    {6, "java/lang/Long"},    {7, "java/lang/Float"},   {8, "java/lang/Double"},
};

// These go on as soon as such a class has its supertypes, and not when its turn comes below: the verifier may load a
// subclass long before that, and the subclass would miss them.
constexpr struct {
    const char* name;
    uint32_t flags;
} kInheritableFlags[] = {
    {"java/lang/Class", ClassBlock::kPinnedInstances},
    {"java/lang/Thread", ClassBlock::kPinnedInstances},
    {"java/lang/ClassLoader", ClassBlock::kPinnedInstances},
    {"java/lang/ref/Reference", ClassBlock::kReferenceClass},
    {"java/lang/ref/SoftReference", ClassBlock::kSoftReference},
    {"java/lang/ref/WeakReference", ClassBlock::kWeakReference},
    {"java/lang/ref/FinalReference", ClassBlock::kFinalReference},
    {"java/lang/ref/PhantomReference", ClassBlock::kPhantomReference},
};

// java/lang/Class has no supertypes until phase 2 is over, so every look-up of it meanwhile comes here again.
bool phaseTwoBegun = false;

// ---- Loading ----

// The word is filled first, since the class's own initialiser may need it.
bool loadClass(ExecEnv* ee, const ClassRow& row, bool initialize = true) {
    ClassBlock* clazz = clFindSystemClass(ee, row.name, false);
    if (!clazz) return false;
    if (row.word) jvm.cl.classes.*row.word = clazz;
    return !initialize || clEnsureInitialized(ee, clazz);
}

bool loadClasses(ExecEnv* ee, std::span<const ClassRow> rows) {
    for (const ClassRow& row : rows) {
        if (!loadClass(ee, row)) return false;
    }
    return true;
}

void findMethod(ExecEnv* ee, const MethodRow& row) {
    jvm.cl.methods.*row.word =
        clFindMethod(ee, jvm.cl.classes.*row.clazz, clFindInterned(ee, row.name), clFindInterned(ee, row.signature));
}

// Those of the classes that the step has loaded.
void findMethods(ExecEnv* ee, Step step) {
    for (const MethodRow& row : kMethodRows) {
        if (row.step == step) findMethod(ee, row);
    }
}

void markNeedsNoInitializer(ClassBlock* clazz) {
    if (!clazz->isShared()) clazz->addFlags(ClassBlock::kNeedsNoInitializer);
}

ClassBlock* initialized(ExecEnv* ee, ClassBlock* clazz) { return clazz && clEnsureInitialized(ee, clazz) ? clazz : nullptr; }

ClassBlock* clCreatePrimitiveClass(ExecEnv* ee, const PrimitiveType& type) {
    return initialized(ee, clEnsureLinked(ee, clNewPrimitiveClassBlock(ee, type)));
}

ClassBlock* clCreatePrimitiveArrayClass(ExecEnv* ee, const PrimitiveType& type) {
    return initialized(ee, clFindArrayClass(ee, type.arrayName, clData.bootShadow, nullptr, true));
}

bool clCreatePrimitiveClasses(ExecEnv* ee) {
    TRACE_CALL(clCreatePrimitiveClasses);
    for (size_t position = 0; position < kPrimitiveTypeCount; position++) {
        const PrimitiveType& type = kPrimitiveTypes[position];
        ClassBlock* primitive = clCreatePrimitiveClass(ee, type);
        if (!primitive) return false;
        jvm.cl.classes.primitives.all[position] = primitive;
        if (!type.arrayName) continue;

        ClassBlock* array = clCreatePrimitiveArrayClass(ee, type);
        if (!array) return false;
        jvm.cl.classes.primitiveArrays.all[position] = primitive->arrayClass = array;
    }
    return true;
}

ClassBlock* clLoadWrapperClass(ExecEnv* ee, const char* name, const PrimitiveType& wrapped) {
    ClassBlock* wrapper = clFindSystemClass(ee, name, true);
    if (wrapper) wrapper->primitiveInfo.typeCode = wrapped.typeCode;
    return wrapper;
}

bool clBootstrapWrapperClasses(ExecEnv* ee) {
    TRACE_CALL(clBootstrapWrapperClasses);
    for (auto [position, name] : kWrapperClasses) {
        ClassBlock* wrapper = clLoadWrapperClass(ee, name, kPrimitiveTypes[position]);
        if (!wrapper) return false;
        jvm.cl.classes.wrappers.all[position] = wrapper;
    }
    return true;
}

bool clSetClassObjectMethodTable(ExecEnv*, ClassBlock* clazz, void*) {
    clazz->asObject()->methodTable = clData.classMethodTable;
    return true;
}

void giveClassObjectsTheirMethodTable(ExecEnv* ee) {
    clData.classMethodTable = jvm.cl.classes.classClass->methodTable;
    jvm.st.stForAllLoadedClasses(ee, clSetClassObjectMethodTable, nullptr);
    for (ClassBlock* primitive : jvm.cl.classes.primitives.all) clSetClassObjectMethodTable(ee, primitive, nullptr);
}

void clSaveWellKnownClasses() {
    TRACE_CALL(clSaveWellKnownClasses);
    clData.sharedArea->classes = jvm.cl.classes;
    clData.sharedArea->classes.characterEncoding = nullptr;  // each machine loads its own
    clData.sharedArea->methods = jvm.cl.methods;
}

bool runPhaseOne(ExecEnv* ee) {
    if (!loadClass(ee, kClassClass)) return false;
    giveClassObjectsTheirMethodTable(ee);
    if (!clBootstrapWrapperClasses(ee) || !loadClass(ee, kSignalClass)) return false;
    findMethods(ee, Step::Signal);
    clSaveWellKnownClasses();
    clData.bootstrapping = false;
    return clFinishBootLoaderCache(ee);
}

bool runPhaseTwo(ExecEnv* ee) {
    phaseTwoBegun = true;
    if (!loadClasses(ee, kFirstClasses)) return false;
    markNeedsNoInitializer(jvm.cl.classes.string);
    if (!clCreatePrimitiveClasses(ee) || !loadClasses(ee, kCoreClasses)) return false;
    findMethods(ee, Step::Core);
    if (!loadClasses(ee, kReflectionClasses)) return false;
    findMethods(ee, Step::Reflection);
    if (!loadClass(ee, kSecureLoaderClass, false)) return false;
    jvm.cl.classes.secureClassLoader->addFlags(ClassBlock::kNoBootstrapInit);
    findMethods(ee, Step::SecureLoader);
    return true;
}

// ---- Taking over the master's classes ----

// A run of class words, given by its first and its last.
struct ClassGroup {
    size_t firstOffset;
    size_t lastOffset;

    std::span<ClassBlock*> in(WellKnownClasses& classes) const {
        return {pointerTo<ClassBlock*>(addressOf(&classes) + firstOffset),
                (lastOffset - firstOffset) / sizeof(ClassBlock*) + 1};
    }
};

constexpr ClassGroup kCoreGroups[] = {
    {offsetof(Known, object), offsetof(Known, classClass)},
    {offsetof(Known, primitives), offsetof(Known, wrappers.all[kPrimitiveTypeCount - 1])},
};
constexpr ClassGroup kReferenceGroup = {offsetof(Known, reference), offsetof(Known, phantomReference)};
constexpr ClassGroup kSystemGroup = {offsetof(Known, system), offsetof(Known, runtime)};

bool takeOver(ExecEnv* ee, const ClassGroup& group) {
    std::span<ClassBlock*> masters = group.in(clData.sharedArea->classes);
    std::span<ClassBlock*> own = group.in(jvm.cl.classes);
    for (size_t i = 0; i < masters.size(); i++) {
        if (masters[i] && !clEnsureMirror(ee, masters[i])) return false;
        own[i] = masters[i];
    }
    return true;
}

bool clInitBootstrapClass(ExecEnv* ee, ClassBlock* clazz) {
    if (!clazz->hasFlag(ClassBlock::kNoBootstrapInit)) clInitClass(ee, clazz);
    return !ee->exceptionPending;
}

bool initializeAll(ExecEnv* ee, const ClassGroup& group) {
    for (ClassBlock* clazz : group.in(jvm.cl.classes)) {
        if (clazz && !clInitBootstrapClass(ee, clazz)) return false;
    }
    return true;
}

bool clRestoreWellKnownClasses(ExecEnv* ee) {
    TRACE_CALL(clRestoreWellKnownClasses);
    clData.classMethodTable = clData.sharedArea->classes.classClass->methodTable;
    for (const ClassGroup& group : kCoreGroups) {
        if (!takeOver(ee, group)) return false;
    }
    jvm.cl.methods = clData.sharedArea->methods;
    for (const ClassGroup& group : kCoreGroups) {
        if (!initializeAll(ee, group)) return false;
    }
    return true;
}

}  // namespace

uint32_t clInheritableBootFlags(const char* name) {
    for (const auto& row : kInheritableFlags) {
        if (std::strcmp(row.name, name) == 0) return row.flags;
    }
    return 0;
}

bool clBootstrapClasses(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clBootstrapClasses, clazz->name);
    if (clIsWorker()) return false;

    WellKnownClasses& known = jvm.cl.classes;
    if (!clazz->nameSpaceLoader && clazz->name == jvm.cl.names.classClass) known.classClass = clazz;
    if (!clazz->nameSpaceLoader && clazz->name == jvm.cl.names.objectClass) {
        known.object = clazz;
        markNeedsNoInitializer(clazz);
    }
    if (!known.classClass) return runPhaseOne(ee);
    return clazz != known.classClass || phaseTwoBegun || runPhaseTwo(ee);
}

int clBootstrapSharedClasses(ExecEnv* ee) {
    TRACE_CALL(clBootstrapSharedClasses);
    if (!clIsWorker()) return 1;
    if (!clRestoreWellKnownClasses(ee)) return 0;
    clData.bootstrapping = false;
    return 1;
}

int clBootstrapReferenceClasses(ExecEnv* ee) {
    TRACE_CALL(clBootstrapReferenceClasses);
    if (clIsWorker()) return takeOver(ee, kReferenceGroup) && initializeAll(ee, kReferenceGroup);
    if (!loadClasses(ee, kReferenceClasses)) return 0;
    findMethods(ee, Step::Reference);
    clSaveWellKnownClasses();
    return 1;
}

int clBootstrapSystemClasses(ExecEnv* ee) {
    TRACE_CALL(clBootstrapSystemClasses);
    if (clIsWorker()) return takeOver(ee, kSystemGroup) && initializeAll(ee, kSystemGroup);
    if (!loadClasses(ee, kSystemClasses)) return 0;
    clSaveWellKnownClasses();
    return 1;
}

int clBootstrapCharacterEncoding(ExecEnv* ee) {
    TRACE_CALL(clBootstrapCharacterEncoding);
    return loadClass(ee, kEncodingClass);
}
