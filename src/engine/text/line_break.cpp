#include "engine/text/line_break.h"

#include <string_view>

#include "base/utf8.h"

namespace kingdom {

namespace {

using segments::Boundary;

constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kIdeographicSpace = 0x3000;
// They would colour the emoji before them; drawn one by one, they would be swatches beside it.
constexpr char32_t kFirstSkinTone = 0x1F3FB;
constexpr char32_t kLastSkinTone = 0x1F3FF;
// Stricter than Unicode's rules, which let a line start with a blank's "%" or "!" and a Chinese line with some of
// these marks.
constexpr std::u32string_view kNeverStartsLine = U"!%),.:;?]}’”…‰、。々〉》」』】〕〗ー・！％），．：；？］｝～";
constexpr std::u32string_view kNeverEndsLine = U"([{‘“〈《「『【〔〖（［｛￥";

bool within(char32_t code, char32_t first, char32_t last) {
    return code >= first && code <= last;
}

/// Letters of Korean, whose words Unicode's rules would break between any two syllables.
bool isHangul(char32_t code) {
    return within(code, 0x1100, 0x11FF)      // jamo
           || within(code, 0x3130, 0x318F)   // compatibility jamo
           || within(code, 0xA960, 0xA97F)   // extended jamo A
           || within(code, 0xAC00, 0xD7FF);  // syllables and extended jamo B
}

/// Whether `code` may be one of the marks above, which lie in ASCII's punctuation, in the general punctuation, in
/// Chinese and Japanese punctuation and kana, and in the full-width forms; letters, digits and ideographs, which most
/// texts are made of, are answered without a search.
bool mayBeMark(char32_t code) {
    if (code < 0x80) return !(within(code, U'0', U'9') || within(code, U'A', U'Z') || within(code, U'a', U'z'));
    return within(code, 0x2018, 0x2030) || within(code, 0x3001, 0x30FF) || within(code, 0xFF01, 0xFFE5);
}

bool never(std::u32string_view marks, char32_t code) {
    return marks.find(code) != std::u32string_view::npos;
}

bool keepsTogether(std::u32string_view text, std::size_t index) {
    const char32_t before = text[index - 1];
    const char32_t after = text[index];
    // Not even a closing mark takes away the end of a line.
    return (mayBeMark(after) && never(kNeverStartsLine, after) && !endsLine(before)) ||
           (mayBeMark(before) && never(kNeverEndsLine, before)) || (isHangul(before) && isHangul(after));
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

void findLineBreaks(std::u32string_view text, std::vector<Boundary>& breaks) {
    segments::findBoundaries(text, breaks);
    for (std::size_t index = 1; index < text.size(); ++index) {
        if (breaks[index] == Boundary::Line && keepsTogether(text, index)) breaks[index] = Boundary::Cluster;
    }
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
