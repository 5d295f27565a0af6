/*
 * Turns font sizes, colour strings and raw text into values that can be drawn, by clamping,
 * refusing or repairing what does not fit.
 */
#include "engine/text/text_style.h"

#include <algorithm>
#include <charconv>

#include "base/log.h"
#include "base/utf8.h"

namespace kingdom {

float usableFontSize(float size) {
    // A NaN fails the comparison and so becomes 1 as well.
    return size >= 1 ? std::min(size, TextStyle::kMaxFontSize) : 1;
}

std::optional<Color> parseHexColor(std::string_view text) {
    const bool hasAlpha = text.size() == std::string_view("#RRGGBBAA").size();
    if (!text.starts_with('#') || (!hasAlpha && text.size() != std::string_view("#RRGGBB").size())) return std::nullopt;

    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data() + 1, end, value, 16).ptr != end) return std::nullopt;
    // With alpha, the eight digits fill all 32 bits: "#FF000080" splits into FF0000 and an alpha
    // of 128.
    return hasAlpha ? Color::hex(value >> 8).withAlpha(value & 255) : Color::hex(value);
}

std::string displayable(std::string_view text) {
    if (utf8::isValid(text)) return std::string(text);
    constexpr std::size_t kLoggedCharacters = 40;
    std::string repaired = utf8::repaired(text);
    logWarning("text \"{}\" is not valid UTF-8", utf8::prefix(repaired, kLoggedCharacters));
    return repaired;
}

}  // namespace kingdom
