#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "catalog/lang.h"
#include "engine/geometry.h"

namespace kingdom {
class Button;
class Text;
}  // namespace kingdom

/// Colours from texts, and the colouring of the arguments in a finished catalogue text.
namespace kingdom::UICommon {

/// The colour that the catalogue holds under `key` as "{r = 255, g = 255, b = 0}"; a channel left out is 0.
Color toColor(std::string_view key, Color fallback = {0, 255, 0});
/// The first three pairs of hexadecimal digits, with or without "#". A pair that is unreadable is skipped, and a
/// missing one counts as 0.
Color ConvertRGB(std::string_view hex);

/// Shows the catalogue's text of `key`, if it has one.
void changeTextContent(Text* text, std::string_view key);
void txtBtn(Button* button, std::string_view title);

/// The first is that of argument 1.
using ArgumentColors = std::vector<std::optional<Color>>;

/// A caller may put it on a text to hear which glyphs `testChangeColor` has coloured for each argument.
struct LetterListener {
    std::function<void(const std::vector<std::vector<std::size_t>>& glyphs)> getLetterFunc;
};

/// `newTestChangeColor` and `testChangeColor` for arguments that are already in a list.
void newTestChangeColorWith(Text* label, std::string_view text, std::optional<Color> defaultColor,
                            const ArgumentColors& colors, std::span<const TextValue> arguments);
void testChangeColorWith(Text* label, std::string_view text, std::optional<Color> defaultColor,
                         const ArgumentColors& colors, std::span<const TextValue> arguments);

/// `label` shows `text` with its placeholders filled by `arguments`: this gives each of them its colour, and all other
/// glyphs `defaultColor`. A label with a box is first shrunk to fit it.
template <class... Arguments>
void newTestChangeColor(Text* label, std::string_view text, std::optional<Color> defaultColor,
                        const ArgumentColors& colors, const Arguments&... arguments) {
    const std::array<TextValue, sizeof...(Arguments)> list{TextValue(arguments)...};
    newTestChangeColorWith(label, text, defaultColor, colors, list);
}

/// The older form: the arguments fill the placeholders in the order in which those stand, whatever their numbers, and
/// an argument without a colour keeps the one it has.
template <class... Arguments>
void testChangeColor(Text* label, std::string_view text, std::optional<Color> defaultColor,
                     const ArgumentColors& colors, const Arguments&... arguments) {
    const std::array<TextValue, sizeof...(Arguments)> list{TextValue(arguments)...};
    testChangeColorWith(label, text, defaultColor, colors, list);
}

}  // namespace kingdom::UICommon
