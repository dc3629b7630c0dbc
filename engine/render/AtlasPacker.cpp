#include "engine/render/AtlasPacker.h"

#include <algorithm>
#include <climits>

namespace engine {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(std::max(0, padding)) {
    reset();
}

void AtlasPacker::reset() {
    free_.clear();
    free_.push_back({0, 0, width_ + 2 * padding_, height_ + 2 * padding_});
}

bool AtlasPacker::place(int width, int height, Slot& out) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return false;
    const int w = width + 2 * padding_, h = height + 2 * padding_;
    // The free rectangle that fits most tightly: big ones stay whole for
    // big pictures.
    size_t best = free_.size();
    long bestLeft = LONG_MAX;
    for (size_t i = 0; i < free_.size(); ++i) {
        const Free& f = free_[i];
        if (f.w < w || f.h < h) continue;
        long left = long(f.w) * f.h - long(w) * h;
        if (left < bestLeft || (left == bestLeft && f.y < free_[best].y)) {
            best = i;
            bestLeft = left;
        }
    }
    if (best == free_.size()) return false;
    Free f = free_[best];
    free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(best));
    // Split along the shorter leftover, so the longer piece stays whole.
    Free right, below;
    if (f.w - w < f.h - h) {
        right = {f.x + w, f.y, f.w - w, h};
        below = {f.x, f.y + h, f.w, f.h - h};
    } else {
        right = {f.x + w, f.y, f.w - w, f.h};
        below = {f.x, f.y + h, w, f.h - h};
    }
    if (right.w > 0 && right.h > 0) free_.push_back(right);
    if (below.w > 0 && below.h > 0) free_.push_back(below);
    // Border space is the page shifted by the padding: the slot's corner
    // there is its picture's corner in the page.
    out = {f.x, f.y, width, height};
    ++used_;
    usedArea_ += long(w) * h;
    return true;
}

void AtlasPacker::grow(int height) {
    if (height <= height_) return;
    free_.push_back({0, height_ + 2 * padding_, width_ + 2 * padding_, height - height_});
    height_ = height;
    merge();
}

void AtlasPacker::release(const Slot& slot) {
    if (used_ == 0) return;
    --used_;
    const int w = slot.width + 2 * padding_, h = slot.height + 2 * padding_;
    usedArea_ -= long(w) * h;
    if (used_ == 0) {
        reset();
        return;
    }
    free_.push_back({slot.x, slot.y, w, h});
    merge();
}

void AtlasPacker::merge() {
    // Neighbours that share a whole edge become one rectangle, until none do.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < free_.size() && !merged; ++i)
            for (size_t j = i + 1; j < free_.size() && !merged; ++j) {
                Free& a = free_[i];
                const Free& b = free_[j];
                if (a.x == b.x && a.w == b.w && (a.y + a.h == b.y || b.y + b.h == a.y)) {
                    a = {a.x, std::min(a.y, b.y), a.w, a.h + b.h};
                    merged = true;
                } else if (a.y == b.y && a.h == b.h && (a.x + a.w == b.x || b.x + b.w == a.x)) {
                    a = {std::min(a.x, b.x), a.y, a.w + b.w, a.h};
                    merged = true;
                }
                if (merged) free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(j));
            }
    }
}

}  // namespace engine
