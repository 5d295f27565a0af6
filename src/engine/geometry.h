#pragma once

#include <bit>
#include <cstdint>
#include <optional>

/// Points, sizes and colours. Lengths are design points, the origin is at the bottom left and y runs up.
/// The constructors take any kind of number, so that the game's numbers can be passed as they are.
namespace kingdom {

inline constexpr float kPi = 3.14159265358979f;

constexpr float toRadians(float degrees) {
    return degrees * (kPi / 180);
}
constexpr float toDegrees(float radians) {
    return radians * (180 / kPi);
}

template <class T>
concept Numeric = requires(T number) {
    static_cast<float>(number * number);
};

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(Numeric auto x, Numeric auto y) : x(static_cast<float>(x)), y(static_cast<float>(y)) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    bool operator==(const Vec2&) const = default;

    float length() const;
    float distanceTo(Vec2 other) const { return (other - *this).length(); }
    /// Of length 1, or zero for zero.
    Vec2 normalized() const;
};

inline constexpr Vec2 kAnchorBottomLeft{0, 0};
inline constexpr Vec2 kAnchorCenter{0.5, 0.5};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(Numeric auto width, Numeric auto height)
        : width(static_cast<float>(width)), height(static_cast<float>(height)) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    bool operator==(const Size&) const = default;

    constexpr bool isEmpty() const { return !(width > 0 && height > 0); }
    constexpr Vec2 center() const { return {width / 2, height / 2}; }
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(Vec2 origin, Size size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}
    constexpr Rect(Numeric auto x, Numeric auto y, Numeric auto width, Numeric auto height)
        : Rect(Vec2(x, y), Size(width, height)) {}

    bool operator==(const Rect&) const = default;

    constexpr Vec2 origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr float right() const { return x + width; }
    constexpr float top() const { return y + height; }
    constexpr Vec2 center() const { return origin() + size().center(); }
    constexpr bool isEmpty() const { return size().isEmpty(); }

    /// Edges count as inside, here and in `intersects`.
    constexpr bool contains(Vec2 point) const {
        return point.x >= x && point.x <= right() && point.y >= y && point.y <= top();
    }
    constexpr bool intersects(const Rect& other) const {
        return x <= other.right() && other.x <= right() && y <= other.top() && other.y <= top();
    }
    /// Empty when the two do not overlap.
    Rect intersection(const Rect& other) const;
    Rect united(const Rect& other) const;
};

/// Red, green, blue and opacity, each 0 to 255.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color() = default;
    constexpr Color(Numeric auto r, Numeric auto g, Numeric auto b) : Color(r, g, b, 255) {}
    constexpr Color(Numeric auto r, Numeric auto g, Numeric auto b, Numeric auto a)
        : r(channel(r)), g(channel(g)), b(channel(b)), a(channel(a)) {}

    /// From 0xRRGGBB.
    static constexpr Color hex(std::uint32_t rgb) { return {rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255}; }
    /// Cut to a whole number and held to 0..255.
    static constexpr std::uint8_t channel(Numeric auto value) {
        return value >= 255 ? 255 : value > 0 ? static_cast<std::uint8_t>(value) : 0;
    }

    bool operator==(const Color&) const = default;
    /// One tinted by the other.
    constexpr Color operator*(Color other) const {
        return {scaled(r, other.r), scaled(g, other.g), scaled(b, other.b), scaled(a, other.a)};
    }

    constexpr Color withAlpha(Numeric auto alpha) const { return {r, g, b, alpha}; }
    constexpr Color premultiplied() const { return {scaled(r, a), scaled(g, a), scaled(b, a), a}; }

private:
    static constexpr std::uint8_t scaled(unsigned value, unsigned share) {
        return static_cast<std::uint8_t>((value * share + 127) / 255);
    }
};

/// The greatest opacity.
inline constexpr int kOpaque = 255;

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kTransparent{0, 0, 0, 0};

/// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine translation(Vec2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static constexpr Affine scaling(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    /// Scales, turns by `degrees` clockwise, then moves to `position`.
    static Affine placing(Vec2 position, float degrees, Vec2 scale = {1, 1});

    constexpr Vec2 apply(Vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    /// The upright box round the mapped rectangle.
    constexpr Rect apply(const Rect& rect) const {
        const Vec2 across{a * rect.width, b * rect.width};
        const Vec2 up{c * rect.height, d * rect.height};
        const auto magnitude = [](float value) { return value < 0 ? -value : value; };
        const Size size{magnitude(across.x) + magnitude(up.x), magnitude(across.y) + magnitude(up.y)};
        return {apply(rect.center()) - size.center(), size};
    }

    /// First `inner`, then this.
    constexpr Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    /// Nothing when a scale is 0.
    std::optional<Affine> inverse() const;
    // Compared as bits, which takes no branch: a drawn frame asks for every node. Only 1 has the bits of 1, and only
    // 0 and -0 have none but the sign.
    constexpr bool isUpright() const { return ((bitsOf(b) | bitsOf(c)) << 1) == 0; }
    constexpr bool onlyMoves() const {
        return ((bitsOf(a) ^ kBitsOfOne) | (bitsOf(d) ^ kBitsOfOne) | ((bitsOf(b) | bitsOf(c)) << 1)) == 0;
    }

    bool operator==(const Affine&) const = default;

private:
    static constexpr std::uint32_t kBitsOfOne = 0x3f800000;
    static constexpr std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }
};

}  // namespace kingdom
