/*
 * Turns markup into the elements of a rich text: width and spacing are set once, at construction,
 * while each setString parses the whole text anew with the options' font, size and colour as its
 * defaults.
 */
#include "gameui/kit/rich_label.h"

#include "base/log.h"
#include "base/utf8.h"

namespace kingdom {

RichLabel::RichLabel(RichLabelOptions options) : options_(std::move(options)) {
    setAnchor({0, 1});
    setMaxWidth(options_.maxWidth);
    setSpacing(options_.lineSpace, options_.charSpace);
}

void RichLabel::setString(std::string_view markup) {
    constexpr std::size_t kLoggedCharacters = 80;
    // string() later returns this result, which need not equal the argument.
    markup_ = displayable(markup);
    ParsedMarkup parsed =
        parseMarkup(markup_, {.font = options_.fontName, .fontSize = options_.fontSize, .color = options_.fontColor});
    if (!parsed.fault.empty()) logWarning("markup \"{}\": {}", utf8::prefix(markup_, kLoggedCharacters), parsed.fault);
    setElements(std::move(parsed.elements));
}

}  // namespace kingdom
