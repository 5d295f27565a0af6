#include "engine/backend/marks.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "base/utf8.h"
#include "engine/backend/segments.h"

namespace kingdom::segments {
namespace {

/// Of the general categories of marks: spacing, non-spacing and enclosing.
bool isMark(char32_t code) {
    return (U_GET_GC_MASK(static_cast<UChar32>(code)) & U_GC_M_MASK) != 0;
}

/// The characters of a text that are no marks.
std::size_t lettersIn(std::string_view text) {
    const std::u32string codes = utf8::decode(text);
    return static_cast<std::size_t>(std::ranges::count_if(codes, [](char32_t code) { return !isMark(code); }));
}

/// `kept`, a start of `text`, and after it the letter of the cluster that did not fit whole, where that cluster is a
/// letter and its marks, with as many of them as fill up `characters` code points.
std::string withLetterAtTheCut(std::string kept, std::string_view text, std::size_t characters) {
    const std::size_t room = characters - utf8::length(kept);
    if (room == 0 || kept.size() >= text.size()) return kept;
    const std::u32string rest = utf8::decode(text.substr(kept.size()));
    const auto cluster = std::u32string_view(rest).substr(0, nextCluster(rest, 0));
    if (isMark(cluster.front()) || !std::ranges::all_of(cluster.substr(1), isMark)) return kept;
    return kept + utf8::encode(cluster.substr(0, room));
}

}  // namespace

std::string withFewMarks(std::string_view text, std::size_t most) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t marks = 0;  // in a row, up to the character at hand
    for (std::size_t offset = 0; offset < text.size();) {
        const utf8::Character character = utf8::decode(text, offset);
        marks = character.valid && isMark(character.code) ? marks + 1 : 0;
        if (marks <= most) kept.append(text.substr(offset, character.size));
        offset += character.size;
    }
    return kept;
}

std::string wholeLetters(std::string_view text, std::size_t characters) {
    const auto cut = [&](std::size_t marks) {
        std::string fewer = withFewMarks(text, marks);
        fewer.resize(wholeClusters(fewer, characters).size());
        return fewer;
    };
    // The more marks a letter keeps, the fewer letters fit: the most marks that still let all of them in.
    const std::size_t letters = lettersIn(cut(kSpelledMarks));
    std::size_t fitting = kSpelledMarks;  // marks that let them all in; more than `above` do not
    for (std::size_t above = kMostMarks; fitting < above;) {
        const std::size_t middle = (fitting + above + 1) / 2;
        if (lettersIn(cut(middle)) == letters) {
            fitting = middle;
        } else {
            above = middle - 1;
        }
    }
    return withLetterAtTheCut(cut(fitting), withFewMarks(text, fitting), characters);
}

}  // namespace kingdom::segments
