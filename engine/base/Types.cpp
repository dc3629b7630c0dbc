/*
 * Builds, combines, applies and inverts 4x4 transforms. Each builder starts from the identity that
 * a default Mat4 holds and writes just the entries it needs, so the rest must keep those defaults.
 * The results are chained with operator*, applied with transformPoint and undone with inverse.
 * Storage is column-major: m[12], m[13] and m[14] hold the translation, and in a product the
 * right-hand matrix acts on the point first. No state is shared, so the order of calls does not
 * matter.
 */
#include "engine/base/Types.h"

#include <cstdint>
#include <cstring>

#include <cmath>

namespace engine {

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scale(float sx, float sy, float sz) {
    Mat4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

// The first column is where +x goes and the second where +y goes: at a quarter turn c is 0 and s
// is 1, so (1, 0) becomes (0, 1).
Mat4 Mat4::rotationZ(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Turns +y towards +z for a positive angle; x is untouched.
Mat4 Mat4::rotationX(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// Turns +z towards +x for a positive angle, which is why the minus sign sits in the first column
// here, not in a later one as in the other two rotations.
Mat4 Mat4::rotationY(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

// Maps the box to -1..1 on each axis. With l = 0 and r_ = 800, m[0] is 0.0025 and m[12] is -1, so
// x = 0 gives -1 and x = 800 gives 1. The view looks down -z: z = -n maps to -1 and z = -f to 1.
// Opposite sides must differ, as their differences are divisors.
Mat4 Mat4::orthographic(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (r_ - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(r_ + l) / (r_ - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
    Mat4 r;
    // Half the angle is used because the view spreads equally above and below the axis: 90 degrees
    // gives tan(45) = 1 and so t = 1.
    float t = 1.0f / std::tan(degreesToRadians(fovY) / 2);
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    // Makes w equal to -z, so the later division by w shrinks distant points. m[15] must be
    // cleared for this, since the identity's 1 would be added to w.
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    auto sub = [](Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; };
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    auto norm = [](Vec3 a) {
        float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        return l > 0 ? Vec3{a.x / l, a.y / l, a.z / l} : a;
    };
    auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    // The camera's axes are forward f, right s and true up u. up only needs to lean the right way,
    // but must not be parallel to f: s and u would then be zero and the matrix singular. u needs
    // no norm, being the cross product of two perpendicular unit vectors.
    Vec3 f = norm(sub(target, eye));
    Vec3 s = norm(cross(f, up));
    Vec3 u = cross(s, f);
    Mat4 r;
    r.m[0] = s.x; r.m[4] = s.y; r.m[8] = s.z;
    r.m[1] = u.x; r.m[5] = u.y; r.m[9] = u.z;
    r.m[2] = -f.x; r.m[6] = -f.y; r.m[10] = -f.z;
    // Moves the eye to the origin after the rotation. For an eye at (0, 0, 5) looking at the
    // origin, f is (0, 0, -1) and m[14] is -5, so the target lands five units down -z.
    r.m[12] = -dot(s, eye);
    r.m[13] = -dot(u, eye);
    r.m[14] = dot(f, eye);
    return r;
}

namespace {
// The matrices of a flat scene only scale, rotate about z and translate in
// x and y; most products are of two such, which need six terms, not sixty-four.
// Tested on the bits, without a branch per term: zero is all bits clear
// but the sign's, one is 0x3f800000.
bool isFlat(const float* m) {
    auto bits = [m](int i) {
        uint32_t b;
        std::memcpy(&b, m + i, sizeof b);
        return b;
    };
    uint32_t zeros = (bits(2) | bits(3) | bits(6) | bits(7) | bits(8) | bits(9) | bits(11) | bits(14)) & 0x7fffffffu;
    uint32_t ones = (bits(10) ^ 0x3f800000u) | (bits(15) ^ 0x3f800000u);
    return (zeros | ones) == 0;
}
}  // namespace

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    if (isFlat(m) && isFlat(o.m)) {
        // The entries not written here keep their identity values, which is right only because
        // both factors passed isFlat. For translation(10, 0) * scale(2, 2), m[0] is 2 and m[12] is
        // 10, so x = 3 gives 16; with the factors swapped, m[12] is 20 and x = 3 gives 26.
        r.m[0] = m[0] * o.m[0] + m[4] * o.m[1];
        r.m[1] = m[1] * o.m[0] + m[5] * o.m[1];
        r.m[4] = m[0] * o.m[4] + m[4] * o.m[5];
        r.m[5] = m[1] * o.m[4] + m[5] * o.m[5];
        r.m[12] = m[0] * o.m[12] + m[4] * o.m[13] + m[12];
        r.m[13] = m[1] * o.m[12] + m[5] * o.m[13] + m[13];
        return r;
    }
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Skips the division for affine matrices, where w is 1, and returns the undivided values when
    // w is 0.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    // inv collects the signed 3x3 cofactors, already transposed, so that dividing by the
    // determinant gives the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors of a[0] to a[3]. For scale(2, 4), det is 8 and inv[0] is 4, so the
    // result's m[0] is 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Just an exact zero counts as singular; a nearly singular matrix yields very large entries.
    if (det == 0) return Mat4{};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
