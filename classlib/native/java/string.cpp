// The natives of String: the loops over characters that are too long to interpret. The Java side checks all ranges
// against the String's fields, and these check them against the arrays.
#include <algorithm>
#include <numeric>

#include "common/natives.h"

namespace {

// A run of a char array's elements, to be read. A short run is copied out, which costs less than pinning the array
// and letting it go again; a longer one is read where it lies. All runs of one call are copied or none is, since no
// copy may be made while an array is pinned, and every run is checked before any is read: nothing may be raised while
// an array is pinned either.
class CharRun {
public:
    static constexpr jint kMostCopied = 256;

    static bool copies(jint length) { return length <= kMostCopied; }

    // A copy checks the run itself, as it is made.
    CharRun(JNIEnv* env, jcharArray array, jint start, jint length, bool copied)
        : env_(env),
          array_(array),
          start_(start),
          length_(length),
          copied_(copied),
          sound_(copied ? requireNonNull(env, array) : withinArray(env, array, start, length)) {}
    ~CharRun() {
        if (pinned_) env_->ReleasePrimitiveArrayCritical(array_, const_cast<jchar*>(pinned_), JNI_ABORT);
    }
    CharRun(const CharRun&) = delete;

    // False, with an exception pending, if the run does not lie within the array.
    explicit operator bool() const { return sound_; }

    // Copies or pins the run; null, with an exception pending, if that fails.
    const jchar* read() {
        if (copied_) {
            env_->GetCharArrayRegion(array_, start_, length_, copy_);
            return env_->ExceptionCheck() ? nullptr : copy_;
        }
        pinned_ = static_cast<const jchar*>(env_->GetPrimitiveArrayCritical(array_, nullptr));
        return pinned_ ? pinned_ + start_ : nullptr;
    }

private:
    JNIEnv* env_;
    jcharArray array_;
    jint start_;
    jint length_;
    bool copied_;
    bool sound_;
    const jchar* pinned_ = nullptr;
    jchar copy_[kMostCopied];
};

}  // namespace

NATIVE(jstring, java_lang_String, intern)(JNIEnv* env, jstring self) { return JVM_InternString(env, self); }

NATIVE(jint, java_lang_String, compareChars)
(JNIEnv* env, jclass, jcharArray aArray, jint aStart, jcharArray bArray, jint bStart, jint length) {
    const bool copied = CharRun::copies(length);
    CharRun aRun(env, aArray, aStart, length, copied);
    if (!aRun) return 0;
    CharRun bRun(env, bArray, bStart, length, copied);
    const jchar* a = bRun ? aRun.read() : nullptr;
    const jchar* b = a ? bRun.read() : nullptr;
    if (!b) return 0;
    auto [inA, inB] = std::mismatch(a, a + length, b);
    return inA == a + length ? 0 : *inA - *inB;
}

NATIVE(jint, java_lang_String, hashChars)(JNIEnv* env, jclass, jcharArray array, jint start, jint length) {
    CharRun run(env, array, start, length, CharRun::copies(length));
    const jchar* chars = run ? run.read() : nullptr;
    auto step = [](uint32_t hash, jchar next) { return hash * 31 + next; };
    return chars ? std::accumulate(chars, chars + length, 0u, step) : 0;
}

NATIVE(jint, java_lang_String, findChar)(JNIEnv* env, jclass, jcharArray array, jint start, jint end, jint wanted) {
    const jint length = end - start;
    CharRun run(env, array, start, length, CharRun::copies(length));
    const jchar* chars = run ? run.read() : nullptr;
    return chars ? start + static_cast<jint>(std::find(chars, chars + length, wanted) - chars) : end;
}

NATIVE(jint, java_lang_String, findChars)
(JNIEnv* env, jclass, jcharArray array, jint start, jint end, jcharArray wantedArray, jint wantedStart, jint length) {
    const jint searched = end - start;
    const bool copied = CharRun::copies(searched) && CharRun::copies(length);
    CharRun searchedRun(env, array, start, searched, copied);
    if (!searchedRun) return end;
    CharRun wantedRun(env, wantedArray, wantedStart, length, copied);
    const jchar* chars = wantedRun ? searchedRun.read() : nullptr;
    const jchar* wanted = chars ? wantedRun.read() : nullptr;
    if (!wanted) return end;
    return start + static_cast<jint>(std::search(chars, chars + searched, wanted, wanted + length) - chars);
}
