// The natives of String: the loops over characters that are too long to interpret. The Java side checks all ranges
// against the String's fields, and these check them against the arrays.
#include <algorithm>
#include <numeric>

#include "common/natives.h"

namespace {

// A run of a char array's elements, to be read. A short run is copied out, which costs less than pinning the array
// and letting it go again; a longer one is read where it lies. All runs of one call are copied or none is, since no
// copy may be made while an array is pinned.
class CharRun {
public:
    static constexpr jint kMostCopied = 256;

    static bool copies(jint length) { return length <= kMostCopied; }

    // False, with an exception pending, if the run does not lie within the array.
    CharRun(JNIEnv* env, jcharArray array, jint start, jint length, bool copied) : env_(env), array_(array) {
        if (copied && requireNonNull(env, array)) {
            // The copy checks the run itself.
            env->GetCharArrayRegion(array, start, length, copy_);
            if (!env->ExceptionCheck()) chars_ = copy_;
        } else if (!copied && withinArray(env, array, start, length)) {
            pinned_ = static_cast<const jchar*>(env->GetPrimitiveArrayCritical(array, nullptr));
            if (pinned_) chars_ = pinned_ + start;
        }
    }
    ~CharRun() {
        if (pinned_) env_->ReleasePrimitiveArrayCritical(array_, const_cast<jchar*>(pinned_), JNI_ABORT);
    }
    CharRun(const CharRun&) = delete;

    explicit operator bool() const { return chars_ != nullptr; }
    const jchar* get() const { return chars_; }

private:
    JNIEnv* env_;
    jcharArray array_;
    const jchar* chars_ = nullptr;
    const jchar* pinned_ = nullptr;
    jchar copy_[kMostCopied];
};

}  // namespace

NATIVE(jstring, java_lang_String, intern)(JNIEnv* env, jstring self) { return JVM_InternString(env, self); }

NATIVE(jint, java_lang_String, compareChars)
(JNIEnv* env, jclass, jcharArray aArray, jint aStart, jcharArray bArray, jint bStart, jint length) {
    const bool copied = CharRun::copies(length);
    CharRun a(env, aArray, aStart, length, copied);
    if (!a) return 0;
    CharRun b(env, bArray, bStart, length, copied);
    if (!b) return 0;
    const jchar* end = a.get() + length;
    auto [inA, inB] = std::mismatch(a.get(), end, b.get());
    return inA == end ? 0 : *inA - *inB;
}

NATIVE(jint, java_lang_String, hashChars)(JNIEnv* env, jclass, jcharArray array, jint start, jint length) {
    CharRun chars(env, array, start, length, CharRun::copies(length));
    auto step = [](uint32_t hash, jchar next) { return hash * 31 + next; };
    return chars ? std::accumulate(chars.get(), chars.get() + length, 0u, step) : 0;
}

NATIVE(jint, java_lang_String, findChar)(JNIEnv* env, jclass, jcharArray array, jint start, jint end, jint wanted) {
    const jint length = end - start;
    CharRun chars(env, array, start, length, CharRun::copies(length));
    return chars ? start + (std::find(chars.get(), chars.get() + length, wanted) - chars.get()) : end;
}

NATIVE(jint, java_lang_String, findChars)
(JNIEnv* env, jclass, jcharArray array, jint start, jint end, jcharArray wantedArray, jint wantedStart, jint length) {
    const jint searched = end - start;
    const bool copied = CharRun::copies(searched) && CharRun::copies(length);
    CharRun chars(env, array, start, searched, copied);
    if (!chars) return end;
    CharRun wanted(env, wantedArray, wantedStart, length, copied);
    if (!wanted) return end;
    const jchar* first = chars.get();
    return start + (std::search(first, first + searched, wanted.get(), wanted.get() + length) - first);
}
