// Identity hashes and the contention bit of flat locks.
//
// A hash is derived from the object's address, so that no header word has to hold it. Taking it sets a bit, and the
// compactor gives an object with that bit an extra word for its old address when it moves it.
#include <ctime>

#include "platform/atomic.h"

#include "dumps/dumps.h"
#include "tables/tables.h"

namespace st {
namespace {

uint32_t firstSeed;
uint32_t secondSeed;

uint32_t scramble(uint32_t hashBase) {
    const uint32_t value = hashBase ^ firstSeed;
    return ((value & 0x1FFFF) << 14 | value >> 18) ^ secondSeed >> 1;
}

}  // namespace

uint32_t stHashSeed(int which) { return which == 0 ? firstSeed : secondSeed; }

namespace {

bool hasBit(const Object* object, uint32_t bit) { return (loadRelaxed(object->header()->olink) & bit) != 0; }

// Without the reference on the stack, the object could move while its header is being changed.
void setHeaderBit(Object* object, uint32_t bit) {
    if (!hasBit(object, bit)) atomicOr(&object->header()->olink, bit);
    keepAlive(object);
}

uint32_t hashBaseFor(Object* object) {
    if ((object->locknflags & ObjectHeader::kHashSavedFlag) == 0) {
        setHeaderBit(object, ObjectHeader::kHashed);
        return hashBaseOf(object);
    }
    const uint32_t saved = savedHashBase(object->header());
    keepAlive(object);
    return saved;
}

template <bool Traced>
int32_t stIdentityHash(Object* object) {
    TRACE_ENTRY_IF(Traced, stIdentityHash, object);
    const int32_t hash = object ? static_cast<int32_t>(scramble(hashBaseFor(object))) : 0;
    TRACE_EXIT_IF(Traced, stIdentityHash, hash);
    return hash;
}

template <bool Traced>
void stSetContentionBit(ExecEnv*, Object* object) {
    TRACE_CALL_IF(Traced, stSetContentionBit, object);
    if (object) setHeaderBit(object, ObjectHeader::kContended);
}

template <bool Traced>
void stClearContentionBit(ExecEnv*, Object* object) {
    TRACE_CALL_IF(Traced, stClearContentionBit, object);
    if (object && hasBit(object, ObjectHeader::kContended))
        atomicAnd(&object->header()->olink, ~ObjectHeader::kContended);
    keepAlive(object);
}

template <bool Traced>
int stTestContentionBit(ExecEnv*, Object* object) {
    TRACE_CALL_IF(Traced, stTestContentionBit, object);
    return object && hasBit(object, ObjectHeader::kContended);
}

}  // namespace

void initHashSeeds() {
    const uintptr_t stackAddress = addressOf(__builtin_frame_address(0));
    firstSeed = static_cast<uint32_t>(std::clock()) + stackAddress;
    secondSeed = static_cast<uint32_t>(std::time(nullptr)) + stackAddress;
    if (firstSeed == 0) firstSeed = 0xDEADBEEF;
}

void installHeaderBitOperations(GCFacade& facade, bool traced) {
    installBuild(facade.stIdentityHash, stIdentityHash<false>, stIdentityHash<true>, traced);
    installBuild(facade.stSetContentionBit, stSetContentionBit<false>, stSetContentionBit<true>, traced);
    installBuild(facade.stClearContentionBit, stClearContentionBit<false>, stClearContentionBit<true>, traced);
    installBuild(facade.stTestContentionBit, stTestContentionBit<false>, stTestContentionBit<true>, traced);
}

}  // namespace st
