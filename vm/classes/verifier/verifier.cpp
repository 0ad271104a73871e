#include "verifier.h"

#include "instance.h"
#include "method_code.h"
#include "trace/class_parser.h"

namespace verifier {
namespace {

void checkAccessBits(VerifierContext& context, uint16_t access) {
    if ((access & kAccPublic) && (access & (kAccPrivate | kAccProtected)))
        context.clVerifyError("Inconsistent access bits.");
}

void clVerifyMethod(VerifierContext& context, const MethodBlock& method) {
    TRACE(clVerifyMethod, method.name, method.signature);
    context.beginMethod(method);
    checkAccessBits(context, method.access);
    if (method.isNative() || method.isAbstract()) return;
    clVerifierRunDataflow(context, scanCode(context));
    for (uint16_t index : std::span(method.exceptions, method.exceptionCount)) {
        context.clVerifierCheckConstant(index, {ConstantTag::Class});
    }
}

// Returns early, by way of `context.exit`, at an error or when another thread has verified the class meanwhile.
[[gnu::noinline]] void verifyMembers(VerifierContext& context) {
    if (setjmp(context.exit) != 0) return;
    context.initializeClassCache();
    context.initializeCPTable();
    for (const FieldBlock& field : context.clazz->declaredFields()) {
        context.field = &field;
        checkAccessBits(context, field.access);
    }
    for (const MethodBlock& method : context.clazz->declaredMethods()) clVerifyMethod(context, method);
    context.clVerifierPreresolveMembers();
}

}  // namespace
}  // namespace verifier

bool clVerifyClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clVerifyClass, clazz->name);
    ClassBlock* exempt = jvm.cl.classes.magicAccessorImpl;
    if (exempt && clIsSubclassOf(ee, clazz, exempt)) return true;

    verifier::VerifierContext context(ee, clazz);
    verifier::verifyMembers(context);
    return !ee->exceptionPending;
}
