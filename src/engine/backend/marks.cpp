#include "engine/backend/marks.h"

#include <unicode/uchar.h>

#include "base/utf8.h"

namespace kingdom::segments {
namespace {

/// Of the general categories of marks: spacing, non-spacing and enclosing.
bool isMark(char32_t code) {
    return (U_GET_GC_MASK(static_cast<UChar32>(code)) & U_GC_M_MASK) != 0;
}

}  // namespace

std::string withFewMarks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t marks = 0;  // in a row, up to the character at hand
    for (std::size_t offset = 0; offset < text.size();) {
        const utf8::Character character = utf8::decode(text, offset);
        marks = character.valid && isMark(character.code) ? marks + 1 : 0;
        if (marks <= kMostMarks) kept.append(text.substr(offset, character.size));
        offset += character.size;
    }
    return kept;
}

}  // namespace kingdom::segments
