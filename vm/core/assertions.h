// What the assertion options have asked for. It is filled while options are parsed, and only read afterwards.
#pragma once

#include "storage/shared_area.h"

struct AssertionDirective {
    char* name;  // of a class or package, with slashes
    int32_t enabled;
    AssertionDirective* next;
};

bool ciGetUserAssertionDefault();
bool ciGetSystemAssertionDefault();
// The latest directive first.
const AssertionDirective* ciGetClassDirectives();
const AssertionDirective* ciGetPackageDirectives();
void ciSetUserAssertionDefault(bool enabled);
void ciSetSystemAssertionDefault(bool enabled);
// A name that ends in "..." stands for a package and those below it. False when memory is short.
bool ciAddAssertionDirective(const char* name, bool enabled);

bool ciDesiredAssertionStatus(const char* className, bool systemClass, bool sharedClass);
// A new java/lang/AssertionStatusDirectives, or null with an exception pending.
Object* ciNewAssertionStatusDirectives(ExecEnv* ee);
