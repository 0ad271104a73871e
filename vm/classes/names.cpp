#include "names.h"

#include <cstring>

#include "instance.h"
#include "trace/class_parser.h"

namespace {

void replaceAll(char* text, char from, char to) {
    for (; *text; text++) {
        if (*text == from) *text = to;
    }
}

}  // namespace

uint32_t clHashString(const uint16_t* chars, size_t count) {
    uint32_t hash = 0;
    for (uint16_t unit : std::span(chars, count)) hash = hash * 37 + unit;
    return hash;
}

bool clSetPackageName(ExecEnv* ee, ClassBlock* clazz) {
    const char* start = clazz->name;
    const char* lastSlash = std::strrchr(start, '/');
    if (!lastSlash) return true;
    if (*start == '[') {
        start += std::strspn(start, "[");
        if (*start++ != 'L') return true;
    }
    clazz->packageName = jvm.cl.clAddUTF8String(ee, start, lastSlash - start, clazz);
    return clazz->packageName != nullptr;
}

char* clClassName2String(ExecEnv* ee, const char* name, char* buffer, size_t size) {
    TRACE_CALL(clClassName2String, name);
    size_t length = name ? strnlen(name, size - 1) : 0;
    if (name) std::memmove(buffer, name, length);
    buffer[length] = '\0';
    clSlashesToDots(ee, buffer);
    return buffer;
}

void clDotsToSlashes(ExecEnv*, char* text) { replaceAll(text, '.', '/'); }
void clSlashesToDots(ExecEnv*, char* text) { replaceAll(text, '/', '.'); }

Object* clUTFClassName2JavaString(ExecEnv* ee, const char* name) { return jvm.dc.dcUTFClassName2JavaString(ee, name); }

char clSignatureReturnType(ExecEnv*, const char* signature) { return std::strchr(signature, ')')[1]; }

int clSignatureArgsSize(ExecEnv*, const char* signature) {
    int words = 0;
    for (const char* type = signature + 1; *type != ')'; type++) {
        words += *type == 'J' || *type == 'D' ? 2 : 1;
        while (*type == '[') type++;
        if (*type == 'L') type = std::strchr(type, ';');
    }
    return words;
}

size_t clSignatureElementLength(const char* element) {
    size_t length = std::strspn(element, "[");
    if (element[length] == 'L') length += std::strcspn(element + length, ";");
    return element[length] == '\0' ? length : length + 1;
}
