#pragma once

#include "call_trace.h"
#include "java_objects.h"
#include "support/ordering.h"

namespace jni {

// The characters of a string, which stay in place for as long as this lives.
class [[nodiscard]] StringContents : NonCopyable {
public:
    explicit StringContents(jstring handle) {
        const JavaString* string = JavaString::from(objectOf(handle));
        array_ = string->value;
        offset_ = string->offset;
        count_ = string->count;
        keepAlive(string);
    }
    ~StringContents() { keepAlive(array_); }

    Object* array() const { return array_; }
    const jchar* chars() const { return array_->data<jchar>() + offset_; }
    jsize count() const { return count_; }

    // A buffer that was handed out for this string, as a trace point shows it.
    Units<jchar> shownAs(const jchar* buffer) const { return {buffer, count_}; }

private:
    Object* array_;
    jsize offset_;
    jsize count_;
};

}  // namespace jni
