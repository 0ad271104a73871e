// Sorts arrays of primitives for java.util.Arrays, whose Java side checks the range.
#include <algorithm>
#include <bit>
#include <cmath>

#include "common/natives.h"

namespace {

// The order of Double.compare: -0 comes before 0, and NaN last.
struct TotalOrder {
    template <typename T>
    bool operator()(T a, T b) const {
        if constexpr (std::is_floating_point_v<T>) {
            if (a == b) return std::signbit(a) && !std::signbit(b);
            if (std::isnan(b)) return !std::isnan(a);
        }
        return a < b;
    }
};

// std::sort runs off the ends of a range that changes under it, as another thread could make the array do. So it works
// on a copy; heapsort, which cannot run off, serves when there is no memory for one.
template <typename T>
void sortRange(JNIEnv* env, jarray array, jint from, jint to) {
    size_t count = to - from;
    Scratch<T, 256> copy(count);
    CriticalArray<T> elements(env, array);
    if (!elements) return;
    T* first = elements.get() + from;
    if (copy) {
        std::sort(copy.get(), std::copy_n(first, count, copy.get()), TotalOrder());
        std::copy_n(copy.get(), count, first);
    } else {
        std::partial_sort(first, first + count, first + count, TotalOrder());
    }
}

}  // namespace

NATIVE(void, java_util_Arrays, sortPrimitives)(JNIEnv* env, jclass, jarray array, jchar type, jint from, jint to) {
    switch (type) {
        case 'B': return sortRange<jbyte>(env, array, from, to);
        case 'C': return sortRange<jchar>(env, array, from, to);
        case 'S': return sortRange<jshort>(env, array, from, to);
        case 'I': return sortRange<jint>(env, array, from, to);
        case 'J': return sortRange<jlong>(env, array, from, to);
        case 'F': return sortRange<jfloat>(env, array, from, to);
        case 'D': return sortRange<jdouble>(env, array, from, to);
    }
}
