/*
 * Checks the lock file that shows who holds a data file: the first writer creates it, and later
 * ones are told it exists and can read the holder's text. Creation has to be exclusive and
 * complete even between threads, reading has to be bounded, and the scratch folder must be empty
 * once the lock is removed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "platform/base/LockFile.h"
#include "testing/ScopedTempDir.h"

using namespace vesk;
namespace fs = std::filesystem;

namespace {

// Turns a failed read into a visible text, so a missing lock shows up as a mismatch instead of an
// error being dereferenced.
std::string Read(const fs::path& p)
{
    auto r = ReadLockFile(p);
    return r ? *r : std::string("<none>");
}

TEST(LockFile, TheFirstWriterHoldsItAndTheOthersReadWho)
{
    const test::ScopedTempDir dir("vesk-lockfile");
    const fs::path lock = dir.path() / "set.Locked";
    EXPECT_EQ(LockFileNameOf("C:\\db\\Namen.dwd"), "C:\\db\\Namen.dwd.Locked");

    EXPECT_EQ(CreateLockFile(lock, "An\r\n").what, LockCreate::Created);
    EXPECT_EQ(CreateLockFile(lock, "Bo\r\n").what, LockCreate::Exists);
    EXPECT_EQ(Read(lock), "An\r\n");
    // Replacing does not ask who holds the lock, unlike creating.
    EXPECT_TRUE(ReplaceLockFile(lock, "Bo\r\n").ok());
    EXPECT_EQ(Read(lock), "Bo\r\n");
    EXPECT_TRUE(RemoveLockFile(lock));
    // False here means there was nothing left to remove.
    EXPECT_FALSE(RemoveLockFile(lock));
    EXPECT_EQ(ReadLockFile(lock).error().kind, ErrorKind::NotFound);
    // Nothing of the making is left beside it.
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // No such folder: no lock, and the caller learns why.
    const LockCreateResult none = CreateLockFile(dir.path() / "weg" / "set.Locked", "An\r\n");
    EXPECT_EQ(none.what, LockCreate::Failed);
    EXPECT_EQ(none.error, ENOENT);
}

TEST(LockFile, OfManyWritersAtOnceExactlyOneHoldsItWithItsWholeContent)
{
    const test::ScopedTempDir dir("vesk-lockfile-race");
    const fs::path lock = dir.path() / "set.Locked";
    constexpr int kWriters = 16;
    std::atomic<int> created = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            // Spinning until all threads are made lets them reach the creation close together.
            while (!go) {
            }
            const std::string content = "writer " + std::to_string(i) + std::string(200, '.') + "\r\n";
            if (CreateLockFile(lock, content).what == LockCreate::Created)
                ++created;
        });
    go = true;
    for (auto& t : writers)
        t.join();
    EXPECT_EQ(created, 1);
    const std::string held = Read(lock);
    // One writer's whole line, never a mix or a part of one.
    const std::string tail = std::string(200, '.') + "\r\n";
    // Guards the unsigned subtraction below from wrapping; 7 is the length of "writer ", and the
    // number needs at least one character more.
    ASSERT_GT(held.size(), tail.size() + 7);
    EXPECT_EQ(held.substr(0, 7), "writer ");
    EXPECT_EQ(held.substr(held.size() - tail.size()), tail);
    // The first dot must start the tail, so no other writer's dots come earlier.
    EXPECT_EQ(held.find('.'), held.size() - tail.size());
    fs::remove(lock);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(LockFile, WhatIsNoLockIsNotReadAsOne)
{
    const test::ScopedTempDir dir("vesk-lockfile-odd");
    const fs::path lock = dir.path() / "set.Locked";
    // A long file is read only as far as a lock goes.
    std::ofstream(lock, std::ios::binary) << std::string(1 << 20, 'x');
    EXPECT_EQ(Read(lock).size(), 4096u);
    fs::remove(lock);
    // A folder or a pipe at the lock's name: refused, never waited on.
    fs::create_directory(lock);
    EXPECT_FALSE(ReadLockFile(lock).ok());
    EXPECT_EQ(CreateLockFile(lock, "An\r\n").what, LockCreate::Exists);
    fs::remove(lock);
    // A plain open for reading on a pipe without a writer blocks, so a reader that did not guard
    // against it would hang here.
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    EXPECT_FALSE(ReadLockFile(lock).ok());
    fs::remove(lock);
}

}  // namespace
