// The link to a compiler library is not built yet.

#include "engine_services.h"

void xeFillJITLinkVector(ExecEnv*) { notBuilt("the link to a compiler library"); }

// Only a compiler library marks a method as compiled.
const void* xeCompiledMethodInvoker() { notBuilt("calling compiled code"); }

// The inliner declines while the JIT-active word is set, and only a compiler library clears that word.
Inlining xeTryInlineCallee(ExecEnv*, MethodBlock*, uint8_t (&)[3]) { return Inlining::Declined; }
