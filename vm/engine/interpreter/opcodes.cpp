#include "engine/opcodes.h"

const char* const opnames[kOpcodeCount] = {
#define OPCODE_NAME(name, length) #name,
    OPCODE_LIST(OPCODE_NAME, OPCODE_NAME)
#undef OPCODE_NAME
};
