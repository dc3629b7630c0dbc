#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

/// The persistent key-value store: bool and 32-bit int values by key, in an
/// SQLite database (WAL journal, one transaction per write). A write that
/// returned survives a kill of the process. A damaged database is moved aside
/// with a log line and play goes on from defaults.
///
/// Table: kv(key TEXT PRIMARY KEY, type TEXT 'bool' | 'int', value INTEGER).
/// A key holds one value of one type; reading it as the other type gives the
/// default, and writing it with the other type replaces it.
///
/// Durability: journal_mode=WAL with synchronous=NORMAL. Every write is one
/// autocommit statement, i.e. one transaction, and a commit has handed its
/// WAL frames to the kernel (write()) before the call returns, so killing the
/// process (even with SIGKILL) loses nothing written. NORMAL rather than FULL
/// because FULL adds an fsync per write on the main thread (the lives clock
/// writes several keys every second) for a guarantee the design does not ask
/// for: with NORMAL a power cut may lose the last commits, but WAL never
/// leaves the database inconsistent.
///
/// Damage: at open, a file that is not a database, fails PRAGMA quick_check,
/// cannot be opened or read, or holds a kv table of another shape is renamed
/// to "<file>.damaged-<N>" (with its "-wal" and "-shm" beside it, as
/// "<file>.damaged-<N>-wal"), one log line names both files, and a fresh
/// store is created at the path. Corruption found later by a read or write
/// is handled the same way. When not even a fresh file can be made (say the
/// directory cannot be created), the store lives in memory for this run,
/// with a log line. Nothing here throws.
///
/// A write that fails for another reason (the file is locked by another
/// process past the busy time-out, the disk is full) reports false, logs,
/// and is kept in memory: reads see it, and it is tried again before every
/// later write and by retryPendingWrites(), until it lands. Closing with
/// writes still pending logs each one that is lost.
///
/// Reads: a value read or written once is kept in memory and read from
/// there after, since the game asks for some (the sound switch, say) several
/// times a frame and a read of the file is a transaction with system calls.
/// This process is the store's only writer; a value another process writes
/// to the file while it is open is seen after the next open().
///
/// All calls are serialised by a mutex. A forked child must open its own
/// store (call open()) rather than use one inherited from its parent.
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    /// Opens (or creates) the store at path, closing any open one; parent
    /// directories are created. An empty path means defaultPath(). Returns
    /// true when the store is on that file (perhaps fresh, after setting a
    /// damaged one aside), false when it fell back to memory. Without a call
    /// to open(), the first use opens the default path.
    bool open(const std::string& path = "");
    /// Closes the store; the next use opens the default path again.
    void close();
    bool isOpen() const;
    /// The file in use (or asked for, when it fell back to memory); "" while
    /// closed.
    const std::string& getPath() const { return path_; }
    /// $XDG_DATA_HOME/bubble/store.sqlite, or ~/.local/share/bubble/store.sqlite
    /// when XDG_DATA_HOME is unset, empty or not absolute.
    static std::string defaultPath();

    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const;
    /// False when the value could not be written to the file yet (it is kept
    /// and retried, see above).
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int32_t value);
    /// Tries the writes that failed again; true when none is left pending.
    bool retryPendingWrites();
    size_t pendingWriteCount() const;
    /// How long a write waits for another connection's lock (default 5 s).
    void setBusyTimeoutMs(int ms);
    /// True when the key holds a value of either type.
    bool hasKey(const std::string& key) const;

    ~KeyValueStore();

    struct Db;  // the open database; opaque outside KeyValueStore.cpp

private:
    KeyValueStore() = default;
    bool ensureOpen() const;
    enum class Kind { Bool, Int };
    bool read(const std::string& key, Kind kind, int64_t& value) const;
    bool write(const std::string& key, Kind kind, int64_t value);
    bool writeNow(const std::string& key, Kind kind, int64_t value);
    struct Pending {
        Kind kind;
        int64_t value;
    };
    void recoverFromDamage(const char* what);
    std::unique_ptr<Db> db_;
    std::string path_;
    std::map<std::string, Pending> pending_;
    // What the file held for a key when last read or written here; absent
    // keys are kept too (present false). Emptied whenever the file changes
    // under it: open, close, a damaged file set aside.
    struct Known {
        bool present;
        Kind kind;
        int64_t value;
    };
    mutable std::map<std::string, Known, std::less<>> known_;
    int busyTimeoutMs_ = 5000;
    mutable std::recursive_mutex mutex_;
};

}  // namespace engine
