#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// UTF-8 texts. Invalid input is never read past: each bad byte counts as one replacement character.
namespace kingdom::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Character {
    char32_t code = 0;
    std::size_t size = 0;  ///< in bytes, 1 to 4
    bool valid = true;
};

/// The character that starts at byte `offset`, which must lie inside `text`.
Character decode(std::string_view text, std::size_t offset);
std::u32string decode(std::string_view text);

void append(std::string& text, char32_t code);
std::string encode(std::u32string_view codes);

bool isValid(std::string_view text);
/// `text` with a replacement character for each bad byte.
std::string repaired(std::string_view text);

/// Characters that steer the text round them without being seen: the embeddings, overrides and isolates of
/// bidirectional text, and the line and paragraph separators. Text from players loses them, so that nobody can turn
/// a name or a message round or break it into lines.
bool isSteering(char32_t code);
/// The 66 code points that Unicode keeps from ever being characters (U+FDD0 to U+FDEF, and the last two of each
/// plane, U+FFFE to U+10FFFF): no font has them, so they would show as boxes.
bool isNoncharacter(char32_t code);
/// The control characters of ASCII (those below a blank, and delete), the next line, which ends a line as a line feed
/// does, the steering ones, and the noncharacters.
bool isControl(char32_t code);
/// `text` without the characters for which `unwanted` holds. The other bytes stay as they are, bad ones included.
std::string without(std::string_view text, bool (*unwanted)(char32_t));

/// In characters.
std::size_t length(std::string_view text);
/// The first `count` characters.
std::string_view prefix(std::string_view text, std::size_t count);

}  // namespace kingdom::utf8
