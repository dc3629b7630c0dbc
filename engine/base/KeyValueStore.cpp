/*
 * Keeps bool and integer values by key in one SQLite table. A read looks first at pending_ (writes
 * that failed so far), then at known_ (answers already read or written), and only then at the
 * file; a write retries the pending ones first and joins them if it fails. Opening checks the
 * whole file, moves a damaged one aside and starts a fresh one, or falls back to a database in
 * memory. The mutex is recursive because these paths nest: a read may open the store, and opening
 * closes the previous one. ensureOpen(), writeNow() and recoverFromDamage() rely on their caller
 * holding it.
 */
#include "engine/base/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/base/Log.h"

namespace engine {
namespace {

// These names are stored in the file and also spelled out in the CHECK of kCreateTable and in the
// row check of openChecked(); all three places must agree.
const char* kTypeBool = "bool";
const char* kTypeInt = "int";

const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('bool', 'int')),"
    " value INTEGER NOT NULL"
    ") WITHOUT ROWID";
const char* kSelect = "SELECT type, value FROM kv WHERE key = ?1";
// The type is replaced along with the value, so a key last written as an integer no longer reads
// as a bool.
const char* kUpsert =
    "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

bool pathExists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link counts as present and setAside() will not
    // pick its name as free.
    return ::lstat(path.c_str(), &st) == 0;
}

// Errors that say the file is bad rather than busy or out of memory.
bool isDamageCode(int code) {
    // The low byte is the primary code. Connections here report extended ones:
    // SQLITE_BUSY_SNAPSHOT, 517, becomes 5, which is SQLITE_BUSY.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

// A narrower test than isDamageCode(), for a store already in use: a full disk or an I/O error
// during a read or write does not get the file replaced.
bool isCorruptionCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

// Owns one connection and its two prepared statements. The statements are finalized first, because
// sqlite3_close_v2 puts off the real close while any remain, and the file must be closed before it
// is renamed.
struct KeyValueStore::Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool inMemory = false;

    ~Db() {
        if (select) sqlite3_finalize(select);
        if (upsert) sqlite3_finalize(upsert);
        if (db) sqlite3_close_v2(db);
    }
};

namespace {

// A null db means the open failed, with code and error saying why.
struct OpenResult {
    std::unique_ptr<KeyValueStore::Db> db;
    int code = SQLITE_OK;
    std::string error;
};

}  // namespace

static bool exec(sqlite3* db, const char* sql, int& code, std::string& error) {
    char* msg = nullptr;
    code = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (code != SQLITE_OK) {
        // SQLite may give no message text, so the generic text for the code stands in. The message
        // is copied before it is freed.
        error = msg ? msg : sqlite3_errstr(code);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Opens the database and checks it: journal mode, integrity, table, statements.
static OpenResult openChecked(const std::string& path, bool inMemory) {
    OpenResult r;
    r.db = std::make_unique<KeyValueStore::Db>();
    KeyValueStore::Db& d = *r.db;
    d.inMemory = inMemory;
    // Dropping r.db closes the connection, so the error text must be a string of its own by then,
    // not a pointer into SQLite.
    auto fail = [&](int code, const std::string& error) {
        r.code = code;
        r.error = error;
        r.db.reset();
        return std::move(r);
    };
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    int code = sqlite3_open_v2(inMemory ? ":memory:" : path.c_str(), &d.db, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it holds the message,
        // and ~Db closes it. It is null only when there was no memory for one.
        std::string error = d.db ? sqlite3_errmsg(d.db) : sqlite3_errstr(code);
        return fail(code, error);
    }
    sqlite3_extended_result_codes(d.db, 1);
    // Waits up to five seconds for other users of the file during the checks; open() puts the
    // store's own timeout in place afterwards.
    sqlite3_busy_timeout(d.db, 5000);
    // Until the file has passed the checks, closing this connection must not
    // touch it: no checkpoint into a damaged file and no deleted -wal, so
    // what is set aside is what was found.
    int on = 1;
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!inMemory) sqlite3_file_control(d.db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);

    std::string error;
    if (!inMemory) {
        // journal_mode answers with the mode in force; reading it is also the
        // first read of the file, where a file that is no database shows.
        sqlite3_stmt* stmt = nullptr;
        code = sqlite3_prepare_v2(d.db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
        if (code == SQLITE_OK) code = sqlite3_step(stmt);
        if (code == SQLITE_ROW) {
            const unsigned char* mode = sqlite3_column_text(stmt, 0);
            std::string m = mode ? reinterpret_cast<const char*>(mode) : "";
            // Another journal mode is only worth a warning: the store works with it too.
            if (m != "wal") logWarning("KeyValueStore: %s: journal mode is %s, not wal", path.c_str(), m.c_str());
            code = SQLITE_OK;
        } else {
            error = sqlite3_errmsg(d.db);
        }
        sqlite3_finalize(stmt);
        if (code != SQLITE_OK) return fail(code, error);
        // In WAL mode this syncs at checkpoints rather than at every commit. A power cut may lose
        // the latest writes but does not corrupt the database.
        if (!exec(d.db, "PRAGMA synchronous=NORMAL", code, error)) return fail(code, error);

        stmt = nullptr;
        code = sqlite3_prepare_v2(d.db, "PRAGMA quick_check", -1, &stmt, nullptr);
        std::string report;
        if (code == SQLITE_OK) {
            // A healthy file gives the single row "ok", a bad one a row per problem. Those are
            // joined with "; " for the log, and anything other than exactly "ok" counts as
            // corruption.
            while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
                const unsigned char* line = sqlite3_column_text(stmt, 0);
                if (!report.empty()) report += "; ";
                report += line ? reinterpret_cast<const char*>(line) : "";
            }
            if (code == SQLITE_DONE) code = SQLITE_OK;
        }
        if (code != SQLITE_OK) error = sqlite3_errmsg(d.db);
        sqlite3_finalize(stmt);
        if (code != SQLITE_OK) return fail(code, error);
        if (report != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + report);
    }
    if (!exec(d.db, kCreateTable, code, error)) return fail(code, error);
    // Both statements live as long as the connection and are reset for each use. Preparing them
    // also shows whether an existing kv table has the columns needed, since CREATE TABLE IF NOT
    // EXISTS leaves such a table as it is.
    code = sqlite3_prepare_v3(d.db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &d.select, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v3(d.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &d.upsert, nullptr);
    if (code != SQLITE_OK) return fail(code, sqlite3_errmsg(d.db));
    // A kv table made by someone else may lack our columns' meaning; check
    // that the rows we would read are of our shape.
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(d.db,
                              "SELECT count(*) FROM kv WHERE type NOT IN ('bool', 'int')"
                              " OR typeof(value) != 'integer' OR typeof(key) != 'text'",
                              -1, &stmt, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
        int bad = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        if (bad != 0) return fail(SQLITE_CORRUPT, std::to_string(bad) + " rows of another shape in table kv");
    } else {
        error = sqlite3_errmsg(d.db);
        sqlite3_finalize(stmt);
        return fail(code, error);
    }
    // Healthy: the usual close again (checkpoint, -wal removed).
    int off = 0;
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!inMemory) sqlite3_file_control(d.db, "main", SQLITE_FCNTL_PERSIST_WAL, &off);
    return r;
}

// Renames a damaged store and its journal files to "<file>.damaged-<N>";
// returns the new name of the main file, "" when it could not be moved.
static std::string setAside(const std::string& path) {
    std::string target;
    // Takes the first number for which all three names are free, so files set aside earlier are
    // never overwritten. If only ".damaged-1-wal" exists, the number is 2.
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        if (!pathExists(candidate) && !pathExists(candidate + "-wal") && !pathExists(candidate + "-shm")) {
            target = candidate;
            break;
        }
    }
    if (target.empty()) return "";
    bool moved = false;
    if (pathExists(path)) {
        // Gives up before touching the journal files, so they stay beside the main file they
        // belong to.
        if (std::rename(path.c_str(), target.c_str()) != 0) return "";
        moved = true;
    }
    // The suffix goes after the number, as in "store.sqlite.damaged-1-wal", so SQLite still finds
    // the journal when the moved file is opened.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path + suffix;
        if (pathExists(from)) {
            if (std::rename(from.c_str(), (target + suffix).c_str()) == 0) moved = true;
            else ::unlink(from.c_str());  // a journal that stays would be replayed into the fresh file
        }
    }
    return moved ? target : "";
}

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore* instance = new KeyValueStore;  // lives for the process
    return *instance;
}

KeyValueStore::~KeyValueStore() { close(); }

std::string KeyValueStore::defaultPath() {
    // Built as a filesystem path: GCC 12 at -O3 warns falsely (-Wrestrict)
    // about the string assignments and sums this once was, which broke
    // Release builds with -Werror.
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With HOME=/home/u and no
    // XDG_DATA_HOME the result is /home/u/.local/share/bubble/store.sqlite; without HOME the user
    // database is asked, then the working directory is used.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            struct passwd* pw = ::getpwuid(::getuid());
            home = pw && pw->pw_dir ? pw->pw_dir : ".";
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return (base / "bubble" / "store.sqlite").string();
}

// Returns true when values go to the file, false when they last only for this run. The store can
// be used after false as well, so the result tells about persistence, not about success of later
// calls.
bool KeyValueStore::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    close();
    known_.clear();
    path_ = path.empty() ? defaultPath() : path;

    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    std::error_code ec;
    // An error here is not looked at: if the directory is really missing, opening the file fails
    // next and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    OpenResult r = openChecked(path_, false);
    // The file must exist as well: a path where nothing can be created also gives a damage code,
    // but leaves nothing to move aside. A lone -wal counts, since it would be picked up by a new
    // file of that name.
    if (!r.db && isDamageCode(r.code) &&
        (pathExists(path_) || pathExists(path_ + "-wal"))) {
        std::string aside = setAside(path_);
        if (!aside.empty()) {
            logWarning("KeyValueStore: damaged store %s (%s) moved aside to %s; starting from defaults",
                path_.c_str(), r.error.c_str(), aside.c_str());
            r = openChecked(path_, false);
        } else {
            logWarning("KeyValueStore: damaged store %s (%s) could not be moved aside",
                path_.c_str(), r.error.c_str());
        }
    }
    if (r.db) {
        db_ = std::move(r.db);
        sqlite3_busy_timeout(db_->db, busyTimeoutMs_);
        return true;
    }
    logWarning("KeyValueStore: cannot use %s (%s); keeping values in memory for this run",
        path_.c_str(), r.error.c_str());
    r = openChecked("", true);
    db_ = std::move(r.db);  // in-memory SQLite never fails short of no memory
    return false;
}

void KeyValueStore::close() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Pending writes get a last chance while the connection is there. Without one, writeNow()
    // would open the store again from inside close().
    if (db_) retryPendingWrites();
    for (const auto& [key, p] : pending_)
        log("KeyValueStore: the write of %s (%lld) could not be stored and is lost", key.c_str(),
            static_cast<long long>(p.value));
    pending_.clear();
    known_.clear();
    db_.reset();
    path_.clear();
}

bool KeyValueStore::isOpen() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return db_ != nullptr;
}

bool KeyValueStore::ensureOpen() const {
    // The first read or write opens the store if nobody has. close() clears path_, and an empty
    // path means defaultPath(), so a use after close() goes to the default store.
    if (db_) return true;
    const_cast<KeyValueStore*>(this)->open(path_);
    return db_ != nullptr;
}

void KeyValueStore::recoverFromDamage(const char* what) {
    // A database in memory has no file to move aside.
    if (!db_ || db_->inMemory) return;
    // A copy, because open() closes the store first and that clears path_.
    std::string path = path_;
    // The cached answers came from the file being given up.
    known_.clear();
    db_.reset();  // closes the file before it is renamed
    std::string aside = setAside(path);
    if (!aside.empty())
        logWarning("KeyValueStore: damaged store %s (%s) moved aside to %s; starting from defaults",
            path.c_str(), what, aside.c_str());
    open(path);
}

// False means no value, a value of the other kind, or a failed read; value is then left untouched,
// and the getters return their default.
bool KeyValueStore::read(const std::string& key, Kind kind, int64_t& value) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A write still waiting to reach the file is the value the game wrote.
    if (auto p = pending_.find(key); p != pending_.end()) {
        if (p->second.kind != kind) return false;
        value = p->second.value;
        return true;
    }
    if (auto k = known_.find(key); k != known_.end()) {
        // Misses are remembered too: a key that is not in the file is looked up there once, then
        // answered from here until it is written.
        if (!k->second.present || k->second.kind != kind) return false;
        value = k->second.value;
        return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) return false;
        sqlite3_stmt* s = db_->select;
        // SQLite refuses to bind to a statement that was stepped and not reset.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int code = sqlite3_step(s);
        if (code == SQLITE_ROW) {
            const unsigned char* type = sqlite3_column_text(s, 0);
            // Copied before the reset below, which ends the life of the column's text.
            std::string t = type ? reinterpret_cast<const char*>(type) : "";
            int64_t v = sqlite3_column_int64(s, 1);
            sqlite3_reset(s);
            // A type of neither kind (written by something else) is not
            // kept: every read of it gives the default, as before.
            if (t == kTypeBool || t == kTypeInt)
                known_[key] = Known{true, t == kTypeBool ? Kind::Bool : Kind::Int, v};
            // The row was cached under its real kind above, so asking for an integer as a bool
            // fails here while a later integer read is answered without the file.
            if (t != (kind == Kind::Bool ? kTypeBool : kTypeInt)) return false;
            value = v;
            return true;
        }
        if (code == SQLITE_DONE) {
            sqlite3_reset(s);
            // The kind means nothing in this entry, as present is tested first.
            known_[key] = Known{false, kind, 0};
            return false;
        }
        std::string error = sqlite3_errmsg(db_->db);
        sqlite3_reset(s);
        logWarning("KeyValueStore: read of %s failed: %s", key.c_str(), error.c_str());
        // Other errors, such as a locked file, are not cached, so the next read tries the file
        // again. Corruption earns one more attempt, on the store that recoverFromDamage() opens.
        if (!isCorruptionCode(code) || attempt > 0) return false;
        const_cast<KeyValueStore*>(this)->recoverFromDamage(error.c_str());
    }
    return false;
}

bool KeyValueStore::writeNow(const std::string& key, Kind kind, int64_t value) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) return false;
        sqlite3_stmt* s = db_->upsert;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, kind == Kind::Bool ? kTypeBool : kTypeInt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, value);
        // One autocommit statement: one transaction, committed on return.
        int code = sqlite3_step(s);
        if (code == SQLITE_DONE) {
            sqlite3_reset(s);
            // Updated only after the commit, so known_ never runs ahead of the database.
            known_[key] = Known{true, kind, value};
            return true;
        }
        std::string error = sqlite3_errmsg(db_->db);
        sqlite3_reset(s);
        logWarning("KeyValueStore: write of %s failed: %s", key.c_str(), error.c_str());
        if (!isCorruptionCode(code) || attempt > 0) return false;
        recoverFromDamage(error.c_str());
    }
    return false;
}

bool KeyValueStore::write(const std::string& key, Kind kind, int64_t value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Older failed writes go first, so the file never ends up holding an
    // older value than the one written last.
    retryPendingWrites();
    // A leftover entry for this key would hide the new value from read() and overwrite it at the
    // next retry.
    pending_.erase(key);
    if (writeNow(key, kind, value)) return true;
    // From here read() returns this value, so the caller sees its own write even though false is
    // returned.
    pending_[key] = Pending{kind, value};
    log("KeyValueStore: %s is kept in memory and written again later", key.c_str());
    return false;
}

bool KeyValueStore::retryPendingWrites() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Stops at the first failure and keeps the rest queued, so a locked file costs one busy
        // timeout and not one for every entry.
        if (!writeNow(it->first, it->second.kind, it->second.value)) return false;
        log("KeyValueStore: the delayed write of %s is stored now", it->first.c_str());
        it = pending_.erase(it);
    }
    return true;
}

size_t KeyValueStore::pendingWriteCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return pending_.size();
}

void KeyValueStore::setBusyTimeoutMs(int ms) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Kept for later opens as well as applied to the current connection.
    busyTimeoutMs_ = ms;
    if (db_) sqlite3_busy_timeout(db_->db, ms);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    int64_t v = 0;
    if (!read(key, Kind::Bool, v)) return defaultValue;
    return v != 0;
}

int32_t KeyValueStore::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    int64_t v = 0;
    if (!read(key, Kind::Int, v)) return defaultValue;
    // The column holds 64 bits. A stored 2147483648 gives the default here, where a plain cast
    // would turn it into -2147483648.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(v);
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    return write(key, Kind::Bool, value ? 1 : 0);
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int32_t value) {
    return write(key, Kind::Int, value);
}

bool KeyValueStore::hasKey(const std::string& key) const {
    int64_t v = 0;
    // The second read rarely costs a query: the first one has cached the row, or its absence, in
    // known_.
    return read(key, Kind::Bool, v) || read(key, Kind::Int, v);
}

}  // namespace engine
