// Names the interpreter's handlers for perf. Preloaded into the launcher (LD_PRELOAD), it writes /tmp/perf-PID.map
// as the process ends, one line for each handler of each cache state, for each shaped callee's work and each fragment
// that makes a call, and for each other stretch of emitted code, which perf report reads to name the samples that fall
// there. The machine is not changed for it: the handlers are found through its three dispatch tables and its code
// ranges, and the calls' stretches through the tables that call sites jump through, whose places the symbol table of
// libjvm.so gives.
#ifndef _WIN32
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kOpcodes = 256;
constexpr int kCacheStates = 3;

struct CodeRange {
    uintptr_t start;
    uintptr_t end;
};

// As the machine lays it out: a count, then the handlers, the invokers and the native entry stubs.
struct CodeRanges {
    int32_t count;
    CodeRange handlers;
    CodeRange invokers;
    CodeRange nativeStubs;
};

struct Machine {
    std::string path;
    uintptr_t base = 0;
};

int findMachine(dl_phdr_info* info, size_t, void* found) {
    const std::string_view name = info->dlpi_name;
    if (!name.ends_with("/libjvm.so")) return 0;
    *static_cast<Machine*>(found) = {std::string(name), info->dlpi_addr};
    return 1;
}

// The values of the named symbols in the file's own symbol table, which holds its hidden symbols too.
class SymbolTable {
public:
    explicit SymbolTable(const std::string& path) {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) return;
        struct stat status;
        if (fstat(file, &status) == 0) {
            size_ = static_cast<size_t>(status.st_size);
            void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file, 0);
            if (mapped != MAP_FAILED) image_ = static_cast<const uint8_t*>(mapped);
        }
        close(file);
    }
    ~SymbolTable() {
        if (image_) munmap(const_cast<uint8_t*>(image_), size_);
    }

    uintptr_t value(std::string_view name) const { return find(name).st_value; }
    size_t size(std::string_view name) const { return find(name).st_size; }

private:
    Elf32_Sym find(std::string_view name) const {
        if (!image_ || size_ < sizeof(Elf32_Ehdr)) return {};
        const auto* header = reinterpret_cast<const Elf32_Ehdr*>(image_);
        if (memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS32) return {};
        if (header->e_shoff + size_t{header->e_shnum} * sizeof(Elf32_Shdr) > size_) return {};
        const auto* sections = reinterpret_cast<const Elf32_Shdr*>(image_ + header->e_shoff);
        for (int index = 0; index < header->e_shnum; index++) {
            const Elf32_Shdr& table = sections[index];
            if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
            const Elf32_Shdr& strings = sections[table.sh_link];
            if (table.sh_offset + table.sh_size > size_ || strings.sh_offset + strings.sh_size > size_) return {};
            const auto* symbols = reinterpret_cast<const Elf32_Sym*>(image_ + table.sh_offset);
            const char* names = reinterpret_cast<const char*>(image_ + strings.sh_offset);
            for (size_t symbol = 0; symbol < table.sh_size / sizeof(Elf32_Sym); symbol++) {
                const Elf32_Word at = symbols[symbol].st_name;
                if (at < strings.sh_size && strnlen(names + at, strings.sh_size - at) == name.size()
                    && name == names + at) {
                    return symbols[symbol];
                }
            }
        }
        return {};
    }

    const uint8_t* image_ = nullptr;
    size_t size_ = 0;
};

struct Entry {
    uintptr_t start;
    std::string name;
};

std::vector<Entry> handlerEntries(uintptr_t base, const SymbolTable& symbols) {
    const auto* opnames = reinterpret_cast<const char* const*>(base + symbols.value("opnames"));
    std::vector<Entry> entries;
    for (int state = 0; state < kCacheStates; state++) {
        const uintptr_t table = symbols.value("mmiDispatchTos" + std::to_string(state));
        if (table == 0 || opnames == reinterpret_cast<const char* const*>(base)) return {};
        const auto* handlers = reinterpret_cast<const uintptr_t*>(base + table);
        for (int opcode = 0; opcode < kOpcodes; opcode++) {
            if (handlers[opcode] == 0) continue;
            const char* name = opnames[opcode] ? opnames[opcode] : "unnamed";
            entries.push_back({handlers[opcode], std::string("interpreter ") + name + " tos" + std::to_string(state)});
        }
    }
    return entries;
}

// The stretches that call sites jump to, which lie among the handlers: the work of each shaped callee, done at the
// call site, in a row for the sites of three bytes and one for those of five; and the fragments that make a call, in a
// row for each kind of call site and a column for each kind of result. Rows and columns are numbered as the machine
// numbers its call sites, shapes and kinds of result.
void addCallEntries(uintptr_t base, const SymbolTable& symbols, std::vector<Entry>& entries) {
    struct Table {
        const char* symbol;
        int rows;
        const char* row;
        const char* column;
    };
    const Table tables[] = {
        {"_ZN3mmi12_GLOBAL__N_114mmiShapedCallsE", 2, "interpreter shaped call site", "shape"},
        {"_ZN3mmi12_GLOBAL__N_117mmiReturnKindRowsE", 0, "interpreter call row", "result kind"},
    };
    constexpr size_t kReturnKinds = 6;
    for (const Table& table : tables) {
        const uintptr_t at = symbols.value(table.symbol);
        const size_t words = symbols.size(table.symbol) / sizeof(uintptr_t);
        if (at == 0 || words == 0) continue;
        const size_t columns = table.rows ? words / table.rows : kReturnKinds;
        const auto* code = reinterpret_cast<const uintptr_t*>(base + at);
        for (size_t index = 0; index < words; index++) {
            if (code[index] == 0) continue;
            entries.push_back({code[index], std::string(table.row) + " " + std::to_string(index / columns) + " "
                                                + table.column + " " + std::to_string(index % columns)});
        }
    }
}

// A handler of another cache state may share its code: the first name that it was found under stands.
void writeMap(const CodeRanges& ranges, std::vector<Entry> entries) {
    const CodeRange named[] = {ranges.handlers, ranges.invokers, ranges.nativeStubs};
    const char* const kinds[] = {"interpreter code", "interpreter invokers", "interpreter native stubs"};
    for (int range = 0; range < 3; range++) entries.push_back({named[range].start, kinds[range]});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
    auto last =
        std::unique(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start == b.start; });
    entries.erase(last, entries.end());

    char path[64];
    snprintf(path, sizeof(path), "/tmp/perf-%d.map", static_cast<int>(getpid()));
    FILE* map = fopen(path, "w");
    if (!map) return;
    for (size_t index = 0; index < entries.size(); index++) {
        const uintptr_t start = entries[index].start;
        const CodeRange* within = nullptr;
        for (const CodeRange& range : named) {
            if (range.start <= start && start < range.end) within = &range;
        }
        if (!within) continue;
        uintptr_t end = within->end;
        if (index + 1 < entries.size()) end = std::min(end, entries[index + 1].start);
        fprintf(map, "%lx %lx %s\n", static_cast<unsigned long>(start), static_cast<unsigned long>(end - start),
                entries[index].name.c_str());
    }
    fclose(map);
}

__attribute__((destructor)) void nameHandlers() {
    Machine machine;
    if (!dl_iterate_phdr(findMachine, &machine)) return;
    const SymbolTable symbols(machine.path);
    const uintptr_t rangesAt = symbols.value("mmiCodeRanges");
    if (rangesAt == 0) return;
    const auto& ranges = *reinterpret_cast<const CodeRanges*>(machine.base + rangesAt);
    if (ranges.handlers.start == 0) return;  // the machine ended before it emitted its interpreter
    std::vector<Entry> entries = handlerEntries(machine.base, symbols);
    addCallEntries(machine.base, symbols, entries);
    writeMap(ranges, std::move(entries));
}

}  // namespace
#endif
