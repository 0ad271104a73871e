// Who may name a class and use a member. The callers word the errors.
#include "loading_basics.h"

namespace {

bool clInheritsFrom(const ClassBlock* clazz, const ClassBlock* ancestor) {
    while (clazz && clazz != ancestor) clazz = clazz->superclass;
    return clazz != nullptr;
}

// Old compilers made trusted code reach into private members of its neighbours, and that must still resolve.
bool isRelaxedFor(ExecEnv* ee, ClassBlock* current, ClassBlock* target) {
    if (clData.oldJavaMode && !current->nameSpaceLoader) return true;
    if (clData.verifyMode == VerifyMode::All) return false;
    if (clData.verifyMode != VerifyMode::None && !current->hasFlag(ClassBlock::kTrusted)) return false;
    const ClassContext& own = contextOf(ee, current);
    const ClassContext& other = contextOf(ee, target);
    return own.protectionDomain == other.protectionDomain && own.loader == other.loader;
}

bool mayUseProtected(const ClassBlock* current, const ClassBlock* referenced, const ClassBlock* memberClass) {
    return clInheritsFrom(current, memberClass)
           && (clInheritsFrom(current, referenced) || clInheritsFrom(referenced, current));
}

template <bool Traced>
int isSpecialSuperCall(ClassBlock* current, MethodBlock* method) {
    TRACE_CALL_IF(Traced, clIsSpecialSuperCall, current->name, method->name);
    return (current->access & kAccSuper) != 0 && !method->isPrivate() && method->name != jvm.cl.names.init
           && clInheritsFrom(current->superclass, method->clazz);
}

}  // namespace

int clCheckClassAccess(ExecEnv* ee, ClassBlock* current, ClassBlock* target, bool forResolution) {
    TRACE_CALL(clCheckClassAccess, current, target, forResolution);
    if (!current || current == target || target->isPublic() || current->isInSamePackageAs(target)) return 1;
    return clIsMagicAccessor(ee, current) || (forResolution && isRelaxedFor(ee, current, target));
}

int clCheckMemberAccess(ExecEnv* ee, ClassBlock* current, ClassBlock* referenced, ClassBlock* memberClass,
                        uint32_t access, bool forResolution, bool protectedOff) {
    TRACE_CALL(clCheckMemberAccess, current, referenced, memberClass, access);
    if (!current || current == memberClass || (access & kAccPublic) != 0) return 1;
    if ((access & kAccPrivate) == 0 && current->isInSamePackageAs(memberClass)) return 1;
    if ((access & kAccProtected) != 0 && !protectedOff && mayUseProtected(current, referenced, memberClass)) return 1;
    return clIsMagicAccessor(ee, current) || (forResolution && isRelaxedFor(ee, current, memberClass));
}

int clCheckMemberAccessFlags(ExecEnv* ee, ClassBlock* current, ClassBlock* memberClass, uint32_t access,
                             bool forResolution, bool protectedOff) {
    return clCheckMemberAccess(ee, current, current, memberClass, access, forResolution, protectedOff);
}

int clCheckMemberAccessDefault(ExecEnv* ee, ClassBlock* current, ClassBlock* memberClass, uint32_t access,
                               bool forResolution) {
    return clCheckMemberAccess(ee, current, current, memberClass, access, forResolution, false);
}

int clIsSpecialSuperCall(ExecEnv*, ClassBlock* current, MethodBlock* method) {
    return isSpecialSuperCall<false>(current, method);
}

int clIsSpecialSuperCallHighUse(ExecEnv*, ClassBlock* current, MethodBlock* method) {
    return isSpecialSuperCall<true>(current, method);
}
