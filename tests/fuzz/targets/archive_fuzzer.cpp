// Opens the input as an archive, and reads the entries that the seeds have.

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "zip/archive.h"

// Puts the input into one memory file that all runs share, opens it as an archive by its
// /proc/self/fd path, and reads three entries by name if they are there. Input that does not open
// ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const int file = memfd_create("archive", 0);
    // Emptying the file first keeps the tail of a longer, earlier input out of this one.
    if (ftruncate(file, 0) != 0 || pwrite(file, bytes, size, 0) != static_cast<ssize_t>(size)) std::abort();

    zip::Problem problem = nullptr;
    zip::Archive* archive = zip::Archive::open(("/proc/self/fd/" + std::to_string(file)).c_str(), problem);
    if (!archive) return 0;
    for (const char* name : {"a", "p/B.class", "META-INF/MANIFEST.MF"}) {
        if (const zip::Entry* entry = archive->find(name)) archive->read(*entry, std::vector<uint8_t>(entry->size).data());
    }
    archive->close();
    return 0;
}
