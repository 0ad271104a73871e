// Short texts for references, in traces and dumps. Nothing is read before storage has vouched for its address.
#include <iterator>

#include "conversions.h"
#include "instance.h"
#include "storage/object.h"

const ArrayTypeRow kArrayTypeTable[] = {
    {0, '0', "N/A", 0},     {0, '0', "N/A", 0},     {2, 'L', "class[]", 4}, {0, '0', "N/A", 0},
    {4, 'Z', "bool[]", 1},  {5, 'C', "char[]", 2},  {6, 'F', "float[]", 4}, {7, 'D', "double[]", 8},
    {8, 'B', "byte[]", 1},  {9, 'S', "short[]", 2}, {10, 'I', "int[]", 4},  {11, 'J', "long[]", 8},
    {0, '0', "uint[]", 0},  {0, '0', "uint1[]", 0}, {0, '0', "uint2[]", 0}, {0, '0', "uint3[]", 0},
};

namespace {

constexpr size_t kClassNameSize = 256;
constexpr size_t kMinBufferSize = 10;
constexpr char kBogusHandle[] = "BOGUS-HANDLE[%p]";

void renderInstance(ExecEnv* ee, Object* object, std::span<char> out) {
    char dotted[kClassNameSize];
    const char* name = "java.lang.Class (Class bootstrap in progress)";
    if (object->methodTable) {
        ClassBlock* clazz = object->methodTable->clazz;
        if (!clazz || !jvm.st.stIsValidRef(ee, clazz)) {
            jio_snprintf(out.data(), out.size(), kBogusHandle, clazz);
            return;
        }
        name = jvm.cl.clClassName2String(ee, clazz->name, dotted, sizeof(dotted));
    }
    jio_snprintf(out.data(), out.size(), "%s@%p%c%p", name, object, '/', object->data());
}

void renderArray(const char* typeName, const Object* array, std::span<char> out) {
    jio_snprintf(out.data(), out.size(), "%s[%d]", typeName, static_cast<int>(array->length));
}

void renderReferenceArray(ExecEnv* ee, Object* array, std::span<char> out) {
    ClassBlock* element = array->elementClass();
    if (!jvm.st.stIsValidRef(ee, element)) {
        jio_snprintf(out.data(), out.size(), kBogusHandle, element);
        return;
    }
    char dotted[kClassNameSize];
    renderArray(element ? jvm.cl.clClassName2String(ee, element->name, dotted, sizeof(dotted)) : "*MissingClassName*",
                array, out);
}

void renderCharacters(Object* array, std::span<char> out) {
    size_t room = out.size() - kMinBufferSize;
    char* next = out.data();
    *next++ = '"';
    for (uint16_t character : std::span(array->data<uint16_t>(), array->length < room ? array->length : room)) {
        auto low = static_cast<char>(character);
        *next++ = low >= ' ' && low <= '~' ? low : '.';
    }
    *next++ = '"';
    *next = '\0';
}

}  // namespace

const char* dcGetArrayTypeName(int typeCode) {
    return kArrayTypeTable[typeCode >= 0 && typeCode < std::ssize(kArrayTypeTable) ? typeCode : 0].name;
}

const char* obj2cstr(Object* object, char* buffer, size_t size) {
    if (!object) return "NULL";
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (!jvm.st.stIsValidRef(ee, object)) {
        jio_snprintf(buffer, size, kBogusHandle, object);
    } else if (!jvm.st.stIsHeapDataPointer(ee, object->data())) {
        jio_snprintf(buffer, size, "BOGUS-PTR[%p]", object->data());
    } else {
        switch (ArrayType type = object->arrayType()) {
            case ArrayType::None: renderInstance(ee, object, {buffer, size}); break;
            case ArrayType::Reference: renderReferenceArray(ee, object, {buffer, size}); break;
            case ArrayType::Char: renderCharacters(object, {buffer, size}); break;
            default: renderArray(dcGetArrayTypeName(static_cast<int>(type)), object, {buffer, size});
        }
    }
    return buffer;
}

const char* obj2cstrStatic(Object* object) {
    static char buffer[100];
    return obj2cstr(object, buffer, sizeof(buffer));
}
