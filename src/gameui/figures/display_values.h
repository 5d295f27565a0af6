#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/node.h"

namespace kingdom {
class ImageView;
class ThingIcon;
struct Thing;
}  // namespace kingdom

/// What goes with the art of items, heroes and titles: order, words and colours.
namespace kingdom::UICommon {

/// Whether `a` goes before `b`: by group, sub-group, kind and id. A thing without a group comes after those with one.
bool sortItemIconCheck(const Thing& a, const Thing& b);

struct ItemReference {
    double kind = 1;
    double id = 0;
    double count = 1;
    std::optional<double> tip;  ///< 1 puts the animated frame round the icon
};

/// An icon that explains itself when touched; null for an unknown thing. A reference without a `tip` is given 1.
std::unique_ptr<ThingIcon> createItem(ItemReference& item);

/// The title of a limited gift pack, from a code of its size (1 to 4) and tier (1 to 12): "2_3".
/// Any other code gives the event's name alone.
std::string XGTitle(std::string_view code, std::string_view eventName);

/// The name of attribute 1 to 4, in two wordings; empty for any other.
std::string getHeroPropertyText(double attribute);
std::string getHeroPropertyText1(double attribute);

/// Shows the icons of the first two specialities, and hides a widget that has none.
void getHeroSpeciality(ImageView* first, ImageView* second, std::optional<std::span<const int>> specialities);

struct DuelFigure {
    double pkID = 0;  ///< the hero or wife who fights
    double face = 0;  ///< 1 when the figure must look the other way
};

/// Mirrors the image when the duel asks for it and its fighter is among `figures`, pointers to hero or wife records.
/// Never turns it back.
template <class Figures>
void getSkinface(const DuelFigure* duel, const Figures& figures, Node* image) {
    if (!duel || duel->face != 1 || !image) return;
    for (const auto& figure : figures) {
        if (figure && figure->figureId() == duel->pkID) image->setFlippedX(true);
    }
}

/// The colour of words in a chat bubble.
Color getChatTextColor(double bubbleFrame = 0);

struct TitleColors {
    Color text;
    std::optional<Color> outline;
};

TitleColors getChenghaoColor(double title = 0);
/// The special backdrop, 1 or 2, of a title's chat lines; 0 for none.
int getChenghaoChatBg(double title);
/// Whether the title has a label.
bool getIsShowChengHao(double title);

}  // namespace kingdom::UICommon
