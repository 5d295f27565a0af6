#pragma once

namespace kingdom {

/// How drawn colour mixes with what lies below, as the factors of the OpenGL standard.
/// They are given as for straight alpha; the renderer adapts them to its premultiplied colours.
struct Blend {
    static constexpr int kZero = 0;
    static constexpr int kOne = 1;
    static constexpr int kSourceAlpha = 770;
    static constexpr int kOneMinusSourceAlpha = 771;

    int source = kSourceAlpha;
    int destination = kOneMinusSourceAlpha;

    bool operator==(const Blend&) const = default;
};

inline constexpr Blend kAdditiveBlend{Blend::kSourceAlpha, Blend::kOne};

}  // namespace kingdom
