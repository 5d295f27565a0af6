#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/string_tools.h"
#include "engine/ui/text.h"
#include "gameui/common/toolkit_font.h"

/// Breaking texts into lines, and counting their characters.
namespace kingdom::UICommon {

using Tokens = std::vector<std::string>;

// Wrapping by estimated widths, for Latin script

/// Words and runs of blanks in turn. Trailing blanks are dropped; a single one leaves an empty word, as a leading does.
Tokens subStr(std::string_view text);
/// Steps over the blanks from byte `position` (from 1) and gives the position after them. They become a token unless
/// they end the text.
std::size_t subKong(std::string_view text, std::size_t position, Tokens& tokens);

/// What spares measuring each letter: a small one counts as wide as "a" and a capital as "A".
struct FontWidths {
    float xWidth = 0;
    float dWidth = 0;
    float tWidth = 0;              ///< of a blank
    std::unique_ptr<Text> Text_1;  ///< measures every other character
};

FontWidths getTTfWidth(float fontSize, std::string_view font = kToolkitFont);

enum class CharType { Small = 1, Capital, Other };

/// Of the first byte.
CharType getCharType(std::string_view text);
float getCurStrWidth(std::string_view text, const FontWidths& widths);

struct WrappedLines {
    std::vector<std::string> strTable;
    std::string str;  ///< the lines with nothing between them
    float fontSize = 0;
    std::string fontName{kToolkitFont};
    float textWidth = 0;
};

/// Fills lines greedily. A word that is wider than the box is logged and gives nothing.
std::optional<WrappedLines> getAutoStr(const Tokens& tokens, float fontSize, float boxWidth,
                                       std::string_view font = kToolkitFont);

// Wrapping for a rich label

/// The pieces between blanks, with a token of one blank between each two. Joined, they are the text again.
Tokens getRichLabelFormatContentToArr(std::string_view text);
/// The widths of tokens that have been measured in one font, size and spacing, by the token.
struct TokenWidths {
    /// Tokens come from outside text: beyond this many, the others are measured each time.
    static constexpr std::size_t kMostKept = 4096;
    StringMap<float> known;
};
/// Joins tokens of markup, with a line feed before each that would make its line reach `widthLimit`.
/// A token of outside text must have been through `escapeMarkup`. The font "def" is the rich label's own. With
/// `measured`, a token measured before in the same font is not laid out again.
std::string getRichLabelFormatContentByArr(const Tokens& tokens, float fontSize = 24, float charSpace = 0,
                                           float widthLimit = 1000, std::string_view font = kToolkitFont,
                                           TokenWidths* measured = nullptr);
/// The same for a plain text, which comes back as markup that shows it as it stands.
std::string getRichLabelFormatContent(std::string_view text, float fontSize = 24, float charSpace = 0,
                                      float widthLimit = 1000, std::string_view font = kToolkitFont);

// Counting characters

/// Puts in line feeds so that no line exceeds `lineWidth` units: 1 for an ASCII character and 3 for any other.
std::string setLinefeed(std::string_view text, int lineWidth);
/// The characters, each as long as its first byte says, and the text's length in bytes.
std::pair<std::vector<std::string>, std::size_t> stringToChar_(std::string_view text);
/// The display width: 1 for a character of one byte, 2 for any other.
int strlen(std::string_view text);
/// A random code of `length` characters, of which `digitCount` are digits and the rest small letters.
std::string getCharNum(int digitCount, int length);

}  // namespace kingdom::UICommon
