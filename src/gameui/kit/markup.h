#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"

/// The markup of rich labels:
///
///     <div fontcolor=#F44419 fontSize=24 fontName=def outline=2,#423727>text, and <div>further blocks</div></div>
///     <img src='res/emoji/5.png' scale=0.5 />
///
/// Names are read in either case, and values may stand in quotes. "def" is the label's own font or colour.
/// "&lt;", "&gt;" and "&amp;" stand for "<", ">" and "&".
namespace kingdom {

struct ParsedMarkup {
    std::vector<RichElement> elements;
    std::string fault;  ///< the first, if any. What is no tag is shown as text, and open blocks end with the markup.
};

ParsedMarkup parseMarkup(std::string_view markup, const TextStyle& base);

/// Markup that shows `text` as it stands. Every name, message or other outside text goes through this.
std::string escapeMarkup(std::string_view text);

}  // namespace kingdom
