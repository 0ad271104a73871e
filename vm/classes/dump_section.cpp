// Class loading's section of the text dump: the boot class path, the flags, the central structures and, in detail,
// every class loader with the classes that it defined.
//
// The loader list and the class-table chains are read as they are, with the world stopped. A chain that loops is
// reported once and ends the listing, so a damaged list cannot hold the dump for ever.
#include <cstdio>
#include <cstring>

#include "boot/boot_path.h"
#include "classes/class_context.h"
#include "data_area.h"
#include "java_objects.h"
#include "loaders/loader_cache.h"
#include "platform/host.h"

namespace {

constexpr int kFullDetail = 5;

// Walks a chain while a second cursor runs two links at a time ahead of it. Before each node is visited the cursor
// is tested: when one of its next two links is the node, the chain loops, and the cursor (or its next) is answered
// as where it broke. Null when the chain ends.
template <typename Node, typename Visit>
Node* walkChain(Node* head, Node* (*next)(Node*), Visit visit) {
    Node* checker = head;
    for (Node* node = head; node; node = next(node)) {
        if (checker) {
            Node* first = next(checker);
            if (first == node) return checker;
            Node* second = first ? next(first) : nullptr;
            if (second == node) return first;
            checker = second;
        }
        visit(node);
    }
    return nullptr;
}

LoaderShadow* nextShadow(LoaderShadow* shadow) { return shadow->next; }
LoaderCacheEntry* nextEntry(LoaderCacheEntry* entry) { return entry->nameNext; }

// Every entry's kind and path, D(dir),Z(archive), as one text, or null when the panic that its want of memory
// raises has been taken by an out-of-memory hook. The host serves memory also while the world is stopped.
char* clBuildClassPathText(ExecEnv* ee) {
    size_t size = 1;
    for (ClassPathEntry** entry = clData.bootClassPath; entry && *entry; entry++) size += std::strlen((*entry)->path) + 4;
    auto* text = static_cast<char*>(sysMalloc(size));
    if (!text) {
        xmPanic(ee, kPanicOutOfMemory, "JVMCL050: Cannot allocate memory to construct classpath");
        return nullptr;
    }
    size_t length = 0;
    text[0] = '\0';
    for (ClassPathEntry** entry = clData.bootClassPath; entry && *entry; entry++) {
        const char* form = (*entry)->kind == ClassPathEntryKind::Directory ? "%sD(%s)"
                           : (*entry)->kind == ClassPathEntryKind::Archive ? "%sZ(%s)"
                                                                           : "%s?";
        const char* separator = entry == clData.bootClassPath ? "" : ",";
        length += static_cast<size_t>(std::snprintf(text + length, size - length, form, separator, (*entry)->path));
    }
    return text;
}

void clDumpFlag(ExecEnv* ee, DumpLineWriter write, uint32_t value, const char* tag, const char* label) {
    write(ee, tag, value == 1 ? "%s true\n" : value == 0 ? "%s false\n" : "%s corrupt\n", label);
}

void writeClassPath(ExecEnv* ee, DumpLineWriter write) {
    char* text = clBuildClassPathText(ee);
    write(ee, "1CLCLASSPATH", "\tClasspath %s\n", text ? text : "");
    if (text) sysFree(text);
}

void writeFlags(ExecEnv* ee, DumpLineWriter write) {
    clDumpFlag(ee, write, clData.oldJavaMode, "1CLFLAGOLDJAVA", "\tOldjava mode");
    clDumpFlag(ee, write, clData.bootstrapping, "1CLFLAGBOOTSTRP", "\tBootstrapping");
    clDumpFlag(ee, write, clData.verboseClassDependencies, "1CLFLAGVERBOSE", "\tVerbose class dependencies");
    constexpr const char* kModes[] = {"\tClass verification VERIFY_NONE\n", "\tClass verification VERIFY_REMOTE\n",
                                      "\tClass verification VERIFY_ALL\n"};
    const auto mode = static_cast<uint32_t>(clData.verifyMode);
    write(ee, "1CLENUMVERIFY", mode < std::size(kModes) ? kModes[mode] : "\tClass verification unknown\n");
}

void writePointers(ExecEnv* ee, DumpLineWriter write) {
    write(ee, "1CLPNTRNAMECLLO", "\tNamespace to classloader 0x%08p\n", clData.nameSpaceLoaders);
    write(ee, "1CLPNTRCHAINLO", "\tStart of cache entry pool 0x%08p\n", clData.cacheBlocks);
    write(ee, "1CLPNTRCHFREE", "\tStart of free cache entries 0x%08p\n", clData.freeCacheEntries);
    write(ee, "1CLPNTRMETHODTB", "\tLocation of method table 0x%08p\n", clData.classMethodTable);
    write(ee, "1CLPNTRANCHRGLN", "\tGlobal namespace anchor 0x%08p\n", clData.sharedArea);
    write(ee, "1CLPNTRCLSLOADSH", "\tSystem classloader shadow 0x%08p\n", clData.bootShadow);
    write(ee, "1CLPNTRSYSLOADSH", "\tClassloader shadows 0x%08p\n", clData.shadows);
    write(ee, "1CLPNTRCLSEXT", "\tExtension loader 0x%08p\n", clData.extensionLoader);
    write(ee, "1CLPNTRSYSLOADR", "\tSystem classloader 0x%08p\n", clData.systemClassLoader);
}

const char* classNameOf(ExecEnv* ee, Object* object) {
    const ClassBlock* clazz = object ? jvm.cl.clGetObjectClass(ee, object) : nullptr;
    return clazz && clazz->name ? clazz->name : nullptr;
}

void writeSummary(ExecEnv* ee, DumpLineWriter write, const LoaderShadow* shadow) {
    char flags[9] = "--------";
    for (int bit = 0; bit < 8; bit++) {
        if ((shadow->flags & (1u << bit)) != 0) flags[bit] = "pxhmstad"[bit];
    }
    if (!shadow->loader) {
        write(ee, "2CLTEXTCLLOADER", "\t\t%s Loader %s(0x%08p), Shadow 0x%08p\n", flags, "*System*", shadow, 0);
    } else {
        Object* parent = JavaClassLoader::from(shadow->loader)->parent;
        const char* parentName = classNameOf(ee, parent);
        write(ee, "2CLTEXTCLLOADER", "\t\t%s Loader %s(0x%08p), Shadow 0x%08p, Parent %s(0x%08p)\n", flags,
              classNameOf(ee, shadow->loader), shadow, shadow->loader, parentName ? parentName : "*none*", parent);
    }
    write(ee, "3CLNMBRLOADEDCLS", "\t\t\tNumber of loaded classes %d\n", shadow->loadedClasses);
    write(ee, "3CLNMBRCACHECLS", "\t\t\tNumber of cached classes %d\n", shadow->cachedClasses);
    write(ee, "3CLHEXDALLOCTION", "\t\t\tAllocation used for loaded classes %x\n", static_cast<uint32_t>(shadow->kind));
    write(ee, "3CLHEXDPCKGEOWNR", "\t\t\tPackage owner 0x%08p\n", shadow->nameSpaceLoader);
}

bool clDumpLoaderSummaries(ExecEnv* ee, DumpLineWriter write) {
    write(ee, "1CLTEXTCLLOS", "\tClassloader summaries\n");
    write(ee, "1CLTEXTCLLSS",
          "\t\t12345678: 1=primordial,2=extension,3=shareable,4=middleware,5=system,6=trusted,7=application,8=delegating\n");
    LoaderShadow* broken = walkChain(clData.shadows, nextShadow, [&](LoaderShadow* shadow) { writeSummary(ee, write, shadow); });
    if (broken) write(ee, "2CLTEXTCLLOADER", "\t\tError detected in chain at 0x%08p\n", broken);
    return !broken;
}

bool clDumpLoaderClasses(ExecEnv* ee, DumpLineWriter write) {
    write(ee, "1CLTEXTCLLOD", "\tClassLoader loaded classes\n");
    bool sound = true;
    for (LoaderShadow* shadow = clData.shadows; shadow && sound; shadow = shadow->next) {
        if (!shadow->loader) {
            write(ee, "2CLTEXTCLLOAD", "\t\tLoader *System*(0x%08p)\n", shadow);
        } else {
            write(ee, "2CLTEXTCLLOAD", "\t\tLoader %s(0x%08p)\n", classNameOf(ee, shadow->loader), shadow);
        }
        for (uint32_t bucket = 0; bucket < shadow->bucketCount && sound; bucket++) {
            LoaderCacheEntry* broken = walkChain(shadow->byName[bucket], nextEntry, [&](LoaderCacheEntry* entry) {
                // A shared class is this machine's only once it has its mirror here, which a thread without an
                // ExecEnv cannot tell.
                ClassBlock* clazz = entry->classBlock;
                if (!clazz || (clazz->isShared() && (!ee || !hasContext(ee, clazz)))) return;
                if (loaderOf(ee, clazz) != shadow->loader) return;
                write(ee, "3CLTEXTCLASS", "\t\t\t%s(0x%08p)\n", entry->name, clazz);
            });
            if (broken) write(ee, "3CLTEXTCLASS", "\t\t\tError detected in chain at 0x%08p\n", broken);
            sound = !broken;
        }
    }
    return sound;
}

}  // namespace

void clDumpRoutine(int detail, int, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    writeClassPath(ee, write);
    if (detail >= kFullDetail) writeFlags(ee, write);
    writePointers(ee, write);
    if (detail >= kFullDetail && clDumpLoaderSummaries(ee, write)) clDumpLoaderClasses(ee, write);
}
