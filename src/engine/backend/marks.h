#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Combining marks in text from outside. Unicode's stream-safe form holds a text to at most 30 of them after each
/// base character, which no script needs more of; a letter under thousands of accents would otherwise be one cluster
/// too long to show, or to cut, at all.
namespace kingdom::segments {

inline constexpr std::size_t kMostMarks = 30;
/// The most marks that a script's spelling puts on one letter: two in Vietnamese and Thai, three in Devanagari, four
/// in pointed Hebrew with its cantillation. A shortened text keeps as many on every letter, or it would be misspelt.
inline constexpr std::size_t kSpelledMarks = 4;

/// `text` with at most `most` combining marks in a row: those after them are dropped. The other bytes stay as they
/// are, bad ones included.
std::string withFewMarks(std::string_view text, std::size_t most = kMostMarks);

/// The longest start of `text` that holds at most `characters` code points and no part of a cluster, in which marks
/// beyond those of spelling give way to letters: each letter keeps as many marks as leave room for every letter that
/// would fit without them, and never fewer than `kSpelledMarks`; the letter at the cut keeps as many of its marks as
/// fit. So a letter under more marks than fit is never cut away whole, nor are the letters after it.
std::string wholeLetters(std::string_view text, std::size_t characters);

}  // namespace kingdom::segments
