// Storage's section of the text dump, and the one-line description of an address that storage's messages use.
#include "classes/classes.h"
#include "threads/threads.h"

#include "collection/collector.h"
#include "collection/helpers.h"
#include "concurrent/concurrent.h"
#include "dumps.h"
#include "heaps/shared_memory.h"

namespace st {
namespace {

// Writes storage's settings and counters to a text dump through the caller's line writer, and
// separately describes an object in a buffer. stDumpComponentInfo picks the parts: detail 0 gives
// the basic lines, detail 5 adds the full ones, and other values write nothing. stDescribeObject
// builds its text piece by piece through a lambda that tracks the length, so the order of its
// calls is the order of the words.
constexpr int kBasicDetail = 0;
constexpr int kFullDetail = 5;

const char* yesOrNo(bool yes) { return yes ? "Yes" : "No"; }

void stDumpBasicInfo(ExecEnv* ee, DumpLineWriter write) {
    const bool resettable = jvm.xm.xmIsResettable(ee) != 0;
    write(ee, "1STGCMODES", "Resettable GC: %s\n", yesOrNo(resettable));
    write(ee, "1STGCMODES", "Concurrent GC: %s\n", yesOrNo(isConcurrentMarkingOn()));
    write(ee, "1STCURHBASE", "Current Heap Base: 0x%p\n", collection.rangeBase);
    write(ee, "1STCURHLIM", "Current Heap Limit: 0x%p\n", collection.rangeLimit);
    write(ee, "1STMWHBASE", "Middleware Heap Base: 0x%p\n", mainHeap.base);
    write(ee, "1STMWHLIM", "Middleware Heap Limit: 0x%p\n", mainHeap.limit);
    if (resettable) {
        write(ee, "1STTHBASE", "Transient Heap Base: 0x%p\n", transientHeap.base);
        write(ee, "1STTHLIM", "Transient Heap Limit: 0x%p\n", transientHeap.limit);
    }
    write(ee, "1STGCHELPERS", "Number of GC Helper Threads: %d\n", gcHelperTarget);
}

void stDumpFullInfo(ExecEnv* ee, DumpLineWriter write) {
    const StGlobal& global = stGlobal();
    write(ee, "1STJVMOPTS", "-Xconcurrentlevel: %d \n", global.concurrentLevel);
    write(ee, "1STJVMOPTS", "-Xconcurrentbackground: %d \n", global.concurrentBackgroundThreads);
    // This line is left out when concurrent marking is off, so the number of lines in the section
    // is not fixed.
    if (isConcurrentMarkingOn()) write(ee, "1STCONCTR", "Concurrent Counter: %d \n", concurrentCollections);
    write(ee, "1STGCCTR", "GC Counter: %d \n", collection.count);
    write(ee, "1STAFCTR", "AF Counter: %d \n", mainHeap.allocationFailures);
    // This count and the next are written in hexadecimal without a prefix: 4096 appears as 1000.
    write(ee, "1STHEAPFREE", "Bytes of Heap Space Free: %x \n", mainHeap.freeBytes);
    write(ee, "1STHEAPALLOC", "Bytes of Heap Space Allocated: %x \n", mainHeap.totalBytes);
    write(ee, "1STSMBASE", "SM Base: 0x%p \n", global.segment.start);
    write(ee, "1STSMEND", "SM End: 0x%p \n", global.segment.lastByte);
    write(ee, "1STPAMSTART", "PAM Start: 0x%p \n", global.segment.pageMap);
    write(ee, "1STPAMEND", "PAM End: 0x%p \n", global.segment.pageMapLastByte);
    write(ee, "1STCOMACTION", "Compact Action: %d \n", static_cast<int>(collection.compactionReason));
}

}  // namespace

int stDescribeObject(char* buffer, size_t size, Object* object, const void* from, const void* within,
                     const FieldBlock* field, const ClassBlock* holder) {
    size_t length = 0;
    const auto append = [&](const char* format, auto... values) {
        // Stops once only the terminator's place is left. With size 100 and length 98 there is
        // room for one more character; at 99, or with size 0, nothing is written. A negative
        // result below sets length to size - 1, so later pieces are skipped too.
        if (length + 1 >= size) return;
        const int written = jio_snprintf(buffer + length, size - length, format, values...);
        length = written < 0 ? size - 1 : length + written;  // a cut text fills the buffer
    };
    append("0x%p is", object);
    if (!object->isArray()) {
        ClassBlock* clazz = object->methodTable->clazz;
        // An object whose class is classClass is itself a class, so the text names the class it
        // stands for and not the one it is an instance of.
        if (clazz == jvm.cl.classes.classClass) {
            append(" the classblock of %s", ClassBlock::from(object)->name);
        } else {
            append(" an instance of %s", clazz->name);
        }
    } else if (object->isReferenceArray()) {
        // The element class can be null, and the text then shows a question mark.
        append(" an array of %s", object->elementClass() ? object->elementClass()->name : "?");
    } else {
        append(" an array of type %i", static_cast<int>(object->arrayType()));
    }
    if (from) append(" from 0x%p", from);
    if (within) append(" within obj or array at 0x%p", within);
    if (field && holder) append(", field %s in %s", field->name, holder->name);
    return static_cast<int>(length);
}

}  // namespace st

using namespace st;

void stDumpComponentInfo(int detail, int, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    if (detail != kBasicDetail && detail != kFullDetail) return;
    stDumpBasicInfo(ee, write);
    if (detail == kFullDetail) stDumpFullInfo(ee, write);
}
