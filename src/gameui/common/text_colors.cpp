/*
 * Reads colours from catalogue records or hexadecimal strings, and colours single glyphs of a
 * label whose placeholders have already been filled. The label no longer shows where an argument
 * begins, so the colouring fills the raw text a second time and notes the glyph range of each
 * argument. These ranges are laid over a list with one optional colour per glyph, which is then
 * applied to the label. Both public colouring functions share this path and differ in how
 * placeholders are numbered and in what an uncoloured argument gets. The raw text and arguments
 * must therefore be those that the label was filled with.
 */
#include "gameui/common/text_colors.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/string_tools.h"
#include "base/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gameui/common/record_literal.h"
#include "gameui/common/text_fitting.h"

namespace kingdom::UICommon {
namespace {

/// The older form knows no placeholder above this.
constexpr std::size_t kLastOlderPlaceholder = 10;

// `AsWritten` takes the number inside "<2>" as the argument's own. `InTurn` counts placeholders
// from the left, so in "<2> of <1>" the first one takes argument 1.
enum class Numbering { AsWritten, InTurn };

/// The glyphs of one filled placeholder, `end` excluded.
struct ArgumentSpan {
    std::size_t number = 0;
    std::size_t first = 0;
    std::size_t end = 0;
};

/// The placeholder "<12>", "%d" or "%s" that `text` begins with, or else nothing.
std::string_view leadingPlaceholder(std::string_view text) {
    if (text.starts_with("%d") || text.starts_with("%s")) return text.substr(0, 2);
    if (!text.starts_with('<')) return {};
    // For "<12>" the search stops at index 3, the closing bracket, and four characters are
    // returned. "<>" stops at 1, and an unclosed "<12" finds no end; both count as ordinary text.
    const std::size_t end = text.find_first_not_of("0123456789", 1);
    return end > 1 && end < text.size() && text[end] == '>' ? text.substr(0, end + 1) : std::string_view{};
}

/// An argument's "%%" counts as one character, unless the label shows both after the text `before`.
std::string shownArgument(const Text& label, std::string_view before, const std::string& argument) {
    // The start is capped at the label's length, since `substr` throws beyond it when the label
    // shows less than the refilled text.
    const std::string_view shown =
        std::string_view(label.string()).substr(std::min(before.size(), label.string().size()));
    return shown.starts_with(argument) ? argument : replaceAll(argument, "%%", "%");
}

/// Fills `text` as the look-up does, noting where each argument lands.
std::vector<ArgumentSpan> findSpans(const Text& label, std::string_view text, std::span<const TextValue> arguments,
                                    Numbering numbering) {
    // With "Lv <1>/<2>" and the arguments 7 and 10, `filled` grows to "Lv 7/10" and the spans are
    // 3 to 4 and 5 to 7.
    std::vector<ArgumentSpan> spans;
    std::string filled;
    std::size_t turn = 0;
    while (!text.empty()) {
        const std::string_view place = leadingPlaceholder(text);
        if (place.empty()) {
            filled += text.front();
            text.remove_prefix(text.starts_with("%%") ? 2 : 1);
            continue;
        }
        text.remove_prefix(place.size());
        std::size_t number = 0;
        // For "%d" and "%s" parsing starts at the letter and fails, which leaves `number` at 0. A
        // number too large for the type also leaves 0, and that placeholder is then kept as plain
        // text.
        std::from_chars(place.data() + 1, place.data() + place.size(), number);
        const bool isOlderPlace = numbering == Numbering::InTurn && number >= 1 && number <= kLastOlderPlaceholder;
        if (place.front() == '%' || isOlderPlace) {
            number = ++turn;
        } else if (numbering == Numbering::InTurn || number == 0) {
            filled += place;
            continue;
        }
        // Counted in characters, not bytes, because the result indexes glyphs. Placeholders start
        // with an ASCII byte, so `filled` ends on a whole character here if the text is valid
        // UTF-8.
        const std::size_t first = utf8::length(filled);
        filled += number <= arguments.size() ? shownArgument(label, filled, arguments[number - 1].text(place == "%d"))
                                             : std::string(place);
        // The cap keeps `end` within the list of glyph colours. If `first` lies beyond it, the
        // span is simply empty.
        spans.push_back({number, first, std::min(utf8::length(filled), label.glyphCount())});
    }
    return spans;
}

/// Gives the glyphs of each argument that has a colour.
std::vector<std::vector<std::size_t>> colorArguments(Text& label, std::string_view text,
                                                     std::optional<Color> defaultColor, const ArgumentColors& colors,
                                                     std::span<const TextValue> arguments, Numbering numbering) {
    if (!label.sizesItself()) shrinkFontSize(&label);
    std::vector<std::optional<Color>> glyphColors(label.glyphCount(), defaultColor);
    std::vector<std::vector<std::size_t>> colored;
    for (const ArgumentSpan& span : findSpans(label, text, arguments, numbering)) {
        const std::optional<Color> color = span.number <= colors.size() ? colors[span.number - 1] : std::nullopt;
        // Skipping leaves the default colour in place. In the older numbering the loop below
        // overwrites it with no colour instead, so those glyphs are not recoloured at all.
        if (!color && numbering == Numbering::AsWritten) continue;
        if (color) colored.emplace_back();
        for (std::size_t glyph = span.first; glyph < span.end; ++glyph) {
            glyphColors[glyph] = color;
            if (color) colored.back().push_back(glyph);
        }
    }
    for (std::size_t glyph = 0; glyph < glyphColors.size(); ++glyph) {
        if (const std::optional<Color> color = glyphColors[glyph]) label.setGlyphColor(glyph, *color);
    }
    return colored;
}

}  // namespace

Color toColor(std::string_view key, Color fallback) {
    const ParsedValue parsed = strToTable(findText(key).value_or(""));
    const ValueView record = parsed.view();
    // The fallback applies only if all three channels lack a number: "{r = 255}" gives pure red.
    if (!record["r"].number() && !record["g"].number() && !record["b"].number()) return fallback;
    return {record["r"].numberOr(0), record["g"].numberOr(0), record["b"].numberOr(0)};
}

Color ConvertRGB(std::string_view hex) {
    const std::string digits = replaceAll(hex, "#", "");
    std::vector<unsigned> values;
    // Testing `at + 1` drops a last odd digit and copes with an empty string without wrapping
    // below zero.
    for (std::size_t at = 0; at + 1 < digits.size(); at += 2) {
        const char* pair = digits.data() + at;
        unsigned value = 0;
        // Both characters must be consumed, so "1G" is skipped although its first digit parses.
        // Later pairs move up: "GG8040" gives 128, 64, 0.
        if (std::from_chars(pair, pair + 2, value, 16).ptr == pair + 2) values.push_back(value);
    }
    // Fills missing channels with 0 and cuts off a fourth pair.
    values.resize(3);
    return {values[0], values[1], values[2]};
}

void changeTextContent(Text* text, std::string_view key) {
    if (!text || !hasText(key)) return;
    const std::string found = lang(key);
    if (found != key) text->setString(found);
}

void txtBtn(Button* button, std::string_view title) {
    if (button) button->setTitleText(title);
}

void newTestChangeColorWith(Text* label, std::string_view text, std::optional<Color> defaultColor,
                            const ArgumentColors& colors, std::span<const TextValue> arguments) {
    if (label) colorArguments(*label, text, defaultColor, colors, arguments, Numbering::AsWritten);
}

void testChangeColorWith(Text* label, std::string_view text, std::optional<Color> defaultColor,
                         const ArgumentColors& colors, std::span<const TextValue> arguments) {
    if (!label) return;
    const auto glyphs = colorArguments(*label, text, defaultColor, colors, arguments, Numbering::InTurn);
    if (const auto* listener = label->attachment<LetterListener>()) callHandler(listener->getLetterFunc, glyphs);
}

}  // namespace kingdom::UICommon
