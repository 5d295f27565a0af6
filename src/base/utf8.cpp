/*
 * Bytes are judged in one place, the `decode` of a single character: it reports a code, the bytes
 * that it took and whether they were valid. The walks over a text step on by that size, which is 1
 * for a bad byte, so they reach the end on any input. `append` is the way back from a code to
 * bytes, and `encode` repeats it for a whole text. The tests of single codes look at numbers
 * alone, and `without` takes such a test to filter a text.
 */
#include "base/utf8.h"

namespace kingdom::utf8 {
namespace {

constexpr Character kBadByte{kReplacement, 1, false};

/// The lowest code that needs a sequence of 2, 3 and 4 bytes; anything lower is an overlong form.
constexpr char32_t kLowestCode[] = {0, 0, 0x80, 0x800, 0x10000};

bool isScalar(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

}  // namespace

Character decode(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) return {lead, 1};
    if (lead < 0xC0 || lead >= 0xF8) return kBadByte;

    const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (size > text.size() - offset) return kBadByte;
    // The lead byte keeps its low bits: for three bytes 0x7F >> 3 is 0x0F, so E2 82 AC gives 2,
    // then 0x82, then 0x20AC.
    char32_t code = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        // Just the lead byte is given up here, so the next one is read afresh: E2 41 becomes a
        // replacement character and then "A".
        if ((byte & 0xC0) != 0x80) return kBadByte;
        code = code << 6 | (byte & 0x3F);
    }
    // C0 80 would come out as 0, which is below 0x80, and ED A0 80 as the surrogate 0xD800; both
    // are refused.
    return code >= kLowestCode[size] && isScalar(code) ? Character{code, size} : kBadByte;
}

std::u32string decode(std::string_view text) {
    std::u32string codes;
    for (std::size_t offset = 0; offset < text.size();) {
        const Character character = decode(text, offset);
        codes += character.code;
        offset += character.size;
    }
    return codes;
}

void append(std::string& text, char32_t code) {
    if (!isScalar(code)) code = kReplacement;
    if (code < kLowestCode[2]) return text.push_back(static_cast<char>(code));

    const int size = code >= kLowestCode[4] ? 4 : code >= kLowestCode[3] ? 3 : 2;
    // The cast keeps the low byte: for 0x20AC the size is 3, 0xFF00 >> 3 ends in E0, and 0x20AC >>
    // 12 adds 2, which makes E2.
    text += static_cast<char>(0xFF00 >> size | code >> 6 * (size - 1));
    for (int rest = size - 2; rest >= 0; --rest) text += static_cast<char>(0x80 | (code >> 6 * rest & 0x3F));
}

std::string encode(std::u32string_view codes) {
    std::string text;
    for (const char32_t code : codes) append(text, code);
    return text;
}

bool isValid(std::string_view text) {
    for (std::size_t offset = 0; offset < text.size();) {
        const Character character = decode(text, offset);
        if (!character.valid) return false;
        offset += character.size;
    }
    return true;
}

std::string repaired(std::string_view text) {
    return encode(decode(text));
}

bool isSteering(char32_t code) {
    constexpr char32_t kLineSeparator = 0x2028;
    constexpr char32_t kLastEmbedding = 0x202E;  // after the paragraph separator come embeddings and overrides
    constexpr char32_t kFirstIsolate = 0x2066;
    constexpr char32_t kLastIsolate = 0x2069;
    return (code >= kLineSeparator && code <= kLastEmbedding) || (code >= kFirstIsolate && code <= kLastIsolate);
}

bool isNoncharacter(char32_t code) {
    constexpr char32_t kFirstInArabic = 0xFDD0;
    constexpr char32_t kLastInArabic = 0xFDEF;
    constexpr char32_t kPlaneEnd = 0xFFFE;  // the last two of every plane, U+FFFE and U+FFFF to U+10FFFE and U+10FFFF
    // The mask drops the plane and the lowest bit: 0x1FFFF & 0xFFFE is 0xFFFE.
    return (code >= kFirstInArabic && code <= kLastInArabic) || (code & kPlaneEnd) == kPlaneEnd;
}

bool isControl(char32_t code) {
    constexpr char32_t kDelete = 0x7F;
    constexpr char32_t kNextLine = 0x85;
    return code < U' ' || code == kDelete || code == kNextLine || isSteering(code) || isNoncharacter(code);
}

std::string without(std::string_view text, bool (*unwanted)(char32_t)) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const Character character = decode(text, offset);
        // Validity comes first, since a bad byte decodes to U+FFFD and `unwanted` might hold for
        // that code.
        if (!character.valid || !unwanted(character.code)) kept.append(text.substr(offset, character.size));
        offset += character.size;
    }
    return kept;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += decode(text, offset).size) ++count;
    return count;
}

std::string_view prefix(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    for (; count > 0 && offset < text.size(); --count) offset += decode(text, offset).size;
    return text.substr(0, offset);
}

}  // namespace kingdom::utf8
