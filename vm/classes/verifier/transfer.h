#pragma once

#include "method_code.h"

namespace verifier {

// Checks one instruction against the state before it, and answers the state after it.
State executeInstruction(VerifierContext& context, const MethodCode& code, const VerifierInstruction& instruction,
                         VerifierType returnType);

}  // namespace verifier
