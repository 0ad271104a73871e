// Data conversion's section of the text dump: its block, the operations in its facade, and the array types.
#include "conversions.h"
#include "instance.h"

namespace {

constexpr int kFullDetail = 5;

void writeInterface(ExecEnv* ee, DumpLineWriter write) {
    const dcFacade& facade = jvm.dc;
    const struct {
        const char* format;
        const void* routine;
    } kLines[] = {
        {"   1 - dcCString2JavaString           0x%p\n", reinterpret_cast<const void*>(facade.dcCString2JavaString)},
        {"   2 - dcInt642CString                0x%p\n", reinterpret_cast<const void*>(facade.dcInt642CString)},
        {"   3 - dcJavaString2NewCString        0x%p\n", reinterpret_cast<const void*>(facade.dcJavaString2NewCString)},
        {"   4 - dcJavaString2CString           0x%p\n", reinterpret_cast<const void*>(facade.dcJavaString2CString)},
        {"   5 - dcJavaString2NewPlatformString 0x%p\n",
         reinterpret_cast<const void*>(facade.dcJavaString2NewPlatformString)},
        {"   6 - dcJavaString2UTF               0x%p\n", reinterpret_cast<const void*>(facade.dcJavaString2UTF)},
        {"   7 - dcPlatformString2JavaString    0x%p\n",
         reinterpret_cast<const void*>(facade.dcPlatformString2JavaString)},
        {"   8 - dcUnicode2UTF                  0x%p\n", reinterpret_cast<const void*>(facade.dcUnicode2UTF)},
        {"   9 - dcUnicode2UTFLength            0x%p\n", reinterpret_cast<const void*>(facade.dcUnicode2UTFLength)},
        {"  10 - dcUTF2JavaString               0x%p\n", reinterpret_cast<const void*>(facade.dcUTF2JavaString)},
        {"  11 - dcUTFClassName2JavaString      0x%p\n",
         reinterpret_cast<const void*>(facade.dcUTFClassName2JavaString)},
        {"  12 - dcJavaString2ClassName         0x%p\n", reinterpret_cast<const void*>(facade.dcJavaString2ClassName)},
        {"  13 - dcUTF2UnicodeNext              0x%p\n", reinterpret_cast<const void*>(facade.dcUTF2UnicodeNext)},
        {"  14 - dcVerifyUTF8                   0x%p\n", reinterpret_cast<const void*>(facade.dcVerifyUTF8)},
        {"  15 - dcDumpRoutine                  0x%p\n", reinterpret_cast<const void*>(facade.dcDumpRoutine)},
    };
    for (const auto& [format, routine] : kLines) write(ee, "2DCINTERFACE", format, routine);
}

void writeArrayTypes(ExecEnv* ee, DumpLineWriter write) {
    int number = 1;
    for (const ArrayTypeRow& row : kArrayTypeTable) {
        write(ee, "2DCARRAYINFO", "  %2d - index %2d signature %c name %8s factor %d\n", number++, row.typeCode,
              row.signature, row.name, row.elementSize);
    }
}

}  // namespace

void dcDumpRoutine(int detail, int, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    const DcStaticBlock& block = *jvm.dc.data;
    char eyecatcher[5] = {block.header.eyecatcher[0], block.header.eyecatcher[1], block.header.eyecatcher[2],
                          block.header.eyecatcher[3], '\0'};
    write(ee, "1DCHEADEREYE", "Header eye catcher  %s\n", eyecatcher);
    write(ee, "1DCHEADERLEN", "Header length       %d\n", block.header.size);
    write(ee, "1DCHEADERVER", "Header version      %d\n", block.header.version);
    write(ee, "1DCHEADERMOD", "Header modification %d\n", block.header.modification);
    write(ee, "1DCINTERFACE", "DC Interface at 0x%p with %d entries\n", &jvm.dc, 15);
    if (detail >= kFullDetail) writeInterface(ee, write);
    write(ee, "1DCARRAYINFO", "Array info at 0x%p with %d entries\n", kArrayTypeTable, 16);
    if (detail >= kFullDetail) writeArrayTypes(ee, write);
}
