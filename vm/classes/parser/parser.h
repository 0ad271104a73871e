// The class-file parser, as the rest of class loading sees it.
#pragma once

#include <span>

#include "classes/loader_shadow.h"

// A class file, and what its definer says about it. Only `bytes` and `shadow` are required.
struct ClassDefinition {
    std::span<const uint8_t> bytes;
    LoaderShadow* shadow;
    const char* expectedName;
    Object* javaName;
    const char* source;  // where the bytes came from, for -verbose
    Object* protectionDomain;
    Object* definerData;
    Object* definerData2;
    bool alternativeAllocator;
};

// Answers the class, registered with its loader, or null with an exception pending and nothing left behind.
ClassBlock* clParseClassFile(ExecEnv* ee, const ClassDefinition& definition);
