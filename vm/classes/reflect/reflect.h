// What the parts of reflection share. Reflective objects are built anew for every request, and refer to their member
// by its position in the declaring class.
#pragma once

#include "loading_basics.h"

// In a resettable machine, what reflection allocates for an application's class goes with that class at the reset.
class [[nodiscard]] ReflectionAllocationScope : NonCopyable {
public:
    ReflectionAllocationScope(ExecEnv* ee, const ClassBlock* clazz)
        : active_(ee->resettable && clazz->contextKind == LoaderShadowKind::Application) {
        if (!active_) return;
        savedType_ = jvm.xe.xeGetMethodType(ee, &frame_);
        jvm.xe.xeSetMethodType(&frame_, kMethodTypeTransient);
    }
    ~ReflectionAllocationScope() {
        if (active_) jvm.xe.xeSetMethodType(&frame_, savedType_);
    }

private:
    const bool active_;
    int32_t savedType_ = 0;
    FrameIterator frame_;
};

// The machine's own part of Field.getModifiers and its like is cut off.
constexpr uint16_t kJavaModifiersMask = 0x0FFF;

Object* clNewArrayOfClass(ExecEnv* ee, ClassBlock* elementClass, int32_t length);
Object* clNewClassArray(ExecEnv* ee, int32_t length);

// Stores an object or a class into a field of `holder`.
template <typename T>
void clStoreInto(ExecEnv* ee, Object* holder, T*& field, T* value) {
    storeReference(ee, holder, reinterpret_cast<Object**>(&field), reinterpret_cast<Object*>(value));
}

inline void clStoreClass(ExecEnv* ee, Object* array, size_t position, ClassBlock* clazz) {
    storeReference(ee, array, &array->references()[position], clazz->asObject());
}

// The interned string of a member's name. `failure` is the message for when it cannot be interned.
Object* clNewMemberName(ExecEnv* ee, const char* name, const char* failure);

// A Field, Method or Constructor of which only the declaring class and the slot are set.
JavaMember* clNewMemberObject(ExecEnv* ee, ClassBlock* kind, ClassBlock* declaringClass, ptrdiff_t slot,
                              const char* failure);

// Null when the object's slot is not among `members`.
template <typename Member>
Member* clMemberAt(std::span<Member> members, const JavaMember* object) {
    return object->slot >= 0 && object->slot < static_cast<int64_t>(members.size()) ? &members[object->slot] : nullptr;
}

// The class through which an instance member of `declaringClass` is used on `receiver`.
ClassBlock* clCheckReceiver(ExecEnv* ee, Object* receiver, ClassBlock* declaringClass);

// clCheckReflectionAccess, unless the object has been made accessible or its member is public through and through.
bool clMayUseMember(ExecEnv* ee, const JavaMember* object, uint32_t access, ClassBlock* targetClass, ClassBlock* caller);

// A "walk" calls its visitor with one member after another, until the visitor answers false; then it does so itself.

template <typename Member, typename Walk, typename Matches>
Member* clFindFirst(Walk walk, Matches matches) {
    Member* found = nullptr;
    walk([&](Member& member) {
        if (matches(member)) found = &member;
        return found == nullptr;
    });
    return found;
}

enum class ListOrder { AsWalked, Reversed };

// An array of `kind` with what `reflect` makes of each member of the walk.
template <typename Walk, typename Reflect>
Object* clListMembers(ExecEnv* ee, ClassBlock* kind, ListOrder order, Walk walk, Reflect reflect) {
    int32_t count = 0;
    walk([&](auto&) { return ++count > 0; });
    Object* array = clNewArrayOfClass(ee, kind, count);
    if (!array) return nullptr;

    int32_t filled = 0;
    bool complete = walk([&](auto& member) {
        Object* object = reflect(ee, &member);
        if (!object) return false;
        int32_t position = order == ListOrder::AsWalked ? filled : count - 1 - filled;
        storeReference(ee, array, &array->references()[position], object);
        filled++;
        return true;
    });
    return complete ? array : nullptr;
}
