#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// The persistent key-value store: bool and 32-bit int values by key, in an
/// SQLite database (WAL journal, one transaction per write). A write that
/// returned survives a kill of the process. A damaged database is moved aside
/// with a log line and play goes on from defaults.
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    /// Opens (or creates) the store at path, closing any open one. An empty
    /// path means the default location under $XDG_DATA_HOME/bubble/.
    bool open(const std::string& path = "");
    void close();
    bool isOpen() const;
    const std::string& getPath() const { return path_; }
    static std::string defaultPath();

    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const;

    ~KeyValueStore();

private:
    KeyValueStore() = default;
    bool ensureOpen() const;
    struct Db;
    std::unique_ptr<Db> db_;
    std::string path_;
};

}  // namespace engine
