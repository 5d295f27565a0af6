#include "engine/text/line_break.h"

#include <string_view>

#include "base/utf8.h"

namespace kingdom {

namespace {

constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kIdeographicSpace = 0x3000;
// They would colour the emoji before them; drawn one by one, they would be swatches beside it.
constexpr char32_t kFirstSkinTone = 0x1F3FB;
constexpr char32_t kLastSkinTone = 0x1F3FF;
constexpr std::u32string_view kNeverStartsLine = U"!%),.:;?]}’”…‰、。々〉》」』】〕〗ー・！％），．：；？］｝～";
constexpr std::u32string_view kNeverEndsLine = U"([{‘“〈《「『【〔〖（［｛￥";

bool within(char32_t code, char32_t first, char32_t last) {
    return code >= first && code <= last;
}

/// Characters that are a word of their own.
bool standsAlone(char32_t code) {
    return within(code, 0x2E80, 0x312F)       // radicals, punctuation, kana, bopomofo
           || within(code, 0x3190, 0x9FFF)    // ideographs
           || within(code, 0xF900, 0xFAFF)    // compatibility ideographs
           || within(code, 0xFE30, 0xFE4F)    // vertical forms
           || within(code, 0xFF00, 0xFFEF)    // full-width forms
           || within(code, 0x1F000, 0x3FFFF)  // emoji and the rarer ideographs
           || code == kInlineObject;
}

bool isDigit(char32_t code) {
    return within(code, U'0', U'9');
}

}  // namespace

bool isBreakingSpace(char32_t code) {
    return code == U' ' || code == U'\t' || code == kZeroWidthSpace || code == kIdeographicSpace;
}

bool isInvisible(char32_t code) {
    if (code < 0x7F) return code < U' ' && code != U'\t';
    return code <= 0x9F || code == 0xAD || within(code, 0x200B, 0x200F) || within(code, 0x2028, 0x202E) ||
           within(code, 0x2060, 0x206F) || within(code, 0xFE00, 0xFE0F) || code == 0xFEFF ||
           within(code, kFirstSkinTone, kLastSkinTone);
}

bool canBreakBetween(char32_t before, char32_t after) {
    if (isBreakingSpace(after)) return false;
    const bool afterDash = (before == U'-' || before == U'–' || before == U'—') && !isDigit(after);
    if (!isBreakingSpace(before) && !afterDash && !standsAlone(before) && !standsAlone(after)) return false;
    return kNeverStartsLine.find(after) == std::u32string_view::npos &&
           kNeverEndsLine.find(before) == std::u32string_view::npos;
}

std::string breakableAfterSlashes(std::string_view path) {
    static const std::string kBreak = utf8::encode(std::u32string(1, kZeroWidthSpace));
    std::string breakable;
    for (const char byte : path) {
        breakable += byte;
        if (byte == '/') breakable += kBreak;
    }
    return breakable;
}

}  // namespace kingdom
