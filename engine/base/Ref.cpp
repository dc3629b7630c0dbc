#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain on a freed object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release on a freed object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

struct AutoreleasePool::Impl {
    std::vector<Ref*> objects;
    std::vector<Ref*> spare;  // the last batch's storage, for the next one
};

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    if (!pool.impl_) pool.impl_ = new Impl;
    return pool;
}

void AutoreleasePool::add(Ref* object) { impl_->objects.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease more objects;
    // keep draining until the pool stays empty.
    // The two lists trade places, so a frame's drain allocates nothing once
    // they have grown to the frame's size.
    while (!impl_->objects.empty()) {
        std::vector<Ref*> batch = std::move(impl_->spare);
        batch.clear();
        batch.swap(impl_->objects);
        for (Ref* object : batch) object->release();
        batch.clear();
        if (batch.capacity() > impl_->spare.capacity()) impl_->spare = std::move(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(impl_->objects.begin(), impl_->objects.end(), object) != impl_->objects.end();
}

}  // namespace engine
