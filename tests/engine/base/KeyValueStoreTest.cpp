/*
 * Checks a persistent store of int and bool values in an SQLite file: typed reads with defaults,
 * writes that outlive a close or a killed process, and recovery from files that are damaged,
 * locked or out of reach. The store is one instance per process, so the fixture closes it around
 * each test, and tests open it inside their own temporary directory. A damaged file is renamed
 * with a numbered suffix and a fresh store takes its place. When no file can be used, values live
 * in memory. Several tests judge this by the captured log lines, which each query drains.
 */
#include "engine/base/KeyValueStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include <sqlite3.h>

#include "engine/base/Log.h"
#include "tests/engine/base/TempDir.h"

using engine::KeyValueStore;
using enginetest::TempDir;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        store().close();
        // Drained after the close, because closing can itself log a line about a write that was
        // lost.
        engine::takeLogLines();
        path = dir.file("store.sqlite");
    }
    void TearDown() override { store().close(); }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }

    // Log lines since the last call that contain every one of the words.
    static std::vector<std::string> logLinesWith(std::initializer_list<std::string> words) {
        std::vector<std::string> found;
        // Taking the lines empties the capture, so lines that do not match are dropped as well and
        // cannot be searched again with other words.
        for (auto& line : engine::takeLogLines()) {
            bool all = true;
            for (auto& w : words) all = all && line.find(w) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }

    TempDir dir;
    std::string path;
};

// Restores an environment variable at the end of a test.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        // Null means the variable was not set at all, which the destructor restores with unsetenv
        // rather than with an empty value.
        had_ = v != nullptr;
        // Copied at once, since a later setenv may make the pointer from getenv stale.
        if (had_) old_ = v;
    }
    ~EnvGuard() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace

TEST_F(KeyValueStoreTest, AbsentKeyGivesTheDefaultOfTheRead) {
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("CURR_LEVEL", 0), 0);
    // Getting 1 here shows that the read before it, with default 0, did not store its default.
    EXPECT_EQ(store().getIntegerForKey("CURR_LEVEL", 1), 1);
    EXPECT_TRUE(store().getBoolForKey("soundOn", true));
    EXPECT_FALSE(store().getBoolForKey("soundOn", false));
    EXPECT_FALSE(store().hasKey("CURR_LEVEL"));
}

TEST_F(KeyValueStoreTest, WrittenValuesAreReadBack) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("Coin", 250);
    store().setBoolForKey("soundOn", false);
    store().setIntegerForKey("LEVEL_12_STAR", 3);
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 250);
    EXPECT_FALSE(store().getBoolForKey("soundOn", true));
    EXPECT_EQ(store().getIntegerForKey("LEVEL_12_STAR", 0), 3);
    store().setIntegerForKey("Coin", 10);
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 10);
    EXPECT_TRUE(store().hasKey("Coin"));
}

TEST_F(KeyValueStoreTest, IntAndBoolAreKeptApartByType) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("n", 1);
    store().setBoolForKey("b", true);
    // A key read as the other type is absent for that type: the default comes back.
    EXPECT_FALSE(store().getBoolForKey("n", false));
    // Asked with both defaults: had the stored 1 been converted to true, the read just above would
    // have returned true.
    EXPECT_TRUE(store().getBoolForKey("n", true));
    EXPECT_EQ(store().getIntegerForKey("b", -7), -7);
    EXPECT_EQ(store().getIntegerForKey("n", 0), 1);
    EXPECT_TRUE(store().getBoolForKey("b", false));
    // Writing the other type replaces the value and its type.
    store().setBoolForKey("n", false);
    EXPECT_EQ(store().getIntegerForKey("n", 99), 99);
    EXPECT_FALSE(store().getBoolForKey("n", true));
}

TEST_F(KeyValueStoreTest, Int32LimitsRoundTrip) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("max", INT32_MAX);
    store().setIntegerForKey("min", INT32_MIN);
    store().setIntegerForKey("neg", -1);
    store().setIntegerForKey("zero", 0);
    // Closing and reopening makes the values come from the file and not from anything held in
    // memory.
    store().close();
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("max", 0), INT32_MAX);
    EXPECT_EQ(store().getIntegerForKey("min", 0), INT32_MIN);
    EXPECT_EQ(store().getIntegerForKey("neg", 0), -1);
    // The default 5 tells a stored zero from an absent key.
    EXPECT_EQ(store().getIntegerForKey("zero", 5), 0);
}

TEST_F(KeyValueStoreTest, KeysAreUsedExactlyAsSpelled) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("CURR_LEVEL", 4);
    store().setIntegerForKey("curr_level", 9);
    // The quotes, semicolon and dashes would change the statement if the key were pasted into SQL
    // text, so it has to reach SQLite as data.
    store().setBoolForKey("key with 'quotes'; DROP TABLE kv; --", true);
    EXPECT_EQ(store().getIntegerForKey("CURR_LEVEL", 0), 4);
    EXPECT_EQ(store().getIntegerForKey("curr_level", 0), 9);
    EXPECT_TRUE(store().getBoolForKey("key with 'quotes'; DROP TABLE kv; --", false));
    EXPECT_FALSE(store().hasKey("CURR_LEVEL "));
}

TEST_F(KeyValueStoreTest, ReopeningKeepsValues) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("life", 3);
    store().setBoolForKey("istimeone", false);
    store().close();
    EXPECT_FALSE(store().isOpen());
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("life", 5), 3);
    EXPECT_FALSE(store().getBoolForKey("istimeone", true));
}

TEST_F(KeyValueStoreTest, UsesTheWalJournal) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("x", 1);
    // Looked at while the store is open, since SQLite normally removes the -wal file when the last
    // connection closes.
    EXPECT_TRUE(fs::exists(path + "-wal"));
    store().close();
    // Bytes 18 and 19 of the header are 2 for a database in WAL mode.
    std::string header = enginetest::readFile(path).substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    // The header text is 15 characters followed by a NUL, which is left out of the comparison.
    EXPECT_EQ(header.substr(0, 15), "SQLite format 3");
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

TEST_F(KeyValueStoreTest, OpenCreatesMissingDirectories) {
    std::string deep = dir.file("a/b/c/store.sqlite");
    ASSERT_TRUE(store().open(deep));
    store().setIntegerForKey("k", 1);
    EXPECT_TRUE(fs::exists(deep));
    EXPECT_EQ(store().getPath(), deep);
}

TEST_F(KeyValueStoreTest, DefaultPathFollowsXdgDataHome) {
    // HOME is guarded too, because the fallback path is built from it and the test changes both.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    setenv("XDG_DATA_HOME", "/some/data", 1);
    EXPECT_EQ(KeyValueStore::defaultPath(), "/some/data/bubble/store.sqlite");
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::defaultPath(), "/home/player/.local/share/bubble/store.sqlite");
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(KeyValueStore::defaultPath(), "/home/player/.local/share/bubble/store.sqlite");
    setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored, as the XDG spec says
    EXPECT_EQ(KeyValueStore::defaultPath(), "/home/player/.local/share/bubble/store.sqlite");
}

TEST_F(KeyValueStoreTest, OpensLazilyAtTheDefaultPathOnFirstUse) {
    EnvGuard xdg("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    ASSERT_FALSE(store().isOpen());
    // The write itself opens the store. XDG_DATA_HOME must already point into the temporary
    // directory, or the file would land in the real data directory of whoever runs the tests.
    store().setIntegerForKey("Version", 1);
    EXPECT_TRUE(store().isOpen());
    std::string expected = dir.file("bubble/store.sqlite");
    EXPECT_EQ(store().getPath(), expected);
    EXPECT_TRUE(fs::exists(expected));
    store().close();
    ASSERT_TRUE(store().open(""));
    EXPECT_EQ(store().getIntegerForKey("Version", 0), 1);
}

// The writer child writes a value and kills itself with SIGKILL as soon as
// the write has returned; the value must be in the store afterwards.
TEST_F(KeyValueStoreTest, WriteSurvivesSigkillRightAfterItReturned) {
    // The store is still closed here, as SetUp left it; an open SQLite connection must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore& s = KeyValueStore::getInstance();
        // Nothing is asserted in the child, since a failure recorded there would not reach the
        // parent, which judges by what is in the file.
        s.open(path);
        s.setIntegerForKey("Coin", 1234);
        s.setBoolForKey("guide6", false);
        // SIGKILL cannot be caught, so no destructor, close or checkpoint runs after the writes.
        kill(getpid(), SIGKILL);
        _exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that got as far as _exit would count as exited, not signalled, and stop the test
    // here.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // Nothing was checkpointed: the values are only in the write-ahead log.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);

    // Opening makes SQLite recover the committed writes from the log the dead process left behind.
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 1234);
    EXPECT_FALSE(store().getBoolForKey("guide6", true));
}

// The parent kills the writer at an arbitrary moment while it writes as fast
// as it can; every write it reported as returned must be found.
TEST_F(KeyValueStoreTest, ParentKillingTheWriterLosesNoReturnedWrite) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own read end closed, the child's write fails once the parent is gone, which
        // ends a loop that has no other way out.
        close(fds[0]);
        KeyValueStore& s = KeyValueStore::getInstance();
        s.open(path);
        for (int32_t i = 1;; ++i) {
            s.setIntegerForKey("counter", i);
            s.setBoolForKey("odd", i % 2 == 1);
            // Reports i only after both writes of the round have returned. Four bytes are far
            // below the size a pipe keeps atomic, so a report arrives whole or not at all.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
    }
    // The parent's copy of the write end must go: read gives end of file only when no write end is
    // left open, and the loop after the kill waits for that.
    close(fds[1]);
    // last ends up as the highest round reported. Waiting for 300 of them puts the kill in the
    // middle of steady writing.
    int32_t last = 0, v = 0;
    while (last < 300 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
    kill(child, SIGKILL);
    while (read(fds[0], &v, sizeof v) == sizeof v) last = v;  // reports sent before the kill
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 300);

    ASSERT_TRUE(store().open(path));
    int32_t counter = store().getIntegerForKey("counter", -1);
    EXPECT_GE(counter, last);
    // With last = 512, the kill may come after counter = 513 was stored but before its report, so
    // 512 and 513 are both right.
    EXPECT_LE(counter, last + 1);  // at most the one write that had not been reported
    // If counter is already one ahead, odd may belong to either round. If they are equal, both
    // writes of round last had returned and no later one followed.
    if (counter == last) {
        EXPECT_EQ(store().getBoolForKey("odd", false), last % 2 == 1);
    }
}

TEST_F(KeyValueStoreTest, GarbageFileIsSetAsideAndPlayStartsFromDefaults) {
    std::string garbage(4096, '\0');
    // The formula gives the same bytes on each run, 13 and then 252 for i = 0 and 1, so the file
    // does not start with the SQLite header text.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) & 0xff);
    dir.write("store.sqlite", garbage);

    // Setting a damaged file aside still counts as a successful open, because the new store is on
    // disk.
    EXPECT_TRUE(store().open(path));  // a fresh store on the same path
    EXPECT_EQ(store().getIntegerForKey("Coin", 42), 42);
    EXPECT_TRUE(store().getBoolForKey("soundOn", true));

    std::string aside = path + ".damaged-1";
    // The space after path matters: the set-aside name begins with path, so without it that one
    // name would match both words.
    auto lines = logLinesWith({path + " ", aside});
    EXPECT_EQ(lines.size(), 1u) << "one log line naming both files";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(enginetest::readFile(aside), garbage) << "the damaged file is kept as it was";

    // The fresh store works and keeps what is written.
    store().setIntegerForKey("Coin", 7);
    store().close();
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 7);
    EXPECT_TRUE(fs::exists(aside));
}

TEST_F(KeyValueStoreTest, ShortGarbageFileIsSetAside) {
    // Shorter than SQLite's 100-byte header, so this covers a file that ends before the header
    // does.
    dir.write("store.sqlite", "this is not a database");
    EXPECT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("life", 5), 5);
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
    EXPECT_EQ(logLinesWith({path + ".damaged-1"}).size(), 1u);
}

TEST_F(KeyValueStoreTest, CorruptPagesAreSetAsideWithTheirJournal) {
    ASSERT_TRUE(store().open(path));
    for (int i = 0; i < 2000; ++i) store().setIntegerForKey("LEVEL_" + std::to_string(i) + "_STAR", i % 4);
    store().close();  // checkpoints everything into the main file
    // The junk written below covers offsets 4096 to 12287. A file longer than 16384 bytes has real
    // pages there, so they are overwritten rather than the file being extended.
    ASSERT_GT(fs::file_size(path), 16384u);
    {
        // Keep the 100-byte header and the first page, smash the pages after it.
        int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        std::string junk(8192, '\x5a');
        ASSERT_EQ(pwrite(fd, junk.data(), junk.size(), 4096), static_cast<ssize_t>(junk.size()));
        ::close(fd);
    }
    dir.write("store.sqlite-wal", "");  // a journal beside it goes with it

    // The header and first page are still good, so the damage can only be noticed by reading
    // further into the file.
    EXPECT_TRUE(store().open(path));
    // The old store held 5 % 4 = 1 for this key; -1 shows that the answer comes from the fresh
    // one.
    EXPECT_EQ(store().getIntegerForKey("LEVEL_5_STAR", -1), -1);
    std::string aside = path + ".damaged-1";
    EXPECT_TRUE(fs::exists(aside));
    // SQLite finds the -wal file by the database's name, so left in place it would sit beside the
    // fresh store as if it were its own.
    EXPECT_TRUE(fs::exists(aside + "-wal"));
    EXPECT_EQ(logLinesWith({path + " ", aside}).size(), 1u);
    store().setIntegerForKey("LEVEL_5_STAR", 2);
    EXPECT_EQ(store().getIntegerForKey("LEVEL_5_STAR", -1), 2);
}

TEST_F(KeyValueStoreTest, EachDamageGetsItsOwnSetAsideName) {
    dir.write("store.sqlite", "garbage one");
    store().open(path);
    store().close();
    // Overwrites the fresh store that the first recovery made, so the same path is damaged a
    // second time.
    dir.write("store.sqlite", "garbage two, longer than one");
    store().open(path);
    EXPECT_EQ(enginetest::readFile(path + ".damaged-1"), "garbage one");
    // The number goes up when a set-aside name is taken, so the first damaged file is not
    // overwritten.
    EXPECT_EQ(enginetest::readFile(path + ".damaged-2"), "garbage two, longer than one");
}

TEST_F(KeyValueStoreTest, DatabaseOfAnotherShapeIsSetAside) {
    // A valid SQLite file whose kv table has other columns: a store made here
    // with one column renamed in the schema text, in place (same length, so
    // the file stays a well-formed database).
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("k", 1);
    store().close();
    std::string data = enginetest::readFile(path);
    // SQLite keeps the CREATE TABLE text inside the file as it was written, so the column
    // definition can be found as plain bytes. The check below stops the test if that wording has
    // changed.
    size_t at = data.find("value INTEGER NOT NULL");
    ASSERT_NE(at, std::string::npos);
    data.replace(at, 5, "other");
    dir.write("store.sqlite", data);

    EXPECT_TRUE(store().open(path));
    // The row with value 1 went aside with the old file, so the default comes back.
    EXPECT_EQ(store().getIntegerForKey("k", 0), 0);
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
}

TEST_F(KeyValueStoreTest, UnreadableFileIsSetAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("k", 1);
    store().close();
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Renaming needs rights on the directory and not on the file, so a store with mode 0 can still
    // be moved aside.
    EXPECT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("k", 0), 0);
    EXPECT_TRUE(fs::exists(path + ".damaged-1"));
}

TEST_F(KeyValueStoreTest, DirectoryInPlaceOfTheFileIsSetAside) {
    fs::create_directories(path);
    EXPECT_TRUE(store().open(path));
    store().setIntegerForKey("k", 2);
    EXPECT_EQ(store().getIntegerForKey("k", 0), 2);
    // The rename treats a directory like a file, so whatever was in it would be kept.
    EXPECT_TRUE(fs::is_directory(path + ".damaged-1"));
    EXPECT_EQ(logLinesWith({path + " ", path + ".damaged-1"}).size(), 1u);
}

TEST_F(KeyValueStoreTest, UnusablePathFallsBackToMemoryAndPlayGoesOn) {
    dir.write("file", "a regular file, not a directory");
    // A regular file stands where a directory is needed, so no store can be created below it and
    // there is nothing at the path itself to set aside.
    std::string bad = dir.file("file/store.sqlite");
    EXPECT_FALSE(store().open(bad));
    // The false from open means only that nothing will be saved; the store is open and serves
    // values from memory.
    EXPECT_TRUE(store().isOpen());
    EXPECT_EQ(logLinesWith({bad, "memory"}).size(), 1u);
    store().setIntegerForKey("Coin", 5);
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 5);
    EXPECT_FALSE(fs::exists(dir.file("file.damaged-1")));
}

// Another program holding the file locked past the busy time-out.
class LockedStoreTest : public KeyValueStoreTest {
protected:
    void lockFromAnotherConnection() {
        // sqlite3_open normally gives a handle even when it fails, so other may be set then too,
        // and TearDown closes it.
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the write lock at once, without waiting for a first write. The
        // store must have been opened before, so that the file is already set up.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void unlock() {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // Cleared so that TearDown does not close the same connection twice.
        other = nullptr;
    }
    void TearDown() override {
        // The lock goes before the base TearDown closes the store, so that closing does not run
        // into it.
        if (other) unlock();
        // The store is shared by the whole process, so a test's short time-out would otherwise
        // carry over to later tests.
        store().setBusyTimeoutMs(5000);
        KeyValueStoreTest::TearDown();
    }
    sqlite3* other = nullptr;
};

TEST_F(LockedStoreTest, FailedWriteIsReportedKeptAndWrittenOnceTheLockGoes) {
    ASSERT_TRUE(store().open(path));
    // Makes a blocked write give up after 20 ms instead of holding up the test.
    store().setBusyTimeoutMs(20);
    // Puts 10 in the file first, so that reading 250 later can only come from the write that
    // failed.
    ASSERT_TRUE(store().setIntegerForKey("Coin", 10));
    lockFromAnotherConnection();

    EXPECT_FALSE(store().setIntegerForKey("Coin", 250));
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 250);  // the game sees what it wrote
    EXPECT_EQ(store().pendingWriteCount(), 1u);
    EXPECT_FALSE(logLinesWith({"Coin", "kept in memory"}).empty());
    // With the lock still held a retry fails too, and the write stays pending.
    EXPECT_FALSE(store().retryPendingWrites());

    unlock();
    // The next write carries the delayed one along.
    EXPECT_TRUE(store().setBoolForKey("soundOn", false));
    EXPECT_EQ(store().pendingWriteCount(), 0u);
    store().close();
    ASSERT_TRUE(store().open(path));
    // Read after reopening, so 250 has really replaced the 10 in the file.
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 250);
    EXPECT_FALSE(store().getBoolForKey("soundOn", true));
}

TEST_F(LockedStoreTest, ClosingWithAWriteStillPendingSaysItIsLost) {
    ASSERT_TRUE(store().open(path));
    store().setBusyTimeoutMs(20);
    lockFromAnotherConnection();
    EXPECT_FALSE(store().setIntegerForKey("CURR_LEVEL", 7));
    // The lock is still held, so closing has no way to save the value and can only report it.
    store().close();
    EXPECT_EQ(logLinesWith({"CURR_LEVEL", "lost"}).size(), 1u);
}
