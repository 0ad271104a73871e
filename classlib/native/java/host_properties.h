// The system properties that describe the host and the user, which each platform finds in its own way.
#pragma once

#include <span>

#include "jni.h"

struct Property {
    const char* key;
    const char* value;
};

// Puts each into the table; false with an exception pending when that fails.
bool putProperties(JNIEnv* env, jobject table, std::span<const Property> properties);

bool putHostProperties(JNIEnv* env, jobject table);
