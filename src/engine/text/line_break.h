#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/segments.h"

namespace kingdom {

/// Stands for a picture inside a line of text.
inline constexpr char32_t kInlineObject = 0xFFFC;

/// A blank at which a line may end. It takes no room at the end of a wrapped line.
bool isBreakingSpace(char32_t code);

/// A line ends after it, whatever follows, by Unicode's line rules: a line feed, a carriage return, a vertical tab, a
/// form feed, a next line and the line and paragraph separators. A carriage return and the line feed after it end
/// one line. Asked of every character of a text, so it is inline.
inline bool endsLine(char32_t code) {
    constexpr char32_t kNextLine = 0x85;
    constexpr char32_t kLineSeparator = 0x2028;  // and the paragraph separator after it
    // The characters of most texts lie between the carriage return and the next line: one comparison.
    if (code > U'\r' && code < kNextLine) return false;
    return code >= U'\n' && (code <= U'\r' || code == kNextLine || (code | 1) == (kLineSeparator | 1));
}

/// Control characters, joiners, variation selectors and the skin tones of emoji: they are neither drawn nor measured.
bool isInvisible(char32_t code);

/// Where lines may end in `text`, one boundary for each character: the one before it. Lines end by Unicode's rules
/// (after blanks and hyphens, around pictures, between Chinese or Japanese characters and between the words of Thai),
/// never inside a cluster, never after opening punctuation and never before closing punctuation, not even after a
/// blank ("non !").
/// Korean is written with blanks and breaks at them only.
void findLineBreaks(std::u32string_view text, std::vector<segments::Boundary>& breaks);

/// A path that may end a line after each slash, for a message that shows it: a long one then wraps between folders
/// rather than inside a name.
std::string breakableAfterSlashes(std::string_view path);

}  // namespace kingdom
