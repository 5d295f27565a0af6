#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/geometry.h"

namespace kingdom {

/// Ready-drawn glyphs on one picture, described by a ".fnt" file in the BMFont text format.
struct BitmapFont {
    struct Character {
        Rect region;  ///< of the picture, in pixels from its top left
        Vec2 offset;  ///< of its top left corner, to the right of the pen and down from the top of the line
        float advance = 0;
    };

    std::string picture;  ///< its path, which lies beside the font's
    float lineHeight = 0;
    std::unordered_map<char32_t, Character> characters;

    /// Nothing unless the text gives a picture, a line height and a character.
    static std::optional<BitmapFont> parse(std::string_view path, std::string_view text);
};

}  // namespace kingdom
