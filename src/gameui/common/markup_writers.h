#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameui/kit/rich_label.h"

namespace kingdom {
class Text;
}

/// Game and chat texts as the markup of a `RichLabel`, and the toolkit's labels for it.
/// A name in square brackets becomes an emoticon where "assetsRes/res/friends/emotion/" has its picture.
namespace kingdom::UICommon {

struct ColorRun {
    std::string text;           ///< markup
    std::string color = "def";  ///< "#RRGGBB"; anything else leaves the label's own colour
};

/// One block for each run.
std::string txts2html(const std::vector<ColorRun>& runs);

/// For the game's own texts: "#" and a code letter switch the colour, "#n" back; a backslash and "n" break the line.
/// Markup in the text stays markup, so a name put into it must have been through `escapeMarkup`.
std::string formatRichText(std::string_view text);

/// For what a player wrote: one coloured block in which only emoticons are read. A colour text that is not
/// hexadecimal gives the chat's dark grey.
std::string formatStrForChat(std::string_view text, std::string_view color = {});
std::string formatStrForChat(std::string_view text, Color color);

/// An empty label in the toolkit font. Like every rich label, it is laid out as soon as it is given a text.
std::unique_ptr<RichLabel> addRichLabel(Vec2 position, float fontSize = 24, Color color = kWhite, float wrapWidth = 0,
                                        float lineSpace = 5, float charSpace = 0);

/// Removes `text` and gives `parent` an empty label with its place, width, size and colour.
RichLabel* createReplaceReRichLabel(Node* parent, Text* text);

}  // namespace kingdom::UICommon
