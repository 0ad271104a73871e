// The profile of a method's first branches, and the policy that hands loops to the compiler.
//
// A map just below each method's code has one entry of 1, 2, 4 or 8 bits for every four bytes of code. The entry of a
// conditional branch collects its first outcomes; those of a switch, and of its table words, count. When an entry is
// full, the instruction is rewritten into its quick form. Entries are updated without a lock: an update that is lost
// only delays a rewrite.
#pragma once

#include "engine/interpreter.h"

// These three answer false from the execution that rewrote the instruction, and true before.
bool mmiSelectBranch(ExecEnv* ee, MethodBlock* method, uint8_t* pc, Opcode quick, bool taken);
bool mmiCountSwitch(ExecEnv* ee, MethodBlock* method, uint8_t* pc, Opcode quick);
bool mmiCountSwitchTarget(ExecEnv* ee, MethodBlock* method, const uint8_t* chosenWord, uint8_t* pc, Opcode quick);

enum class LoopEstimate : int32_t { Done = 1, NotRecognized = 2 };

// Makes the method and the running frame due for compilation if enough iterations are left.
LoopEstimate mmiSelectLoopTransfer(ExecEnv* ee, MethodBlock* method, uint32_t iterations, int32_t* frameCountdown);

// Look for a counted loop in front of the backward branch at `pc`, and pass on how many iterations it has left.
LoopEstimate mmiIfLoopEdge(ExecEnv* ee, MethodBlock* method, const uint8_t* pc, int32_t offset, int32_t value,
                           const uint32_t* locals, int32_t* frameCountdown);
LoopEstimate mmiIcmpLoopEdge(ExecEnv* ee, MethodBlock* method, const uint8_t* pc, int32_t offset, int32_t value1,
                             int32_t value2, int32_t* frameCountdown);

// Once the backward branch at `branch` is quick, rewrites the loop's index loads and its close into the forms that do
// the work of the instructions after them as well (see opcodes.h).
void mmiFuseLoop(ExecEnv* ee, const MethodBlock* method, uint8_t* branch);

bool mmiIsClassInitializer(const MethodBlock* method);
