// The fields that carry enclosing instances and captured variables into inner classes.
#include "lower/hidden_fields.h"

#include <algorithm>

namespace javac {
namespace {

ClassSymbol* captureHolderFor(ClassSymbol* cls) {
    while (!cls->isLocalOrAnonymous()) cls = cls->owner;
    return cls;
}

// Makes a variable available to the code of a class. Answers whether that took a new field.
bool capture(ClassSymbol* user, LocalSymbol* variable) {
    if (variable->owner == user || fieldCapturing(variable, user)) return false;
    ClassSymbol* holder = captureHolderFor(user);
    holder->captures.push_back({variable, addSyntheticField(holder, "val$" + variable->name.str(), kFinal, variable->type)});
    return true;
}

// Code that constructs a local class must supply all that the class captures.
bool captureForConstructions(ClassSymbol* user) {
    bool changed = false;
    for (ClassSymbol* constructed : user->localClassesConstructed) {
        for (size_t i = 0; i < constructed->captures.size(); i++) changed |= capture(user, constructed->captures[i].variable);
    }
    return changed;
}

int countEnclosingInstances(const ClassSymbol* cls) {
    return cls->enclosingInstance ? 1 + countEnclosingInstances(cls->enclosingInstance) : 0;
}

}  // namespace

void addHiddenFields(const ClassList& classes) {
    for (ClassSymbol* cls : classes) {
        if (ClassSymbol* outer = cls->enclosingInstance) {
            std::string name = "this$" + std::to_string(countEnclosingInstances(outer));
            cls->enclosingInstanceField = addSyntheticField(cls, name, kFinal, outer);
        }
        for (LocalSymbol* variable : cls->outerLocalsRead) capture(cls, variable);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (ClassSymbol* cls : classes) changed |= captureForConstructions(cls);
    }
}

FieldSymbol* fieldCapturing(LocalSymbol* variable, ClassSymbol* user) {
    const std::vector<Capture>& captures = captureHolderFor(user)->captures;
    auto found = std::ranges::find(captures, variable, &Capture::variable);
    return found == captures.end() ? nullptr : found->field;
}

FieldSymbol* addSyntheticField(ClassSymbol* cls, std::string name, Flags flags, Type* type) {
    while (cls->findField(Name(name))) name += '$';
    return cls->addField(Name(name), flags | kSynthetic, type);
}

}  // namespace javac
