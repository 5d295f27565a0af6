/*
 * Breaks texts into lines in three ways. Latin text is cut into words and runs of blanks by
 * `subStr` and filled into lines by `getAutoStr` with estimated widths; markup is cut at single
 * blanks and measured token by token on a ruler label; `setLinefeed` counts units and needs no
 * font. The first two break only between tokens, the third between any two characters. The
 * wrapping keeps nothing between calls except the `TokenWidths` that a caller passes in.
 */
#include "gameui/common/text_wrap.h"

#include <algorithm>

#include "base/log.h"
#include "base/random.h"
#include "base/string_tools.h"
#include "base/utf8.h"
#include "engine/director.h"
#include "gameui/common/lists.h"
#include "gameui/kit/markup.h"
#include "gameui/kit/rich_label.h"

namespace kingdom::UICommon {
namespace {

constexpr int kWideUnits = 3;

// `Text_1` is reached through a pointer, so its string is overwritten even though `widths` is
// const.
float widthOf(std::string_view text, const FontWidths& widths) {
    widths.Text_1->setString(text);
    return widths.Text_1->width();
}

/// Measured ahead of an "a", since a blank at the end of a line takes no room.
float advanceOf(std::string_view character, const FontWidths& widths) {
    return widthOf(std::string(character) + "a", widths) - widths.xWidth;
}

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte < 0xC0;
}

}  // namespace

Tokens subStr(std::string_view text) {
    Tokens tokens;
    // Each round takes one word and hands the blanks after it to `subKong`, whose positions count
    // from 1, hence the plus and minus 1. "a  b" gives "a", "  " and "b", while " a" gives "", " "
    // and "a".
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        tokens.emplace_back(text.substr(start, blank - start));
        if (blank + 1 == text.size()) tokens.emplace_back();
        start = subKong(text, blank + 1, tokens) - 1;
    }
    return tokens;
}

std::size_t subKong(std::string_view text, std::size_t position, Tokens& tokens) {
    // The maximum keeps a position of 0 from wrapping round to a huge unsigned number.
    const std::size_t start = std::max<std::size_t>(position, 1) - 1;
    const std::size_t end = text.find_first_not_of(' ', start);
    // One past the end when counting from 1: `subStr` takes 1 off, gets the text's size and stops.
    if (end == std::string_view::npos) return text.size() + 1;
    if (end > start) tokens.emplace_back(text.substr(start, end - start));
    return end + 1;
}

FontWidths getTTfWidth(float fontSize, std::string_view font) {
    FontWidths widths;
    widths.Text_1 = std::make_unique<Text>("", TextStyle{.font = std::string(font), .fontSize = fontSize});
    // Must be set before the first call of `advanceOf`, which subtracts it from what it measures.
    widths.xWidth = widthOf("a", widths);
    widths.dWidth = widthOf("A", widths);
    widths.tWidth = advanceOf(" ", widths);
    return widths;
}

CharType getCharType(std::string_view text) {
    const char first = text.empty() ? '\0' : text.front();
    if (first >= 'a' && first <= 'z') return CharType::Small;
    return first >= 'A' && first <= 'Z' ? CharType::Capital : CharType::Other;
}

// An estimate, summed character by character. "Ab" counts as `dWidth` plus `xWidth` without
// touching the label, while each digit, blank or accented letter is measured in `Text_1` again.
float getCurStrWidth(std::string_view text, const FontWidths& widths) {
    float width = 0;
    for (const std::string& character : stringToChar_(text).first) {
        const CharType type = getCharType(character);
        width += type == CharType::Small     ? widths.xWidth
                 : type == CharType::Capital ? widths.dWidth
                                             : advanceOf(character, widths);
    }
    return width;
}

std::optional<WrappedLines> getAutoStr(const Tokens& tokens, float fontSize, float boxWidth, std::string_view font) {
    const FontWidths widths = getTTfWidth(fontSize, font);
    WrappedLines lines{.fontSize = fontSize, .fontName = std::string(font), .textWidth = boxWidth};
    std::optional<std::string> line;  // absent between a dropped run of blanks and the next token
    float lineWidth = 0;
    for (const std::string& token : tokens) {
        const float width = getCurStrWidth(token, widths);
        // A token that ends exactly at the edge still fits. In a box of 100, widths of 60, 5 and
        // 40 put the third on a new line, and the blank of 5 stays at the end of the first.
        if (!token.empty() && lineWidth + width > boxWidth) {
            lines.strTable.push_back(std::exchange(line, std::nullopt).value_or(""));
            lineWidth = 0;
            // `line` stays absent here, so a text that ends with these blanks gets no empty last
            // line.
            if (token.front() == ' ') continue;
            // Tested after the break, when the word has a whole line to itself. The lines gathered
            // so far are given up with it.
            if (width > boxWidth) {
                logWarning("Error: This textbox won't hold a single word");
                return std::nullopt;
            }
        }
        (line ? *line : line.emplace()) += token;
        lines.str += token;
        lineWidth += width;
    }
    if (line) lines.strTable.push_back(std::move(*line));
    return lines;
}

Tokens getRichLabelFormatContentToArr(std::string_view text) {
    Tokens tokens;
    for (const std::string_view piece : split(text, ' ')) {
        if (!tokens.empty()) tokens.emplace_back(" ");
        tokens.emplace_back(piece);
    }
    return tokens;
}

std::string getRichLabelFormatContentByArr(const Tokens& tokens, float fontSize, float charSpace, float widthLimit,
                                           std::string_view font, TokenWidths* measured) {
    // It must not wrap, or a token that is wider than the limit would measure as fitting.
    RichLabel ruler({.fontName = std::string(font == "def" ? "" : font), .fontSize = fontSize, .charSpace = charSpace});
    const auto widthOf = [&](const std::string& token) {
        if (measured) {
            if (const auto known = measured->known.find(token); known != measured->known.end()) return known->second;
        }
        ruler.setString(token);
        if (measured && measured->known.size() < TokenWidths::kMostKept) measured->known.emplace(token, ruler.width());
        return ruler.width();
    };
    std::string wrapped;
    float lineWidth = 0;
    for (const std::string& token : tokens) {
        const float width = widthOf(token);
        // Reaching the limit exactly already breaks, unlike in `getAutoStr`: at a limit of 100,
        // widths of 40, 10 and 50 put the third on a new line. Blanks are kept at a break, so a
        // line may begin with one.
        if (lineWidth + width >= widthLimit) {
            wrapped += '\n';
            lineWidth = 0;
        }
        lineWidth += width;
        wrapped += token;
    }
    return wrapped;
}

std::string getRichLabelFormatContent(std::string_view text, float fontSize, float charSpace, float widthLimit,
                                      std::string_view font) {
    // Escaping comes first, so that the ruler measures the same markup that the label will show.
    return getRichLabelFormatContentByArr(getRichLabelFormatContentToArr(escapeMarkup(text)), fontSize, charSpace,
                                          widthLimit, font);
}

std::string setLinefeed(std::string_view text, int lineWidth) {
    std::string broken;
    int used = 0;
    for (std::size_t at = 0, size = 0; at < text.size(); at += size) {
        size = utf8::decode(text, at).size;
        const int units = static_cast<unsigned char>(text[at]) > 0x80 ? kWideUnits : 1;
        // With a `lineWidth` of 7, two wide characters and an ASCII one fill a line (3 + 3 + 1).
        // The next character starts another, which begins with that character's own units.
        used += units;
        if (used > lineWidth) {
            broken += '\n';
            used = units;
        }
        broken += text.substr(at, size);
    }
    return broken;
}

std::pair<std::vector<std::string>, std::size_t> stringToChar_(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size(); at += characters.back().size()) {
        const unsigned char lead = text[at];
        // ASCII, stray continuation bytes and bytes from 0xF8 on stand alone, so each piece has at
        // least one byte and the loop moves on. A character cut off by the end of the text gives a
        // shorter piece.
        characters.emplace_back(text.substr(at, lead < 0xC0 || lead >= 0xF8 ? 1
                                                : lead < 0xE0               ? 2
                                                : lead < 0xF0               ? 3
                                                                            : 4));
    }
    return {std::move(characters), text.size()};
}

int strlen(std::string_view text) {
    int width = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A lead byte counts 1, the first continuation byte after it 1 more, and further ones
        // nothing: a character of three bytes gives 1 + 1 + 0 = 2.
        if (at == 0 || !isContinuation(text[at]) || !isContinuation(text[at - 1])) ++width;
    }
    return width;
}

std::string getCharNum(int digitCount, int length) {
    Random& random = Director::current().random();
    std::vector<char> places;
    places.reserve(std::max(length, 0));
    for (int place = 0; place < length; ++place) {
        // The first places get the digits and the rest the letters, so the numbers are settled
        // before the shuffle mixes them.
        places.push_back(static_cast<char>(place < digitCount ? random.between('0', '9') : random.between('a', 'z')));
    }
    const std::vector<char> code = shuffle(places);
    return {code.begin(), code.end()};
}

}  // namespace kingdom::UICommon
