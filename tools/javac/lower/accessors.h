// Accessor methods for members that a nested class may use but the machine would refuse.
#pragma once

#include <map>

#include "syntax/ast.h"

namespace javac {

// Redirects uses of members that the language allows and the machine would refuse. An accessor is static and takes the
// receiver first, so calling it does to the operand stack just what the instruction that it replaces would do.
class Accessors {
public:
    // These do nothing where the class `from` may use the member itself.
    void routeRead(FieldExpr& use, ClassSymbol* from);
    void routeWrite(FieldExpr& use, ClassSymbol* from);
    void routeCall(CallExpr& call, ClassSymbol* from);
    void routeConstruction(Construction& construction, ClassSymbol* from);

private:
    enum class Purpose { Read, Write, Call, SuperCall, Construct };

    struct Key {
        Purpose purpose;
        const Symbol* member;
        ClassSymbol* host;
        ClassSymbol* qualifier;
        auto operator<=>(const Key&) const = default;
    };

    MethodSymbol* fieldAccessor(Purpose purpose, const FieldExpr& use, ClassSymbol* from);

    std::map<Key, MethodSymbol*> made_;
};

}  // namespace javac
