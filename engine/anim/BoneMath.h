#pragma once

#include <cmath>

#include "engine/base/Types.h"

namespace engine {

/// A flat 2D map as bones use it: x' = a x + c y + tx, y' = b x + d y + ty.
/// Bone chains are built with these and turned into a 4x4 matrix once per
/// picture, instead of multiplying 4x4 matrices for every step.
struct BoneAffine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// translate(position) * rotate(clockwise degrees) * scale, as a bone's
    /// local transform; cosine and sine are given so callers can keep them.
    static BoneAffine local(Vec2 position, float cosine, float sine, Vec2 scale) {
        // The rotation is counter-clockwise by minus the degrees.
        BoneAffine r;
        r.a = cosine * scale.x;
        r.b = -sine * scale.x;
        r.c = sine * scale.y;
        r.d = cosine * scale.y;
        r.tx = position.x;
        r.ty = position.y;
        return r;
    }
    static BoneAffine translation(float x, float y) {
        BoneAffine r;
        r.tx = x;
        r.ty = y;
        return r;
    }
    static BoneAffine scale(float sx, float sy) {
        BoneAffine r;
        r.a = sx;
        r.d = sy;
        return r;
    }
    BoneAffine operator*(const BoneAffine& o) const {
        BoneAffine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    /// base * this, for any base (a perspective camera's too).
    Mat4 appliedTo(const Mat4& base) const {
        const float* m = base.m;
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            r.m[row] = m[row] * a + m[4 + row] * b;
            r.m[4 + row] = m[row] * c + m[4 + row] * d;
            r.m[8 + row] = m[8 + row];
            r.m[12 + row] = m[row] * tx + m[4 + row] * ty + m[12 + row];
        }
        return r;
    }
};

/// A bone's rotation with its cosine and sine kept: most bones turn no more
/// from one frame to the next, and a sine is the dearest part of a bone.
struct BoneTurn {
    float degrees = 0, cosine = 1, sine = 0;
    void set(float d) {
        if (d == degrees) return;
        degrees = d;
        float radians = degreesToRadians(d);
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
};

}  // namespace engine
