// The invariants that the machine writes down once: the check routines name what is broken, and in the debug preset
// the assertions stop the machine at a broken invariant (the optimised build skips those cases).
#include <gtest/gtest.h>

#include <cstring>

#include "classes/class_model.h"
#include "classes/classes.h"
#include "locks/lock_word.h"
#include "locks/locks.h"
#include "threads/exec_env.h"

namespace {

constexpr char kFired[] = "assertion failed";

struct Pool {
    alignas(8) uint8_t storage[ConstantPool::allocationSize(4)] = {};
    ConstantPool* pool = ConstantPool::create(storage, nullptr, 4);
};

TEST(Invariants, AResolvedTagPromisesAFinalValue) {
    if (!kCheckedBuild) GTEST_SKIP() << "assertions run in the debug preset";
    Pool table;
    table.pool->setUnresolved(1, ConstantTag::Class, ConstantPoolEntry::symbol(2));
    EXPECT_DEATH(table.pool->markResolved(1), kFired);
    EXPECT_DEATH(table.pool->resolve(1, ConstantPoolEntry::symbol(2)), kFired);

    table.pool->resolve(1, {.clazz = reinterpret_cast<ClassBlock*>(alignof(ClassBlock*) * 16)});
    EXPECT_TRUE(table.pool->isResolved(1));
    table.pool->setResolved(2, ConstantTag::Integer, {.intValue = 3});  // a value entry may have any bits
}

TEST(Invariants, TheThreadCheckNamesABrokenRecord) {
    ExecEnv ee{};
    EXPECT_EQ(eeFindFault(&ee), nullptr);

    ee.allocCache = {.remaining = 64, .base = 0x10000, .capacity = 32};
    EXPECT_STREQ(eeFindFault(&ee), "its allocation cache is out of bounds");
    ee.allocCache = {};

    ee.lockIdent = 1;
    EXPECT_STREQ(eeFindFault(&ee), "its lock ident has bits outside a lock word's owner");
    ee.lockIdent = 5 << LockWord::kIdentShift;
    ee.exceptionPending = 2;
    EXPECT_STREQ(eeFindFault(&ee), "its exception flag is neither set nor clear");
}

TEST(Invariants, TheClassCheckNamesABrokenBlock) {
    ClassBlock clazz{};
    clazz.name = "p/C";
    clazz.superName = "p/C";
    clazz.state = ClassBlock::kLinked;
    EXPECT_EQ(clFindClassBlockFault(&clazz), nullptr);

    clazz.superclass = &clazz;
    EXPECT_STREQ(clFindClassBlockFault(&clazz), "it is its own superclass");
    clazz.superclass = nullptr;
    clazz.methodCount = 2;
    EXPECT_STREQ(clFindClassBlockFault(&clazz), "it counts methods but has none");
}

// Two stand-ins for host monitors, ranked as the heap's and the class loader's: the check only compares addresses.
struct RankedPair {
    alignas(8) char heap[8] = {};
    alignas(8) char classloader[8] = {};
    sys_mon_t* heapLock = reinterpret_cast<sys_mon_t*>(heap);
    sys_mon_t* classloaderLock = reinterpret_cast<sys_mon_t*>(classloader);

    RankedPair() {
        lkRankLock(heapLock, LockRank::Heap);
        lkRankLock(classloaderLock, LockRank::Classloader);
    }
    ~RankedPair() {
        lkRankLock(nullptr, LockRank::Heap);
        lkRankLock(nullptr, LockRank::Classloader);
    }
};

TEST(Invariants, ALockIsTakenOnlyAfterThoseBeforeItInTheOrder) {
    if (!kCheckedBuild) GTEST_SKIP() << "the lock order is checked in the debug preset";
    RankedPair locks;
    lkNoteLockEntry(locks.classloaderLock);
    lkNoteLockEntry(locks.heapLock);
    lkNoteLockEntry(locks.classloaderLock);  // held already
    lkNoteLockExit(locks.classloaderLock);
    lkNoteLockExit(locks.heapLock);
    lkNoteLockExit(locks.classloaderLock);

    lkNoteLockEntry(locks.heapLock);
    EXPECT_DEATH(lkNoteLockEntry(locks.classloaderLock), kFired);
    lkNoteLockEntry(locks.classloaderLock, LockEntry::Tried);  // a try never waits, so it may come in any order
    lkNoteLockExit(locks.classloaderLock);
    lkNoteLockExit(locks.heapLock);
    lkNoteLockEntry(locks.classloaderLock);  // nothing is held any more
    lkNoteLockExit(locks.classloaderLock);
}

}  // namespace
