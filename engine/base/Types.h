/*
 * Small value types for geometry, colour and transforms, passed around by copy. Default values are
 * chosen to be neutral: vectors, sizes and rectangles start at zero, colours at opaque white and
 * Mat4 at the identity. Vec2 and Size make up a Rect, the byte colours convert upwards to Color4F,
 * and Mat4 carries Vec2 and Vec3 points from one space to another. Equality, where defined,
 * compares members exactly, with no tolerance for rounding.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// A point or vector in points, y upwards.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // A zero vector stays zero, so no division by zero happens; callers cannot count on a length
    // of 1.
    Vec2 normalized() const { float l = length(); return l > 0 ? *this / l : Vec2{}; }
    /// Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vec3&) const = default;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// A rectangle given by its lowest corner and its size. Sizes are expected to be non-negative: with
// a negative width getMaxX lies below getMinX and containsPoint accepts nothing.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMidY() const { return origin.y + size.height / 2; }
    // All four edges count as inside, so two rectangles side by side both contain a point on their
    // common edge.
    bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis and negates the answer. Touching is enough: x ranges 0..10
    // and 10..20 intersect, since 10 < 10 is false.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() ||
                 getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};
// The constants are defined after the struct because Color3B is still incomplete inside its own
// body, where a constexpr member of that type cannot be initialised.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Scales bytes to 0..1, so 255 becomes 1 and 51 becomes 0.2. The constructor is not explicit,
    // so a Color4B can be passed wherever a Color4F is expected.
    constexpr Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
};

/// Column-major 4x4 matrix (as GL expects): m[col * 4 + row].
struct Mat4 {
    // Each group of four is a column. The builders and the short path of operator* rely on this
    // identity for entries they leave unwritten.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4{}; }
    static Mat4 translation(float x, float y, float z = 0);
    // sz defaults to 1, so a scale in x and y leaves z alone and keeps to the short path of
    // operator*.
    static Mat4 scale(float sx, float sy, float sz = 1);
    /// Rotation about z by radians, counter-clockwise.
    static Mat4 rotationZ(float radians);
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);

    Mat4 operator*(const Mat4& o) const;
    /// Transforms a point (w = 1) and divides by w.
    Vec3 transformPoint(Vec3 p) const;
    // Places the point at z = 0 and drops the resulting z; the division by w still applies.
    Vec2 transformPoint(Vec2 p) const { Vec3 r = transformPoint(Vec3{p.x, p.y, 0}); return {r.x, r.y}; }
    /// The inverse; identity when the matrix is singular.
    Mat4 inverse() const;
};

constexpr float kPi = 3.14159265358979323846f;
// Mat4 rotations take radians while perspective takes degrees and converts here; 180 degrees gives
// kPi.
inline float degreesToRadians(float d) { return d * kPi / 180.f; }
inline float radiansToDegrees(float r) { return r * 180.f / kPi; }

}  // namespace engine
