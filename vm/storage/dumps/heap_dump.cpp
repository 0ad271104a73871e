// Heap dumps: every object of the heaps, in the order of a heap walk, through the dump handler's writer.
//
// The portable form is a stream of typed fields. A record gives its object's address as the gap, in words, from the
// previous record's, and its references as word offsets from the object, all in the fewest bytes that fit. A small
// object's tag byte also holds its reference count and one of four recently written classes. The text form is one line
// per object with absolute addresses, and three summary lines.
//
// A dump may run at an out-of-memory with the world stopped, so it allocates nothing: each record walks its object's
// references twice, once to size them and once to write them.
#include "classes/class_context.h"
#include "core/environment.h"
#include "diagnostics/diagnostics.h"
#include "text/text.h"

#include "collection/collector.h"
#include "dumps.h"

namespace st {
namespace {

// The counts of a dump. The monitoring interface builds the same sixteen words when it writes single records.
struct DumpContext {
    HeapDumpWriter write;
    uint32_t metaData;
    uint32_t classes;
    uint32_t objects;
    uint32_t primitiveArrays;
    uint32_t referenceArrays;
    uint32_t visited;
    uint32_t references;
    uint32_t unused[2];
    uint32_t nullReferences;
    uint32_t pinned;
    uint32_t multiPinned;
    uint32_t dosed;
    uint32_t allocated;
    uint32_t marked;
};
static_assert(sizeof(DumpContext) == 16 * 4);

// ---- What every record needs: its kind, its references and the progress dots ----

enum class RecordKind { Instance, Class, ReferenceArray, PrimitiveArray };

RecordKind kindOf(Object* object) {
    if (object->isArray()) {
        return object->isReferenceArray() ? RecordKind::ReferenceArray : RecordKind::PrimitiveArray;
    }
    return object->methodTable->clazz == jvm.cl.classes.classClass ? RecordKind::Class : RecordKind::Instance;
}

// Every reference slot of the object in dump order, nulls included: an instance's fields in map order, an array's
// elements from the last to the first, and a class's valid non-null static references from its last field on.
template <typename Visitor>
void forEachReference(ExecEnv* ee, Object* object, RecordKind kind, Visitor visit) {
    switch (kind) {
        case RecordKind::Instance:
            if (const uint16_t* offsets = object->methodTable->clazz->referenceOffsets) {
                for (; *offsets != 0; offsets++) visit(object->fieldAt<Object*>(*offsets - 1));
            }
            return;
        case RecordKind::ReferenceArray:
            for (uint32_t index = object->length; index > 0; index--) visit(object->references()[index - 1]);
            return;
        case RecordKind::Class: {
            const ClassBlock* clazz = ClassBlock::from(object);
            for (size_t index = clazz->fieldCount; index > 0; index--) {
                const FieldBlock& field = clazz->fields[index - 1];
                if (!field.isStatic() || !field.signature || !field.isReference()) continue;
                Object* value = *staticAddress<Object*>(ee, &field);
                if (value && jvm.st.stIsValidRef(ee, value)) visit(value);
            }
            return;
        }
        case RecordKind::PrimitiveArray: return;
    }
}

void countProgress(DumpContext& context) {
    constexpr uint32_t kObjectsPerDot = 262144;
    if (++context.visited % kObjectsPerDot == 0) dgWriteOutput(".");
}

// ---- The portable form ----

// Size codes of tags and flag bytes.
enum SizeCode : uint32_t { kByte = 0, kShort = 1, kInt = 2, kLong = 3 };

SizeCode gapCodeOf(int64_t value) {
    const uint64_t magnitude = value < 0 ? -value : value;
    if (magnitude < 128) return kByte;
    if (magnitude < 32768) return kShort;
    return magnitude < 0x7FFFFFFF ? kInt : kLong;
}

// In words; addresses are unsigned, and heaps may lie more than 2 GB apart.
int64_t wordsBetween(const void* from, const void* to) {
    return (static_cast<int64_t>(addressOf(to)) - static_cast<int64_t>(addressOf(from))) / 4;
}

struct PortableState {
    Object* previous;
    ClassBlock* classCache[4];
    uint32_t nextCacheEntry;
    bool hashes;
};
PortableState portable;

class PortableWriter {
public:
    PortableWriter(ExecEnv* ee, HeapDumpWriter write) : ee_(ee), write_(write) {}

    void byte(uint32_t value) const { write_(ee_, "b", value); }
    void word(const void* address) const { write_(ee_, "w", address); }
    void integer(uint32_t value) const { write_(ee_, "i", value); }
    void text(const char* value) const { write_(ee_, "u", value); }
    void sized(SizeCode code, int64_t value) const {
        static constexpr const char* kKinds[] = {"b", "s", "i", "l"};
        write_(ee_, kKinds[code], static_cast<int32_t>(value));
    }

private:
    ExecEnv* ee_;
    HeapDumpWriter write_;
};

// What a record says of its object before the layout is chosen.
struct PortableRecord {
    Object* object;
    int64_t gap;
    uint64_t gapMagnitude;
    bool hashed;
    int32_t hash;
    uint32_t referenceCount;
    SizeCode referenceCode;
};

// The size code that holds the largest offset of the record's non-null references, which it counts.
SizeCode stRefOffsetSizeCode(ExecEnv* ee, Object* object, RecordKind kind, uint32_t& count) {
    uint64_t largest = 0;
    count = 0;
    forEachReference(ee, object, kind, [&](Object* value) {
        if (!value) return;
        count++;
        const int64_t offset = wordsBetween(object, value);
        largest = smallerOf<uint64_t>(largerOf<uint64_t>(largest, offset < 0 ? -offset : offset), 0xFFFFFFFF);
    });
    return largest < 128 ? kByte : largest < 32768 ? kShort : kInt;
}

PortableRecord describe(ExecEnv* ee, Object* object, RecordKind kind) {
    PortableRecord record{.object = object, .gap = wordsBetween(portable.previous, object)};
    record.gapMagnitude = record.gap < 0 ? -record.gap : record.gap;
    record.referenceCode = stRefOffsetSizeCode(ee, object, kind, record.referenceCount);
    if (portable.hashes) {
        record.hashed = (object->locknflags & ObjectHeader::kHashSavedFlag) != 0;
        record.hash = jvm.st.stIdentityHash(object);
        if (dgHeapdumpIsTest()) dgWriteOutput("hashcode for %p = %x\n", object, record.hash);
    }
    portable.previous = object;
    return record;
}

void stWriteRefOffsets(ExecEnv* ee, const PortableWriter& out, const PortableRecord& record, RecordKind kind) {
    forEachReference(ee, record.object, kind, [&](Object* value) {
        if (value) out.sized(record.referenceCode, wordsBetween(record.object, value));
    });
}

int cacheIndexOf(const ClassBlock* clazz) {
    for (int index = 0; index < 4; index++) {
        if (portable.classCache[index] == clazz) return index;
    }
    return -1;
}

void rememberClass(ClassBlock* clazz) {
    portable.classCache[portable.nextCacheEntry] = clazz;
    portable.nextCacheEntry = (portable.nextCacheEntry + 1) % 4;
}

// The long layouts start with a tag and a flags byte, then the gap in the size of its own code.
void writeLongHead(const PortableWriter& out, const PortableRecord& record, uint32_t tag, uint32_t hashFlag) {
    const SizeCode gapCode = gapCodeOf(record.gap);
    out.byte(tag);
    out.byte(gapCode << 6 | record.referenceCode << 4 | (record.hashed ? hashFlag : 0));
    out.sized(gapCode, record.gap);
}

void writeShortGap(const PortableWriter& out, const PortableRecord& record) {
    out.sized(record.gapMagnitude >= 128 ? kShort : kByte, record.gap);
}

void stWritePhdObject(ExecEnv* ee, const PortableWriter& out, Object* object) {
    ClassBlock* clazz = object->methodTable->clazz;
    const PortableRecord record = describe(ee, object, RecordKind::Instance);
    const bool compact = !record.hashed && record.gapMagnitude < 32768;
    const uint32_t wideGap = record.gapMagnitude >= 128 ? 0x04 : 0;
    const int cached = cacheIndexOf(clazz);
    if (compact && cached >= 0 && record.referenceCount < 4) {
        out.byte(0x80 | cached << 5 | record.referenceCount << 3 | wideGap | record.referenceCode);
        writeShortGap(out, record);
    } else if (compact && record.referenceCount < 8) {
        out.byte(0x40 | record.referenceCount << 3 | wideGap | record.referenceCode);
        writeShortGap(out, record);
        out.word(clazz);
        rememberClass(clazz);
    } else {
        writeLongHead(out, record, 4, 0x02);
        out.word(clazz);
        if (record.hashed) out.integer(record.hash);
        out.integer(record.referenceCount);
        rememberClass(clazz);
    }
    stWriteRefOffsets(ee, out, record, RecordKind::Instance);
}

void stWritePhdObjectArray(ExecEnv* ee, const PortableWriter& out, Object* array) {
    const PortableRecord record = describe(ee, array, RecordKind::ReferenceArray);
    writeLongHead(out, record, 8, 0x02);
    out.word(array->elementClass());
    if (record.hashed) out.integer(record.hash);
    out.integer(record.referenceCount);
    stWriteRefOffsets(ee, out, record, RecordKind::ReferenceArray);
    out.integer(array->length);
}

void stWritePhdPrimitiveArray(ExecEnv* ee, const PortableWriter& out, Object* array) {
    const PortableRecord record = describe(ee, array, RecordKind::PrimitiveArray);
    const uint32_t type = static_cast<uint32_t>(array->arrayType()) - static_cast<uint32_t>(ArrayType::Boolean);
    const uint64_t larger = largerOf<uint64_t>(record.gapMagnitude, array->length);
    if (record.hashed) {
        const bool small = record.gapMagnitude < 128 && array->length < 128;
        out.byte(7);
        out.byte(type << 5 | (small ? 0x02 : 0x12));
        out.sized(small ? kByte : kInt, record.gap);
        out.sized(small ? kByte : kInt, array->length);
        out.integer(record.hash);
        return;
    }
    const SizeCode code = larger >= 0x7FFFFFFF ? kLong : larger >= 32768 ? kInt : larger >= 128 ? kShort : kByte;
    out.byte(0x20 | type << 2 | code);
    out.sized(code, record.gap);
    out.sized(code, array->length);
}

void stWritePhdClass(ExecEnv* ee, const PortableWriter& out, ClassBlock* clazz) {
    const PortableRecord record = describe(ee, clazz->asObject(), RecordKind::Class);
    writeLongHead(out, record, 6, 0x08);
    out.integer(clazz->instanceSize);
    if (record.hashed) out.integer(record.hash);
    out.word(clazz->superclass);
    out.text(clazz->name);
    out.integer(record.referenceCount);
    stWriteRefOffsets(ee, out, record, RecordKind::Class);
}

// A class's references are its valid non-null statics.
void stDumpPhdClass(ExecEnv* ee, ClassBlock* clazz, DumpContext& context, const PortableWriter& out) {
    forEachReference(ee, clazz->asObject(), RecordKind::Class, [&](Object*) { context.references++; });
    stWritePhdClass(ee, out, clazz);
}

void stDumpPhdRecord(ExecEnv* ee, Object* object, void* argument) {
    DumpContext& context = *static_cast<DumpContext*>(argument);
    countProgress(context);
    const PortableWriter out(ee, context.write);
    switch (const RecordKind kind = kindOf(object)) {
        case RecordKind::Instance:
            context.objects++;
            forEachReference(ee, object, kind, [&](Object* value) {
                context.references++;
                context.nullReferences += value == nullptr;
            });
            return stWritePhdObject(ee, out, object);
        case RecordKind::Class:
            if (!ClassBlock::from(object)->name) return;
            context.classes++;
            return stDumpPhdClass(ee, ClassBlock::from(object), context, out);
        case RecordKind::ReferenceArray:
            context.referenceArrays++;
            forEachReference(ee, object, kind, [&](Object* value) { context.references += value != nullptr; });
            return stWritePhdObjectArray(ee, out, object);
        case RecordKind::PrimitiveArray: context.primitiveArrays++; return stWritePhdPrimitiveArray(ee, out, object);
    }
}

void writePortableHeader(const PortableWriter& out) {
    constexpr uint32_t kVersion = 5;
    constexpr uint32_t kHashesWritten = 2;
    out.text("portable heap dump");
    out.integer(kVersion);
    out.integer(portable.hashes ? kHashesWritten : 0);
    out.byte(1);
    if (portable.hashes) {
        out.byte(3);
        out.integer(stHashSeed(0));
        out.integer(stHashSeed(1));
    }
    out.byte(4);
    out.text(jvm.versionText ? jvm.versionText : "");
    out.byte(2);
    out.byte(2);
}

// ---- The text form ----

void countMetaData(ExecEnv* ee, Object* object, DumpContext& context) {
    HeapDumpWriter write = context.write;
    const uint32_t olink = object->header()->olink;
    write(ee, "<LF:%lx ", object->locknflags);
    if (isPermanent(object) || isMarked(object)) {
        write(ee, "m");
        context.marked++;
    }
    if (!isPermanent(object) && isAllocated(object)) {
        write(ee, "a");
        context.allocated++;
    }
    const struct {
        uint32_t bit;
        const char* letter;
        uint32_t DumpContext::*counter;
    } kBits[] = {{ObjectHeader::kUnmovable, "d", &DumpContext::dosed},
                 {ObjectHeader::kPinned, "p", &DumpContext::pinned},
                 {ObjectHeader::kMultiPinned, "P", &DumpContext::multiPinned}};
    for (const auto& [bit, letter, counter] : kBits) {
        if ((olink & bit) == 0) continue;
        write(ee, letter);
        context.*counter += 1;
    }
    write(ee, "> ");
}

const char* nameOrUnknown(const ClassBlock* clazz) { return clazz && clazz->name ? clazz->name : "<unknown>"; }

void writeTextReferences(ExecEnv* ee, Object* object, RecordKind kind, DumpContext& context, bool keepNulls) {
    forEachReference(ee, object, kind, [&](Object* value) {
        if (!value && !keepNulls) return;
        context.references++;
        context.nullReferences += value == nullptr;
        context.write(ee, "0x%lx ", value);
    });
    context.write(ee, "\n");
}

// A class block is written with its static references, and also without a name.
void stDumpTextClass(ExecEnv* ee, ClassBlock* clazz, DumpContext& context) {
    context.classes++;
    context.write(ee, "class %s\n\t", nameOrUnknown(clazz));
    writeTextReferences(ee, clazz->asObject(), RecordKind::Class, context, false);
}

void writeTextRecord(ExecEnv* ee, Object* object, DumpContext& context) {
    HeapDumpWriter write = context.write;
    countProgress(context);
    write(ee, "0x%08p ", object);
    if (context.metaData) countMetaData(ee, object, context);
    write(ee, "[%d] ", object->header()->chunkSize());
    switch (const RecordKind kind = kindOf(object)) {
        case RecordKind::PrimitiveArray:
            write(ee, "%s\n", dcGetArrayTypeName(static_cast<int>(object->arrayType())));
            context.primitiveArrays++;
            return;
        case RecordKind::ReferenceArray:
            write(ee, "array of %s\n\t", nameOrUnknown(object->elementClass()));
            context.referenceArrays++;
            return writeTextReferences(ee, object, kind, context, false);
        case RecordKind::Class: return stDumpTextClass(ee, ClassBlock::from(object), context);
        case RecordKind::Instance:
            context.objects++;
            write(ee, "%s\n\t", nameOrUnknown(object->methodTable->clazz));
            return writeTextReferences(ee, object, kind, context, true);
    }
}

void writeTextSummary(ExecEnv* ee, const DumpContext& context) {
    HeapDumpWriter write = context.write;
    write(ee, "// Breakdown - Classes: %d, Objects: %d, ObjectArrays: %d, PrimitiveArrays: %d\n", context.classes,
          context.objects, context.referenceArrays, context.primitiveArrays);
    if (context.metaData) {
        write(ee, "// Meta-data - Mark(m): %d, Alloc(a): %d, Dosed(d): %d, Pinned(p): %d, MultiPinned(P): %d\n",
              context.marked, context.allocated, context.dosed, context.pinned, context.multiPinned);
    }
    write(ee, "// EOF:  Total 'Objects',Refs(null) : %d,%d(%d)\n", context.visited, context.references,
          context.nullReferences);
}

}  // namespace
}  // namespace st

using namespace st;

void stDumpObjectRecord(ExecEnv* ee, Object* object, void* dumpContext) {
    writeTextRecord(ee, object, *static_cast<DumpContext*>(dumpContext));
}

void stHeapDump(int flags, int, void*, void*, HeapDumpWriter write, const char*, ExecEnv* ee) {
    DumpContext context{.write = write, .metaData = static_cast<uint32_t>(flags & 1)};
    portable = {.hashes = ciEnvironmentValue(EnvironmentVariable::HeapDumpWithoutHashes) == nullptr};
    // A fault in the walk ends this call at once, and the dump handler gives the lock back.
    lkEnterSystemMonitor(ee, systemMonitors.heap);
    if (dgHeapdumpIsText()) {
        jvm.st.stWalkHeap(ee, stDumpObjectRecord, &context, WalkMode::Plain);
    } else {
        const PortableWriter out(ee, write);
        writePortableHeader(out);
        jvm.st.stWalkHeap(ee, stDumpPhdRecord, &context, WalkMode::Plain);
        out.byte(3);
    }
    lkExitSystemMonitor(ee, systemMonitors.heap);
    if (dgHeapdumpIsText()) writeTextSummary(ee, context);
}
