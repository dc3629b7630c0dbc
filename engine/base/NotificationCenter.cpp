#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter* instance = new NotificationCenter;  // lives for the process
    return *instance;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback) {
    for (auto& e : entries_) {
        if (!e.removed && e.target == target && e.name == name) e.removed = true;
    }
    entries_.push_back(Entry{target, name, std::move(callback), false, ++serial_});
    if (posting_ == 0) compact();
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& e : entries_) {
        if (e.target == target && e.name == name) e.removed = true;
    }
    if (posting_ == 0) compact();
}

void NotificationCenter::removeAllObservers(const void* target) {
    for (auto& e : entries_) {
        if (e.target == target) e.removed = true;
    }
    if (posting_ == 0) compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* data) {
    // Only observers that existed when the post began are called; entries may
    // be appended (and the vector moved) by a callback, so walk by index and
    // call a copy of the callback.
    const uint64_t lastSerial = serial_;
    ++posting_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.removed || e.serial > lastSerial || e.name != name) continue;
        Callback callback = e.callback;
        if (callback) callback(data);
    }
    if (--posting_ == 0) compact();
}

int NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.removed && e.name == name;
    }));
}

void NotificationCenter::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

}  // namespace engine
