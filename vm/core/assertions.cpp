// The assertion options: two defaults, two lists of directives, and the answers that the class library asks.
#include "assertions.h"

#include "core/export_support.h"
#include "creation.h"

using namespace ci;

namespace {

AssertionSettings settings;

const AssertionDirective* ciFindClassDirective(const AssertionDirective* list, std::string_view name) {
    while (list && list->name != name) list = list->next;
    return list;
}

// The innermost package that has a directive decides. The unnamed package encloses no other.
const AssertionDirective* ciFindPackageDirective(const AssertionDirective* list, std::string_view className) {
    size_t end = className.rfind('/');
    if (end == std::string_view::npos) return ciFindClassDirective(list, "");
    for (std::string_view package; end != std::string_view::npos; end = package.rfind('/')) {
        package = {className.data(), end};
        if (const AssertionDirective* found = ciFindClassDirective(list, package)) return found;
    }
    return nullptr;
}

int32_t ciCountDirectives(const AssertionDirective* list) {
    int32_t count = 0;
    for (; list; list = list->next) count++;
    return count;
}

// Turns a list into the two arrays that the fields `names` and `statuses` of the holder refer to. A name that cannot be
// made into a string leaves its element null and its exception pending, and the others still go in.
template <typename Conversion>
bool storeDirectives(ExecEnv* ee, Object* holder, Object*& names, Object*& statuses, const AssertionDirective* list,
                     const char* outOfMemory, Conversion toJavaString) {
    int32_t count = ciCountDirectives(list);
    storeReference(ee, holder, &names, newReferenceArray(ee, jvm.cl.classes.string, count));
    storeReference(ee, holder, &statuses, jvm.st.stAllocArray(ee, ArrayType::Boolean, count));
    if (!names || !statuses) return raiseOutOfMemory(ee, outOfMemory);
    for (int32_t index = 0; list; list = list->next, index++) {
        if (Object* name = toJavaString(list->name)) storeElement(ee, names, index, name);
        Object* array = statuses;
        array->data<jboolean>()[index] = list->enabled;
        keepAlive(array);
    }
    return true;
}

void freeDirectives(AssertionDirective* list) {
    while (list) {
        sysFree(list->name);
        sysFree(std::exchange(list, list->next));
    }
}

}  // namespace

bool ciGetUserAssertionDefault() { return settings.userDefault; }

bool ciGetSystemAssertionDefault() { return settings.systemDefault; }

const AssertionDirective* ciGetClassDirectives() { return settings.classDirectives; }

const AssertionDirective* ciGetPackageDirectives() { return settings.packageDirectives; }

void ciSetUserAssertionDefault(bool enabled) { settings.userDefault = enabled; }

void ciSetSystemAssertionDefault(bool enabled) { settings.systemDefault = enabled; }

bool ciAddAssertionDirective(const char* name, bool enabled) {
    constexpr std::string_view kPackageMark = "...";
    std::string_view given = name;
    bool isPackage = given.ends_with(kPackageMark);
    if (isPackage) given.remove_suffix(kPackageMark.size());

    HostText internalName;
    for (char character : given) internalName << (character == '.' ? '/' : character);
    HostPtr<char> ownName(internalName.release());
    auto directive = HostPtr<AssertionDirective>::zeroed();
    if (!ownName || !directive) return false;
    AssertionDirective*& list = isPackage ? settings.packageDirectives : settings.classDirectives;
    *directive = {ownName.release(), enabled, list};
    list = directive.release();
    return true;
}

void ci::forgetAssertionDirectives() {
    freeDirectives(settings.classDirectives);
    freeDirectives(settings.packageDirectives);
    settings = {};
}

bool ciDesiredAssertionStatus(const char* className, bool systemClass, bool sharedClass) {
    bool masterDecides = jvm.mode == InstanceMode::Worker && (systemClass || sharedClass);
    const AssertionSettings& chosen = masterDecides ? jvm.sharedPropertyArea->sharedAssertions : settings;
    const AssertionDirective* directive = ciFindClassDirective(chosen.classDirectives, className);
    if (!directive) directive = ciFindPackageDirective(chosen.packageDirectives, className);
    if (directive) return directive->enabled;
    return systemClass ? chosen.systemDefault : chosen.userDefault;
}

Object* ciNewAssertionStatusDirectives(ExecEnv* ee) {
    static ClassBlock* clazz = nullptr;
    if (!clazz) clazz = jvm.cl.clFindClassFromClass(ee, "java/lang/AssertionStatusDirectives", true, nullptr);
    if (!clazz) return nullptr;
    auto* result = JavaAssertionStatusDirectives::from(jvm.st.stAllocObject(ee, clazz));
    if (!result) return raiseOutOfMemory(ee, "JVMCI055: Cannot allocate assertion directives");
    result->deflt = settings.userDefault;

    // The class library expects slashes in package names, but dots in class names.
    auto packageName = [&](const char* name) { return jvm.dc.dcUTF2JavaString(ee, name, true); };
    auto className = [&](const char* name) { return jvm.dc.dcUTFClassName2JavaString(ee, name); };
    bool complete = storeDirectives(ee, result, result->packages, result->packageEnabled, settings.packageDirectives,
                                    "JVMCI056: Cannot allocate assertion directives", packageName)
                    && storeDirectives(ee, result, result->classes, result->classEnabled, settings.classDirectives,
                                       "JVMCI057: Cannot allocate assertion directives", className);
    return complete ? result : nullptr;
}
