#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

/// Custom events by name. Observers are keyed by (target, name); posting
/// while observers are added or removed is safe: an observer removed during a
/// post is not called afterwards, one added during a post is called from the
/// next post on. Adding an observer for a (target, name) that already has
/// one replaces its callback (the new one is called from the next post on).
/// Observers are called in the order they were added. Main thread only.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* data)>;
    static NotificationCenter& getInstance();

    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    void postNotification(const std::string& name, Ref* data = nullptr);
    int observerCount(const std::string& name) const;

private:
    NotificationCenter() = default;
    struct Entry {
        const void* target;
        std::string name;
        Callback callback;
        bool removed = false;
        uint64_t serial = 0;
    };
    std::vector<Entry> entries_;
    uint64_t serial_ = 0;
    int posting_ = 0;
    void compact();
};

}  // namespace engine
