/*
 * Turns numbers from the game's records into what accompanies the art: words, colours, an order of
 * items and a finished icon. Small tables drive most of it, read by position through `nth` or by
 * title through `styleOf`, and both answer a number they do not know with a neutral value. Words
 * are built as language keys and resolved by `lang`. `createItem` and `getHeroSpeciality` also
 * change what the caller hands in.
 */
#include "gameui/figures/display_values.h"

#include <iterator>
#include <tuple>

#include "catalog/lang.h"
#include "catalog/things.h"
#include "engine/ui/image_view.h"
#include "gameui/figures/path_pattern.h"
#include "gameui/kit/thing_icon.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

// The place in the list is the number it answers to, so a new entry belongs at the end.
constexpr std::string_view kPackKeys[] = {"nature.gift_small", "nature.gift_middle", "nature.gift_big",
                                          "nature.gift_sup"};
constexpr std::string_view kNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
constexpr std::string_view kAttributeKeys[] = {"servant.txtForce", "servant.txtBrains", "servant.txtPolitical",
                                               "servant.txtCharm"};

// A row that leaves out the last field has no chat backdrop, and one without a second colour has
// no outline.
struct TitleStyle {
    int title;
    TitleColors colors;
    int chatBackdrop = 0;
};

constexpr Color kPaleOutline{247, 217, 190};
constexpr TitleStyle kPlainTitle{0, {{61, 21, 13}}};
constexpr TitleStyle kTitleStyles[] = {
    {1, {{255, 220, 119}}},
    {2, {{135, 10, 0}}},
    {3, {{192, 72, 0}}},
    {4, {{20, 68, 155}}},
    {5, {{90, 145, 167}}},
    {10, {{130, 77, 196}}},
    {11, {{66, 19, 120}}},
    {12, {{19, 89, 217}, Color{255, 219, 185}}, 1},
    {13, {{227, 241, 255}}},
    {15, {{232, 86, 128}}},
    {17, {{255, 230, 157}, Color{135, 65, 0}}, 1},
    {18, {{17, 91, 98}}},
    {20, {{255, 53, 53}, kPaleOutline}, 1},
    {21, {{9, 127, 45}, kPaleOutline}},
    {22, {{255, 220, 130}, Color{128, 76, 34}}, 2},
    {23, {{51, 123, 206}}, 1},
    {25, {{232, 86, 128}, kPaleOutline}, 1},
    {27, {{17, 91, 98}, kPaleOutline}, 1},
};

// The reference points into constant tables, so it stays valid after the call. The first matching
// row wins.
const TitleStyle& styleOf(double title) {
    for (const TitleStyle& style : kTitleStyles) {
        if (style.title == title) return style;
    }
    return kPlainTitle;
}

/// Counted from 1; empty outside the list.
std::string_view nth(std::span<const std::string_view> list, double position) {
    const int index = toInt(position);
    return index >= 1 && index <= std::ssize(list) ? list[index - 1] : std::string_view();
}

// The wording is a suffix of the key: attribute 2 with "1" looks up "servant.txtBrains1". An
// unknown attribute returns before `lang` is asked.
std::string attributeText(double attribute, std::string_view wording) {
    const std::string_view key = nth(kAttributeKeys, attribute);
    return key.empty() ? std::string() : lang(std::string(key).append(wording));
}

}  // namespace

bool sortItemIconCheck(const Thing& a, const Thing& b) {
    const auto rank = [](const Thing& thing) {
        // Each negated field sorts false before true, which sends things without a group to the
        // end: groups 3, none, 1 come out as 1, 3, none. Equal things compare false both ways, as
        // sorting requires.
        return std::tuple(!thing.meBigType, thing.meBigType, !thing.meType, thing.meType, thing.kind, thing.id);
    };
    return rank(a) < rank(b);
}

std::unique_ptr<ThingIcon> createItem(ItemReference& item) {
    std::optional<Thing> thing = getSomeByKindAndId(toInt(item.kind), toInt(item.id));
    if (!thing) return nullptr;
    thing->count = item.count;
    auto icon = std::make_unique<ThingIcon>(*thing);
    icon->pickShow();

    // The default is written back into the caller's reference. A tip of 0 is kept and gives no
    // frame, and an unknown thing returns earlier with its tip untouched.
    item.tip = item.tip.value_or(1);
    if (item.tip == 1) icon->addFrameEffect();
    return icon;
}

std::string XGTitle(std::string_view code, std::string_view eventName) {
    std::string title(eventName);
    const std::size_t underscore = code.find('_');
    if (underscore == std::string_view::npos) return title;
    // The underscore found above proves that the code is not empty, so its first character can be
    // read. "2_3" gives the key for middle and the numeral III; "5_1" finds no key and leaves the
    // event's name alone.
    const std::string_view key = nth(kPackKeys, code.front() - '0');
    // A tier that is no number becomes 0, which `nth` answers with an empty text.
    const std::string_view numeral = nth(kNumerals, parseNumber(code.substr(underscore + 1)).value_or(0));
    return key.empty() || numeral.empty() ? title : title + " " + lang(key, numeral);
}

std::string getHeroPropertyText(double attribute) {
    return attributeText(attribute, "");
}

std::string getHeroPropertyText1(double attribute) {
    return attributeText(attribute, "1");
}

void getHeroSpeciality(ImageView* first, ImageView* second, std::optional<std::span<const int>> specialities) {
    // No list at all leaves both widgets as they are, whereas an empty list hides them.
    if (!specialities) return;
    ImageView* const icons[] = {first, second};
    for (std::size_t index = 0; index < std::size(icons); ++index) {
        // A null widget is skipped but still counted, so the second one keeps the second
        // speciality.
        if (!icons[index]) continue;
        const bool shown = index < specialities->size();
        icons[index]->setVisible(shown);
        if (shown) icons[index]->loadTexture(artPath("hero/tc/{}.png", (*specialities)[index]));
    }
}

Color getChatTextColor(double bubbleFrame) {
    const bool isDarkBubble = bubbleFrame == 42 || bubbleFrame == 44;
    return isDarkBubble ? Color{255, 216, 166} : Color{44, 34, 30};
}

TitleColors getChenghaoColor(double title) {
    return styleOf(title).colors;
}

int getChenghaoChatBg(double title) {
    return styleOf(title).chatBackdrop;
}

bool getIsShowChengHao(double title) {
    const ValueView row = dorv().getProxy<PlayerProxy>().getConf("fashion", "id", title);
    // A title without a row, or with type 0, has no label.
    return row.exists() && row["type"].number() != 0;
}

}  // namespace kingdom::UICommon
