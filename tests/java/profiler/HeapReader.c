/* A profiler agent, loaded with -XrunHeapReader, that reads back the values of a small object graph from a level-2
 * heap dump and from object dumps, field by field, and checks each against what the program stored. */
#include <stdio.h>
#include <string.h>

#include "jni.h"
#include "jvmpi.h"
#include "../agent_output.h"

static JVMPI_Interface* pi;
static jobjectID leafClass, baseClass, mainClass;
static jobjectID ids[4]; /* the leaf, the long array, the char array, the object array */
static jobject held[4];  /* the same, as the native method's local references */
static int mismatches, found[5];

/* What the class dump's variable part needs of each class: its interfaces and the signatures of its statics. */
typedef struct {
    jobjectID id;
    int interfaces;
    char statics[512];
} KnownClass;
static KnownClass known[4096];
static int knownCount;

static const KnownClass* knownClass(void* clazz) {
    int i;
    for (i = 0; i < knownCount; i++)
        if (known[i].id == clazz) return &known[i];
    return NULL;
}

/* A bounded reader of the dump's encoding: u1, u2, u4 and u8 big-endian, ids in machine order. */
typedef struct {
    const unsigned char* at;
    const unsigned char* end;
    int overrun;
} Reader;

static int has(Reader* r, int n) {
    if (r->end - r->at < n) r->overrun = 1;
    return !r->overrun;
}
static unsigned u1(Reader* r) { return has(r, 1) ? *r->at++ : 0; }
static unsigned u2(Reader* r) {
    unsigned v;
    if (!has(r, 2)) return 0;
    v = (unsigned)r->at[0] << 8 | r->at[1];
    r->at += 2;
    return v;
}
static unsigned u4(Reader* r) {
    unsigned v;
    if (!has(r, 4)) return 0;
    v = (unsigned)r->at[0] << 24 | (unsigned)r->at[1] << 16 | (unsigned)r->at[2] << 8 | r->at[3];
    r->at += 4;
    return v;
}
static unsigned long long u8(Reader* r) {
    unsigned long long high = u4(r);
    return high << 32 | u4(r);
}
static void* id(Reader* r) {
    void* v = NULL;
    if (has(r, 4)) memcpy(&v, r->at, 4);
    r->at += r->overrun ? 0 : 4;
    return v;
}

static void expect(const char* what, unsigned long long actual, unsigned long long wanted) {
    if (actual == wanted) return;
    say("  %s: %llx, not %llx", what, actual, wanted);
    mismatches++;
}

static double asDouble(unsigned long long bits) {
    double d;
    memcpy(&d, &bits, 8);
    return d;
}
static float asFloat(unsigned bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

static void readLeaf(Reader* r, int level) {
    unsigned n;
    const unsigned char* start;
    expect("leaf class", (unsigned long)id(r), (unsigned long)leafClass);
    n = u4(r);
    start = r->at;
    if (level == 2) {
        expect("b", u1(r), 0xfe);
        expect("z", u1(r), 1);
        expect("c", u2(r), 'A');
        expect("s", u2(r), 0xfed4);
        expect("i", u4(r), 123456789);
        expect("f", asFloat(u4(r)) == 1.5f, 1);
        expect("j", u8(r), 0x0102030405060708ULL);
        expect("d", asDouble(u8(r)) == -2.5, 1);
    }
    expect("self", (unsigned long)id(r), (unsigned long)ids[0]);
    id(r); /* text */
    if (level == 2) expect("baseInt", u4(r), 0x01020304);
    expect("baseRef", (unsigned long)id(r), (unsigned long)ids[1]);
    expect("leaf values length", (unsigned long)(r->at - start), n);
    found[0]++;
}

static void readClass(Reader* r, int level) {
    void* clazz = id(r);
    const KnownClass* known = knownClass(clazz);
    unsigned i, constants;
    /* A class loaded before the agent was is described on request. */
    if (!known && pi->RequestEvent(JVMPI_EVENT_CLASS_LOAD, clazz) == JVMPI_SUCCESS) known = knownClass(clazz);
    const char* signature;
    id(r); /* superclass */
    id(r); /* loader */
    id(r); /* signers */
    id(r); /* protection domain */
    id(r); /* name */
    id(r); /* reserved */
    u4(r); /* instance size */
    if (!known) {
        say("  a class dump of a class that cannot be described");
        r->overrun = 1;
        return;
    }
    for (i = 0; i < (unsigned)known->interfaces; i++) id(r);
    constants = u2(r);
    for (i = 0; i < constants && !r->overrun; i++) {
        u2(r);
        u1(r);
        id(r);
    }
    if (clazz != mainClass) {
        for (signature = known->statics; *signature; signature++) {
            if (*signature == 'L' || *signature == '[') id(r);
            else if (level == 2 && (*signature == 'B' || *signature == 'Z')) u1(r);
            else if (level == 2 && (*signature == 'C' || *signature == 'S')) u2(r);
            else if (level == 2 && (*signature == 'I' || *signature == 'F')) u4(r);
            else if (level == 2) u8(r);
        }
        return;
    }
    expect("kept", (unsigned long)id(r), (unsigned long)ids[0]);
    expect("longs", (unsigned long)id(r), (unsigned long)ids[1]);
    expect("chars", (unsigned long)id(r), (unsigned long)ids[2]);
    expect("objects", (unsigned long)id(r), (unsigned long)ids[3]);
    if (level == 2) {
        expect("sd", asDouble(u8(r)) == 3.25, 1);
        expect("si", u4(r), 77);
    }
    found[4]++;
}

/* Reads one object record; answers 0 when it cannot go on. */
static int readObject(Reader* r, int level) {
    unsigned type = u1(r), length, element;
    void* object;
    switch (type) {
    case JVMPI_GC_CLASS_DUMP:
        readClass(r, level);
        return !r->overrun;
    case JVMPI_GC_INSTANCE_DUMP:
        object = id(r);
        if (object == ids[0]) {
            readLeaf(r, level);
        } else {
            id(r);
            length = u4(r);
            if (has(r, (int)length)) r->at += length;
        }
        return !r->overrun;
    case JVMPI_GC_OBJ_ARRAY_DUMP:
        object = id(r);
        length = u4(r);
        id(r); /* element class */
        if (object == ids[3]) {
            expect("objects length", length, 3);
            expect("objects[0]", (unsigned long)id(r), (unsigned long)ids[0]);
            expect("objects[1]", (unsigned long)id(r), 0);
            expect("objects[2]", (unsigned long)id(r), (unsigned long)ids[2]);
            found[3]++;
        } else if (has(r, 4 * (int)length)) {
            r->at += 4 * length;
        }
        return !r->overrun;
    case JVMPI_GC_PRIM_ARRAY_DUMP: {
        static const int widths[12] = { 0, 0, 0, 0, 1, 2, 4, 8, 1, 2, 4, 8 };
        object = id(r);
        length = u4(r);
        element = u1(r);
        if (element < 4 || element > 11) return 0;
        if (object == ids[1]) {
            expect("longs type", element, JVMPI_LONG);
            expect("longs length", length, 3);
            if (level == 2) {
                expect("longs[0]", u8(r), 1);
                expect("longs[1]", u8(r), ~0ULL);
                expect("longs[2]", u8(r), 0x1122334455667788ULL);
            }
            found[1]++;
        } else if (object == ids[2]) {
            expect("chars type", element, JVMPI_CHAR);
            expect("chars length", length, 2);
            if (level == 2) {
                expect("chars[0]", u2(r), 'h');
                expect("chars[1]", u2(r), 'i');
            }
            found[2]++;
        } else if (level == 2 && has(r, widths[element] * (int)length)) {
            r->at += widths[element] * length;
        }
        return !r->overrun;
    }
    default:
        say("  unknown record 0x%x", type);
        return 0;
    }
}

static int readRoot(Reader* r, unsigned kind) {
    id(r);
    switch (kind) {
    case JVMPI_GC_ROOT_JNI_GLOBAL: id(r); break;
    case JVMPI_GC_ROOT_JNI_LOCAL:
    case JVMPI_GC_ROOT_JAVA_FRAME: id(r); u4(r); break;
    case JVMPI_GC_ROOT_NATIVE_STACK:
    case JVMPI_GC_ROOT_THREAD_BLOCK: id(r); break;
    default: break;
    }
    return !r->overrun;
}

static void readHeapDump(JVMPI_Event* event) {
    Reader r = { (const unsigned char*)event->u.heap_dump.begin, (const unsigned char*)event->u.heap_dump.end, 0 };
    const int level = event->u.heap_dump.dump_level;
    int i, go = 1;
    /* The dump's collection may have moved objects; the references follow them. */
    for (i = 0; i < 4; i++) ids[i] = pi->jobject2jobjectID(held[i]);
    memset(found, 0, sizeof found);
    while (go && r.at < r.end) {
        unsigned kind = *r.at;
        if (kind >= JVMPI_GC_CLASS_DUMP && kind <= JVMPI_GC_PRIM_ARRAY_DUMP) {
            go = readObject(&r, level);
        } else if ((kind >= 1 && kind <= 7) || kind == 0xff) {
            r.at++;
            go = readRoot(&r, kind);
        } else {
            say("  unknown record 0x%x", kind);
            go = 0;
        }
    }
    say("level %d heap dump: leaf %d, longs %d, chars %d, objects %d, program class %d, read to its end %d", level,
        found[0], found[1], found[2], found[3], found[4], r.at == r.end);
}

static void readObjectDump(JVMPI_Event* event) {
    Reader r = { (const unsigned char*)event->u.object_dump.data,
                 (const unsigned char*)event->u.object_dump.data + event->u.object_dump.data_len, 0 };
    memset(found, 0, sizeof found);
    readObject(&r, 2);
    say("object dump: leaf %d, longs %d, chars %d, objects %d, program class %d, read to its end %d", found[0],
        found[1], found[2], found[3], found[4], r.at == r.end);
}

static void JNICALL notify(JVMPI_Event* event) {
    switch (event->event_type & ~JVMPI_REQUESTED_EVENT) {
    case JVMPI_EVENT_CLASS_LOAD: {
        const char* name = event->u.class_load.class_name;
        int k;
        if (knownCount < 4096 && event->u.class_load.num_static_fields < 512) {
            KnownClass* entry = &known[knownCount++];
            entry->id = event->u.class_load.class_id;
            entry->interfaces = event->u.class_load.num_interfaces;
            for (k = 0; k < event->u.class_load.num_static_fields; k++)
                entry->statics[k] = event->u.class_load.statics[k].field_signature[0];
            entry->statics[k] = 0;
        }
        if (strcmp(name, "HeapValues$Leaf") == 0) leafClass = event->u.class_load.class_id;
        if (strcmp(name, "HeapValues$Base") == 0) baseClass = event->u.class_load.class_id;
        if (strcmp(name, "HeapValues") == 0) mainClass = event->u.class_load.class_id;
        if (strncmp(name, "HeapValues", 10) != 0) break;
        printf("CLASS_LOAD %s:", name);
        for (k = 0; k < event->u.class_load.num_instance_fields; k++)
            printf(" %s", event->u.class_load.instances[k].field_name);
        printf(" |");
        for (k = 0; k < event->u.class_load.num_static_fields; k++)
            printf(" %s%s", event->u.class_load.statics[k].field_name,
                   event->u.class_load.statics[k].field_signature);
        say("");
        break;
    }
    case JVMPI_EVENT_HEAP_DUMP: readHeapDump(event); break;
    case JVMPI_EVENT_OBJECT_DUMP: readObjectDump(event); break;
    default: break;
    }
}

JNIEXPORT void JNICALL Java_HeapValues_inspect(JNIEnv* env, jclass clazz, jobject leaf, jobject longs, jobject chars,
                                               jobject objects) {
    JVMPI_HeapDumpArg argument;
    int level, i;
    (void)env;
    held[0] = leaf;
    held[1] = longs;
    held[2] = chars;
    held[3] = objects;
    for (level = 1; level <= 2; level++) {
        mismatches = 0;
        argument.heap_dump_level = level;
        pi->RequestEvent(JVMPI_EVENT_HEAP_DUMP, &argument);
        say("mismatches %d", mismatches);
    }
    pi->DisableGC();
    for (i = 0; i < 4; i++) ids[i] = pi->jobject2jobjectID(held[i]);
    mismatches = 0;
    for (i = 0; i < 4; i++) pi->RequestEvent(JVMPI_EVENT_OBJECT_DUMP, ids[i]);
    pi->RequestEvent(JVMPI_EVENT_OBJECT_DUMP, pi->jobject2jobjectID(clazz));
    pi->EnableGC();
    say("mismatches %d", mismatches);
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void* reserved) {
    (void)options;
    (void)reserved;
    if ((*vm)->GetEnv(vm, (void**)&pi, JVMPI_VERSION_1) != JNI_OK) return JNI_ERR;
    pi->NotifyEvent = notify;
    pi->EnableEvent(JVMPI_EVENT_CLASS_LOAD, NULL);
    return JNI_OK;
}
