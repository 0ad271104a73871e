// The natives of Character, over tables that the build generates. Every table is sorted by character.
#include <algorithm>
#include <iterator>

#include "common/natives.h"

namespace {

// Answers questions about one 16-bit character by binary search in the included tables, so each
// table has to stay in ascending order. In the run tables a row covers a whole stretch of
// characters. In the others a row stands for its own character alone, and a character without one
// gets the default that the calling method chooses.
struct Property {
    jchar character;
    jint value;
};

struct Expansion {
    jchar character;
    jchar capitals[3];  // filled up with zeros
};

#include "unicode_tables.inc"

template <typename Row, size_t kCount>
const Row* findRow(const Row (&table)[kCount], jchar character) {
    const Row* row = std::ranges::lower_bound(table, character, {}, &Row::character);
    return row != std::end(table) && row->character == character ? row : nullptr;
}

jint valueOr(const Property* row, jint fallback) { return row ? row->value : fallback; }

// A row gives the value of all characters from its own up to the next row's.
template <size_t kCount>
jint valueInRuns(const Property (&runs)[kCount], jchar character) {
    // The search finds the first row beyond the character, and the one before it covers the
    // character. With rows at 0, 65 and 91, character 70 finds 91 and steps back to 65. A run
    // table must therefore begin at character 0, or the step back would leave the table.
    return std::ranges::upper_bound(runs, character, {}, &Property::character)[-1].value;
}

}  // namespace

NATIVE(jint, java_lang_Character, getType)(JNIEnv*, jclass, jchar character) {
    return valueInRuns(kCategoryRuns, character);
}

NATIVE(jbyte, java_lang_Character, getDirectionality)(JNIEnv*, jclass, jchar character) {
    return valueInRuns(kDirectionRuns, character);
}

NATIVE(jboolean, java_lang_Character, isMirrored)(JNIEnv*, jclass, jchar character) {
    return valueInRuns(kMirroredRuns, character);
}

NATIVE(jchar, java_lang_Character, lowerCaseOf)(JNIEnv*, jclass, jchar character) {
    return valueOr(findRow(kLowerCase, character), character);
}

NATIVE(jchar, java_lang_Character, upperCaseOf)(JNIEnv*, jclass, jchar character) {
    return valueOr(findRow(kUpperCase, character), character);
}

NATIVE(jchar, java_lang_Character, toTitleCase)(JNIEnv*, jclass, jchar character) {
    return valueOr(findRow(kTitleCase, character), character);
}

NATIVE(jint, java_lang_Character, numericValueOf)(JNIEnv*, jclass, jchar character) {
    return valueOr(findRow(kNumericValues, character), -1);
}

NATIVE(jstring, java_lang_CaseMapping, upperCaseExpansion)(JNIEnv* env, jclass, jchar character) {
    const Expansion* row = findRow(kUpperCaseExpansions, character);
    // The first zero ends the text: S, S, 0 gives length 2. When all three places are filled, the
    // search stops at the end of the array and the length is 3. Null tells Java that the character
    // has no row.
    return row ? env->NewString(row->capitals, std::ranges::find(row->capitals, 0) - row->capitals) : nullptr;
}
