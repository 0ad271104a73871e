#pragma once

#include "call_trace.h"
#include "java_objects.h"
#include "support/ordering.h"

namespace jni {

// The characters of a string, which stay in place for as long as this lives. They lie within the string's array,
// whatever its fields say (see `JavaString::charsIn`).
class [[nodiscard]] StringContents : NonCopyable {
public:
    explicit StringContents(jstring handle) {
        const JavaString* string = JavaString::from(objectOf(handle));
        array_ = loadRelaxed(string->value);
        chars_ = string->charsIn(array_);
        keepAlive(string);
    }
    ~StringContents() { keepAlive(array_); }

    // Null for a string that has no array.
    Object* array() const { return array_; }
    const jchar* chars() const { return chars_.data(); }
    jsize count() const { return static_cast<jsize>(chars_.size()); }

    // A buffer that was handed out for this string, as a trace point shows it.
    Units<jchar> shownAs(const jchar* buffer) const { return {buffer, count()}; }

private:
    Object* array_;
    std::span<const uint16_t> chars_;
};

}  // namespace jni
