#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// Places rectangles in a page and takes them back, for pictures
/// that share one texture. Every rectangle gets a border of `padding` pixels
/// of its own on each side, so filtering at its edge reads only its own
/// border; a border may reach past the page's edge, where the texture's own
/// clamping does the same job, so a picture as wide as the page still fits.
/// Free space is kept as rectangles split guillotine-wise and merged again
/// when neighbours come free; an empty page is whole again.
class AtlasPacker {
public:
    struct Slot {
        int x = 0, y = 0;  // the picture's top-left pixel in the page
        int width = 0, height = 0;
    };

    AtlasPacker(int width, int height, int padding);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getPadding() const { return padding_; }

    /// False when no free space holds a width x height picture.
    bool place(int width, int height, Slot& out);
    /// Makes the page taller: the new rows below are free. Slots keep
    /// their places.
    void grow(int height);
    /// Gives a placed slot's space back.
    void release(const Slot& slot);
    bool isEmpty() const { return used_ == 0; }
    size_t getUsedCount() const { return used_; }
    /// Pixels (with borders) in use, for tests and figures.
    long getUsedArea() const { return usedArea_; }

private:
    // Free rectangles in border space: the page grown by the padding on
    // every side, where a slot is its picture plus the borders.
    struct Free { int x, y, w, h; };
    int width_, height_, padding_;
    size_t used_ = 0;
    long usedArea_ = 0;
    std::vector<Free> free_;
    void reset();
    void merge();
};

}  // namespace engine
