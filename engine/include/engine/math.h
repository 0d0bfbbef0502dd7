// Small value types shared by every layer: vectors, colours and angle helpers.
#pragma once

#include <cmath>
#include <cstdint>

namespace qv {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares the components exactly, with no tolerance, so results of different calculations may
    // differ in the last bit.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when lengths are only compared: (3, 4) gives 25, to be held against a
    // squared limit.
    constexpr float LengthSquared() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float len = Length();
        // A vector of length 1e-9 or less gives the zero vector instead of a division by almost
        // nothing, so the result has length 1 or 0. (3, 4) becomes (0.6, 0.8).
        return len > 1e-9f ? Vec2{x / len, y / len} : Vec2{};
    }
};

constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when b lies counter-clockwise of a: (1, 0) and (0, 1) give 1, and swapping them gives
// -1. Parallel vectors give 0.
constexpr float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
// A counter-clockwise turn by an angle in degrees, its cosine and sine worked out once for many points.
struct Turn {
    // The defaults are the cosine and sine of 0 degrees, so a default Turn leaves points as they
    // are.
    float c = 1.0f, s = 0.0f;
    Turn() = default;
    explicit Turn(float degrees) : c(std::cos(degrees * kDegToRad)), s(std::sin(degrees * kDegToRad)) {}
    // For 90 degrees c is about 0 and s is 1, so (1, 0) turns to (0, 1).
    Vec2 Apply(Vec2 v) const { return {c * v.x - s * v.y, s * v.x + c * v.y}; }
};

// Rotates counter-clockwise by an angle in degrees.
inline Vec2 Rotate(Vec2 v, float degrees) {
    return Turn(degrees).Apply(v);
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes wherever a Vec3 is taken, with z as 0 and not the target's
    // present z.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Colour with components in 0..1, straight (not premultiplied) alpha.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Alpha is blended like the other channels. Halfway from White to Clear is grey (0.5) at alpha
// 0.5, since Clear is black underneath; blending towards WithAlpha(0) keeps the colour while it
// fades.
constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}
// Wraps an angle in degrees into (-180, 180].
inline float WrapAngle(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument, so -270 arrives as -90 and is lifted to 270,
    // giving 90. Zero is lifted too, which makes both 180 and -180 come out as 180.
    if (a <= 0.0f) a += 360.0f;
    return a - 180.0f;
}

}  // namespace qv
