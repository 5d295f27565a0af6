#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace kingdom {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

/// How characters look.
struct TextStyle {
    static constexpr float kMaxFontSize = 512;

    std::string font;  ///< see `FontCache::font`
    float fontSize = 24;
    Color color = kWhite;
    float outlineSize = 0;  ///< none at 0 or below
    Color outlineColor = kBlack;
    Vec2 shadowOffset;  ///< none at (0, 0)
    Color shadowColor = kBlack;
    float shadowBlur = 0;  ///< how far the shadow's edge fades out; hard at 0 or below

    bool operator==(const TextStyle&) const = default;
};

/// Held between 1 and `TextStyle::kMaxFontSize`.
float usableFontSize(float size);

/// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> parseHexColor(std::string_view text);

/// `text` itself when it is valid UTF-8. Otherwise that is logged and each bad byte replaced.
std::string displayable(std::string_view text);

}  // namespace kingdom
