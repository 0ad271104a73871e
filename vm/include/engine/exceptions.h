// Raising and inspecting Java exceptions from the machine's own code.
//
// An exception is pending while the thread's flag is set. Clearing the flag leaves the object word alone, and
// raising never replaces an exception that is already pending.
#pragma once

#include <cstdint>

#include "diagnostics/diagnostics.h"
#include "jni.h"
#include "types.h"

// The two errors made in advance for the moment when nothing can be loaded or allocated.
enum class PreallocatedError : int32_t { None = 0, NoClassDefFound = 1, OutOfMemory = 2 };

// Makes a new exception pending without running a constructor. `ee`, `exceptionClass` and `message` may be null.
void xeSignalException(ExecEnv* ee, const char* className, ClassBlock* exceptionClass, const char* message);

// xeSignalException with a message formatted into at most 255 bytes.
void xeSignalFormatted(ExecEnv* ee, const char* className, const char* format, ...);

// xeSignalException for the two classes that nearly everybody raises.
void xeSignalOutOfMemory(ExecEnv* ee, const char* message);
void xeSignalNullPointer(ExecEnv* ee);

// Makes an existing throwable the pending one, whatever was pending, and runs xeTerminateOnCOEMatch on it.
void xeThrowObject(ExecEnv* ee, Object* throwable);

// Reports that an exception's own class cannot be found, and raises the preallocated NoClassDefFoundError.
void xeSignalMissingErrorClass(ExecEnv* ee, const char* className);

void xePreallocateErrors(ExecEnv* ee);
Object* xeGetPreallocatedError(ExecEnv* ee, PreallocatedError kind);

// The handler in `method` that catches the class (null: that of the pending exception) at `pc`, or null. A catch
// type that fails to resolve ends the search, and its error replaces the pending exception.
uint8_t* xeFindCatchHandler(ExecEnv* ee, const uint8_t* pc, MethodBlock* method, ClassBlock* exceptionClass);

// Prints the pending exception on standard error as an uncaught one.
void xeDescribeException(ExecEnv* ee);

// Records the calling thread's frames in the throwable; leaves it unchanged when memory is short.
void xeFillInStackTrace(ExecEnv* ee, Object* throwable);
int32_t xeGetStackTraceDepth(ExecEnv* ee, jobject throwable);
// A new StackTraceElement for a recorded frame (0 is the newest), or null.
Object* xeGetStackTraceElement(ExecEnv* ee, jobject throwable, int32_t index);
// Prints the recorded frames through the stream's println(String).
void xePrintBacktrace(ExecEnv* ee, jobject throwable, jobject stream);

// Prints at most `frameLimit` of the thread's frames, on standard error when there is no printer. Allocates nothing.
void xePrintStackTrace(ExecEnv* ee, int32_t frameLimit, DumpLineWriter printer);

// Stops the machine if the user asked for that whenever an exception of this class is raised.
void xeTerminateOnCOEMatch(ExecEnv* ee, const char* className);

// Whether `candidate` is `start` or one of its superclasses.
bool xeIsClassInChain(const ClassBlock* candidate, const ClassBlock* start);
