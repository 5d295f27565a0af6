/*
 * Computes lengths, box overlaps and unions, and affine maps with their inverses, each from its
 * operands alone.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace kingdom {

float Vec2::length() const {
    return std::hypot(x, y);
}

Vec2 Vec2::normalized() const {
    const float size = length();
    // A zero vector would divide 0 by 0 and give NaN.
    return size > 0 ? *this / size : Vec2{};
}

Rect Rect::intersection(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    // Spans 0 to 10 and 20 to 30 give 10 - 20 = -10, which the outer `max` turns into a width of
    // 0.
    return {left, bottom, std::max(0.f, std::min(right(), other.right()) - left),
            std::max(0.f, std::min(top(), other.top()) - bottom)};
}

Rect Rect::united(const Rect& other) const {
    const float left = std::min(x, other.x);
    const float bottom = std::min(y, other.y);
    return {left, bottom, std::max(right(), other.right()) - left, std::max(top(), other.top()) - bottom};
}

Affine Affine::placing(Vec2 position, float degrees, Vec2 scale) {
    const float cosine = std::cos(toRadians(degrees));
    const float sine = std::sin(toRadians(degrees));
    return {cosine * scale.x, -sine * scale.x, sine * scale.y, cosine * scale.y, position.x, position.y};
}

std::optional<Affine> Affine::inverse() const {
    const float determinant = a * d - b * c;
    // Besides 0, this turns away subnormal, infinite and NaN determinants, whose quotients could
    // overflow or mean nothing.
    if (!std::isnormal(determinant)) return std::nullopt;
    return Affine{d / determinant,
                  -b / determinant,
                  -c / determinant,
                  a / determinant,
                  (c * ty - d * tx) / determinant,
                  (b * tx - a * ty) / determinant};
}

}  // namespace kingdom
