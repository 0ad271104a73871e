// What holds of every class block once it is linked, checked in one place for heap verification and the debug build.
// Before that a loader may be filling the block while a collection looks at it, so nothing is checked.
#include "classes/class_model.h"
#include "classes/classes.h"

const char* clFindClassBlockFault(const ClassBlock* clazz) {
    if (!clazz->isLinked()) return nullptr;
    if (!clazz->name) return "it has no name";
    if (!clazz->superName && clazz->superclass) return "it has a superclass but no superclass name";
    if (clazz->superclass == clazz) return "it is its own superclass";
    if (clazz->superclass && clazz->superclass->isInterface()) return "its superclass is an interface";
    if (clazz->methodTable && clazz->methodTable->clazz != clazz) return "its method table belongs to another class";
    if (clazz->methodCount != 0 && !clazz->methods) return "it counts methods but has none";
    if (clazz->fieldCount != 0 && !clazz->fields) return "it counts fields but has none";
    if (clazz->constantPoolCount != 0 && !clazz->constantPool) return "it counts constants but has no pool";
    return nullptr;
}
