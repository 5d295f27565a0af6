#include "engine/backend/bidi.h"

#include <algorithm>

#include <fribidi.h>

namespace kingdom {

namespace {

/// Letters written right to left, and the marks and controls that make a stretch so; a paragraph with none of
/// them is left to right throughout.
bool mayTurn(char32_t code) {
    const auto within = [code](char32_t first, char32_t last) { return code >= first && code <= last; };
    return within(0x0590, 0x08FF)     // Hebrew, Arabic, Syriac, Thaana, N'Ko and their neighbours
           || within(0xFB1D, 0xFDFF)  // Hebrew and Arabic presentation forms
           || within(0xFE70, 0xFEFF)  // more Arabic forms
           || within(0x10800, 0x10FFF) || within(0x1E800, 0x1EFFF)  // older scripts
           || code == 0x200F || within(0x202A, 0x202E) || within(0x2066, 0x2069);
}

}  // namespace

bool mayRunRightToLeft(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), mayTurn);
}

std::uint8_t resolveLevels(std::u32string_view paragraph, std::vector<std::uint8_t>& levels) {
    levels.assign(paragraph.size(), 0);
    if (!mayRunRightToLeft(paragraph)) return 0;

    const auto length = static_cast<FriBidiStrIndex>(paragraph.size());
    const auto* text = reinterpret_cast<const FriBidiChar*>(paragraph.data());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> resolved(paragraph.size());
    fribidi_get_bidi_types(text, length, types.data());
    fribidi_get_bracket_types(text, length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, resolved.data()) == 0) {
        return 0;  // out of memory: left to right, as it was written
    }
    std::transform(resolved.begin(), resolved.end(), levels.begin(),
                   [](FriBidiLevel level) { return static_cast<std::uint8_t>(std::max<FriBidiLevel>(level, 0)); });
    return FRIBIDI_IS_RTL(direction) ? 1 : 0;
}

}  // namespace kingdom
