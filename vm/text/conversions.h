// What the files of data conversion share.
#pragma once

#include "text/text.h"

// The traced builds of the busiest slots.
decltype(dcJavaString2ClassName) dcJavaString2ClassNameHighUse;
decltype(dcUTF2UnicodeNext) dcUTF2UnicodeNextHighUse;
decltype(dcVerifyUTF8) dcVerifyUTF8HighUse;

struct ArrayTypeRow {
    int32_t typeCode;  // 0 in a row that stands for no type
    int32_t signature;
    const char* name;
    int32_t elementSize;
};

// By type code.
extern const ArrayTypeRow kArrayTypeTable[16];
