#pragma once

#include "command_line.h"
#include "jni.h"

// Each answers false if it failed. Then it has either printed why, or left an exception pending that nobody caught.
bool printVersion(JNIEnv* env);
bool runProgram(JNIEnv* env, const CommandLine& line);
