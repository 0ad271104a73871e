// Choosing among overloaded methods and constructors.
#include "resolve/overloads.h"

#include <algorithm>

#include "resolve/conversions.h"
#include "resolve/members.h"
#include "support/diagnostics.h"

namespace javac {
namespace {

// Picks the method or constructor that a call means. The candidates are cut down to those that
// take the argument types and are accessible, the most specific of these is chosen, and the
// arguments are then converted to its parameters. A candidate takes the arguments if their number
// matches and each widens to its parameter. The same test, fed with another method's parameters,
// compares two candidates.
bool accepts(const MethodSymbol* method, const TypeList& arguments) {
    return std::ranges::equal(arguments, method->parameters, widensTo);
}

[[noreturn]] void failNoMatch(Position position, ClassSymbol* cls, Name name, std::span<MethodSymbol* const> candidates,
                              const TypeList& arguments) {
    for (MethodSymbol* method : candidates) {
        // This runs only when no candidate was usable, so one that takes the arguments must have
        // failed on access.
        if (accepts(method, arguments)) failAccess(position, method, describe(method));
    }
    if (candidates.size() == 1) fail(position, candidates.front(), " in ", cls, " cannot be applied to ", arguments);
    if (name == kConstructorName) fail(position, "cannot resolve symbol: constructor ", cls->name, arguments);
    fail(position, "cannot resolve symbol: method ", name, arguments, " in ", cls);
}

// `applicable` must not be empty. With f(long) and f(int) for an int, f(long) accepts an int but
// f(int) accepts no long, so `best` moves to f(int).
MethodSymbol* mostSpecific(Position position, const std::vector<MethodSymbol*>& applicable) {
    MethodSymbol* best = applicable.front();
    for (MethodSymbol* method : applicable) {
        if (!accepts(method, best->parameters) && accepts(best, method->parameters)) best = method;
    }
    // The first pass only finds a candidate. For f(int, long) and f(long, int) called with two
    // ints, neither accepts the other's parameters, and this check reports it.
    for (MethodSymbol* method : applicable) {
        if (!accepts(method, best->parameters)) fail(position, "the call is ambiguous: both ", best, " and ", method, " match");
    }
    return best;
}

}  // namespace

MethodSymbol* chooseOverload(Position position, ClassSymbol* cls, Name name, std::span<MethodSymbol* const> candidates,
                             ExprList& arguments, const std::function<bool(MethodSymbol*)>& isAccessible) {
    TypeList types;
    for (Expr* argument : arguments) types.push_back(argument->type);
    std::vector<MethodSymbol*> applicable;
    for (MethodSymbol* method : candidates) {
        if (accepts(method, types) && isAccessible(method)) applicable.push_back(method);
    }
    if (applicable.empty()) failNoMatch(position, cls, name, candidates, types);
    MethodSymbol* chosen = mostSpecific(position, applicable);
    // Conversion waits for the choice, since it replaces the arguments in the caller's list.
    for (size_t i = 0; i < arguments.size(); i++) arguments[i] = convert(arguments[i], chosen->parameters[i]);
    return chosen;
}

}  // namespace javac
