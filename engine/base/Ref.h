#pragma once

#include <cstdint>
#include <utility>

namespace engine {

/// Intrusive reference count. A new object starts with one reference owned by
/// its creator; autorelease() hands that reference to the frame's pool, which
/// drops it after the frame, so an object nobody retained by then is freed.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    /// Gives the creator's reference to the autorelease pool; returns this.
    Ref* autorelease();
    int32_t getReferenceCount() const { return refCount_; }

private:
    int32_t refCount_ = 1;
};

/// Drops the references handed to it by autorelease(); the Director drains it
/// once per frame, tests may drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* object);
    void drain();
    bool contains(const Ref* object) const;

private:
    AutoreleasePool() = default;
    struct Impl;
    Impl* impl_ = nullptr;
};

/// Owning smart pointer over an intrusive count: retains on copy, releases on
/// destruction. Holds nullptr happily.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

/// The two-phase factory of the game's classes: allocate, run the given
/// initialiser, hand the object to the autorelease pool. Returns nullptr and
/// frees the object when the initialiser fails.
template <class T, class Init>
T* createWith(T* object, Init&& init) {
    if (object && init(*object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
