/*
 * Reads markup in one pass into runs of styled text and images. The helpers cut pieces off the
 * front of a string_view, so what is left of it is the reading position. Parser keeps a stack of
 * styles, which div tags push and pop, and gives new text the style on top. A fault does not stop
 * the reading. escapeMarkup goes the other way and shares the table of entities.
 */
#include "gameui/kit/markup.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include <fmt/core.h>

#include "base/number.h"
#include "base/string_tools.h"

namespace kingdom {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kOwnValue = "def";
constexpr double kLargestNumber = 1000;
constexpr std::pair<std::string_view, char> kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};

// The name is a copy in lower case; the value points into the markup and must not outlive it.
struct Attribute {
    std::string name;
    std::string_view value;
};

/// Cuts `count` characters, or all, off the front of `text`.
std::string_view take(std::string_view& text, std::size_t count) {
    // substr shortens a count that is too large, so callers may pass the npos of a failed search.
    const std::string_view taken = text.substr(0, count);
    text.remove_prefix(taken.size());
    return taken;
}

std::string takeName(std::string_view& text) {
    std::string name(take(text, text.find_first_of(" \t\r\n=")));
    for (char& letter : name) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return name;
}

Attribute takeAttribute(std::string_view& text) {
    Attribute attribute{takeName(text), {}};
    if (!text.starts_with('=')) return attribute;

    take(text, 1);
    // A quoted value ends at the same kind of quote, so 'a b' is one value. With the quote left
    // open it runs to the end of the tag.
    const bool quoted = text.starts_with('\'') || text.starts_with('"');
    const std::string_view ends = quoted ? take(text, 1) : kBlanks;
    attribute.value = take(text, text.find_first_of(ends));
    take(text, 1);
    return attribute;
}

std::vector<Attribute> attributesOf(std::string_view text) {
    std::vector<Attribute> attributes;
    while (true) {
        take(text, text.find_first_not_of(kBlanks));
        if (text.empty()) return attributes;
        // Each round takes at least a name or an "=", so the loop ends.
        attributes.push_back(takeAttribute(text));
    }
}

template <class T>
bool assign(T& target, const std::optional<T>& value) {
    // A value that cannot be read leaves the inherited one in place.
    if (value) target = *value;
    return value.has_value();
}

std::optional<float> amountOf(std::string_view text) {
    const std::optional<double> number = parseNumber(text);
    if (!number || *number < 0 || *number > kLargestNumber) return std::nullopt;
    return static_cast<float>(*number);
}

class Parser {
public:
    explicit Parser(const TextStyle& base) : styles_{base} {}

    ParsedMarkup parse(std::string_view rest) {
        while (!rest.empty()) {
            // After this, `rest` is empty or starts with "<" or "&". A sign that begins neither an
            // entity nor a known tag is taken alone as text, so "a < b" comes out whole, in one
            // element.
            addText(take(rest, rest.find_first_of("<&")));
            if (!rest.empty() && !takeEntity(rest) && !takeTag(rest)) addText(take(rest, 1));
        }
        if (styles_.size() > 1) fail("a <div> is not closed");
        return std::move(result_);
    }

private:
    void addText(std::string_view text) {
        if (text.empty()) return;
        std::vector<RichElement>& elements = result_.elements;
        // Text joins the last element while the style is the same, so a div without attributes
        // does not split the text around it.
        if (elements.empty() || !elements.back().image.empty() || elements.back().style != styles_.back()) {
            elements.push_back({.style = styles_.back()});
        }
        elements.back().text += text;
    }

    bool takeEntity(std::string_view& rest) {
        for (const auto& [entity, character] : kEntities) {
            if (!rest.starts_with(entity)) continue;
            take(rest, entity.size());
            // The character goes straight to the text and is not read again, so an escaped "&"
            // followed by "lt;" stays text.
            addText({&character, 1});
            return true;
        }
        return false;
    }

    bool takeTag(std::string_view& rest) {
        // A "<" before the next ">" means that the first one opens no tag. Quotes do not count
        // here, so a value cannot hold either sign.
        const std::size_t end = rest.starts_with('<') ? rest.find_first_of("<>", 1) : std::string_view::npos;
        if (end == std::string_view::npos || rest[end] != '>') return false;
        std::string_view tag = rest.substr(1, end - 1);
        if (tag.ends_with('/')) tag.remove_suffix(1);

        const std::string name = takeName(tag);
        if (name == "div") {
            openBlock(tag);
        } else if (name == "/div") {
            closeBlock();
        } else if (name == "img") {
            addImage(tag);
        } else {
            // `rest` is still uncut, so an unknown tag appears as text and is no fault.
            return false;
        }
        take(rest, end + 1);
        return true;
    }

    void openBlock(std::string_view attributes) {
        TextStyle style = styles_.back();
        for (const Attribute& attribute : attributesOf(attributes)) {
            if (!restyle(style, attribute)) failOn(attribute);
        }
        // Pushed even after a fault, so that the closing tag finds its block.
        styles_.push_back(std::move(style));
    }

    bool restyle(TextStyle& style, const Attribute& attribute) const {
        const auto& [name, value] = attribute;
        // "def" goes back to the label's own style, not to that of the block around.
        const TextStyle& base = styles_.front();
        if (name == "fontcolor") return assign(style.color, value == kOwnValue ? base.color : parseHexColor(value));
        if (name == "fontsize") return assign(style.fontSize, amountOf(value));
        if (name == "fontname") {
            style.font = value == kOwnValue ? base.font : value;
            return true;
        }
        const std::vector<std::string_view> parts = split(value, ',');
        return name == "outline" && parts.size() == 2 && assign(style.outlineSize, amountOf(parts[0])) &&
               assign(style.outlineColor, parseHexColor(parts[1]));
    }

    void closeBlock() {
        // The label's own style is never popped, so front and back of the stack stay valid.
        if (styles_.size() == 1) return fail("a </div> closes nothing");
        styles_.pop_back();
    }

    void addImage(std::string_view attributes) {
        RichElement image;
        for (const Attribute& attribute : attributesOf(attributes)) {
            if (attribute.name == "src") {
                image.image = attribute.value;
            } else if (attribute.name != "scale" || !assign(image.imageScale, amountOf(attribute.value))) {
                failOn(attribute);
            }
        }
        if (image.image.empty()) return fail("an <img> has no src");
        result_.elements.push_back(std::move(image));
    }

    void failOn(const Attribute& attribute) { fail(fmt::format("cannot read {}={}", attribute.name, attribute.value)); }

    void fail(std::string_view fault) {
        if (result_.fault.empty()) result_.fault = fault;
    }

    std::vector<TextStyle> styles_;  // the label's own, then one for each open block
    ParsedMarkup result_;
};

}  // namespace

ParsedMarkup parseMarkup(std::string_view markup, const TextStyle& base) {
    return Parser(base).parse(markup);
}

// "&" is escaped too; otherwise a text that spells out an entity would be shown as the sign it
// stands for.
std::string escapeMarkup(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                          [character](const auto& entry) { return entry.second == character; });
        escaped += entity != std::end(kEntities) ? entity->first : std::string_view(&character, 1);
    }
    return escaped;
}

}  // namespace kingdom
