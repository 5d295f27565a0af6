#include "engine/backend/segments.h"

#include <unicode/ubrk.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/utf8.h"

namespace kingdom::segments {

namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCode = 0x10FFFF;

using Iterator = std::unique_ptr<UBreakIterator, decltype(&ubrk_close)>;

Iterator open(UBreakIteratorType type) {
    UErrorCode status = U_ZERO_ERROR;
    Iterator iterator(ubrk_open(type, "", nullptr, 0, &status), ubrk_close);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("no rules for breaking text: ") + u_errorName(status));
    return iterator;
}

/// Opening an iterator loads its rules and, for lines, the dictionaries of the scripts written without blanks (Thai,
/// Lao, Khmer, Burmese), so each thread keeps one of each kind.
UBreakIterator& iterator(UBreakIteratorType type) {
    thread_local const Iterator clusters = open(UBRK_CHARACTER);
    thread_local const Iterator lines = open(UBRK_LINE);
    return type == UBRK_CHARACTER ? *clusters : *lines;
}

bool isSupplementary(char32_t code) {
    return code >= kFirstSupplementary && code <= kLastCode;
}

/// The iterators read UTF-16. Anything that is no character is a replacement, one unit long.
void appendUtf16(std::u16string& units, char32_t code) {
    if (isSupplementary(code)) {
        const char32_t offset = code - kFirstSupplementary;
        units += static_cast<char16_t>(0xD800 + (offset >> 10));
        units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        return;
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    units += static_cast<char16_t>(surrogate || code > kLastCode ? utf8::kReplacement : code);
}

/// Calls `mark` with the index of each boundary of that kind inside `text`, in order; neither 0 nor the end.
template <class Mark>
void forEachBoundary(UBreakIteratorType type, std::u32string_view text, Mark mark) {
    thread_local std::u16string units;
    units.clear();
    for (const char32_t code : text) appendUtf16(units, code);

    UBreakIterator& breaks = iterator(type);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(&breaks, units.data(), static_cast<std::int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return;
    std::size_t index = 0;
    std::size_t unit = 0;
    ubrk_first(&breaks);
    for (std::int32_t next = ubrk_next(&breaks); next != UBRK_DONE; next = ubrk_next(&breaks)) {
        const auto boundary = static_cast<std::size_t>(next);
        if (boundary >= units.size()) return;
        for (; unit < boundary; ++index) unit += isSupplementary(text[index]) ? 2 : 1;
        mark(index);
    }
}

bool within(char32_t code, char32_t first, char32_t last) {
    return code >= first && code <= last;
}

/// A character that is a cluster of its own whatever stands beside it: no mark, joiner, selector or half of a pair
/// (a carriage return, a regional indicator, a Korean jamo). Most texts hold nothing else, and are spared the
/// cluster rules, which take longer than those of lines.
bool standsAlone(char32_t code) {
    return (code < 0x300 && code != U'\r')   // Latin; the combining marks begin at U+0300
           || within(code, 0x400, 0x482)     // Cyrillic letters, before its combining marks
           || within(code, 0x3001, 0x3011)   // Chinese punctuation, before the tone marks
           || within(code, 0x4E00, 0x9FFF)   // ideographs
           || within(code, 0xFF01, 0xFF5E);  // full-width forms of ASCII
}

}  // namespace

void findBoundaries(std::u32string_view text, std::vector<Boundary>& boundaries) {
    boundaries.assign(text.size(), Boundary::Inside);
    if (text.empty()) return;
    if (std::ranges::all_of(text, standsAlone)) {
        std::ranges::fill(boundaries, Boundary::Cluster);
    } else {
        forEachBoundary(UBRK_CHARACTER, text, [&](std::size_t index) { boundaries[index] = Boundary::Cluster; });
    }
    // A line never ends inside a cluster, whatever the line rules make of its parts.
    forEachBoundary(UBRK_LINE, text, [&](std::size_t index) {
        if (boundaries[index] == Boundary::Cluster) boundaries[index] = Boundary::Line;
    });
    boundaries.front() = Boundary::Line;
}

std::size_t previousCluster(std::u32string_view text, std::size_t index) {
    std::size_t start = 0;
    forEachBoundary(UBRK_CHARACTER, text, [&](std::size_t boundary) {
        if (boundary < index) start = boundary;
    });
    return start;
}

std::size_t nextCluster(std::u32string_view text, std::size_t index) {
    std::size_t end = text.size();
    forEachBoundary(UBRK_CHARACTER, text, [&](std::size_t boundary) {
        if (boundary > index) end = std::min(end, boundary);
    });
    return end;
}

std::string_view wholeClusters(std::string_view text, std::size_t characters) {
    const std::u32string codes = utf8::decode(text);
    if (codes.size() <= characters) return text;
    return utf8::prefix(text, previousCluster(codes, characters + 1));
}

}  // namespace kingdom::segments
