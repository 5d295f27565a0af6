#pragma once

#include <string>
#include <string_view>

namespace kingdom {

/// Stands for a picture inside a line of text.
inline constexpr char32_t kInlineObject = 0xFFFC;

/// A blank at which a line may end. It takes no room at the end of a wrapped line.
bool isBreakingSpace(char32_t code);

/// Control characters, joiners, variation selectors and the skin tones of emoji: they are neither drawn nor measured.
bool isInvisible(char32_t code);

/// Whether a line may end between the two characters: after blanks and hyphens, around pictures and between
/// Chinese or Japanese characters, but not before closing punctuation or after an opening one.
/// Korean is written with blanks and breaks at them.
bool canBreakBetween(char32_t before, char32_t after);

/// A path that may end a line after each slash, for a message that shows it: a long one then wraps between folders
/// rather than inside a name.
std::string breakableAfterSlashes(std::string_view path);

}  // namespace kingdom
