/*
 * Puts a hero's picture on a card, or names the picture when there is no widget to fill. The entry
 * functions find the hero's id and skin, form a `CardFigure` of path, place and scale, and pass it
 * to `show`. Heroes and skins have separate position tables, since the same number can mean one of
 * each. The tables are built during static initialisation and only read afterwards, so no other
 * static initialiser may rely on them.
 */
#include "gameui/figures/hero_cards.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "engine/director.h"
#include "engine/render/texture.h"
#include "engine/ui/image_view.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/portraits.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

constexpr Vec2 kClassicPosition{88, -40};
constexpr float kClassicScale = 0.38f;
constexpr double kSmallSkin = 100326;  // the one figure that is drawn smaller than the rest
constexpr float kSmallSkinScale = 0.6f;
constexpr float kThirdScale = 0.75f;
constexpr Vec2 kHeadPosition{109, 0};
constexpr float kHeadScale = 1.3f;

/// Where each figure stands on one kind of card.
class PositionTable {
public:
    // A range with both ends included. A single id leaves `last` at 0, and the larger of the two
    // ends is then the id itself: {6} runs from 6 to 6.
    struct Ids {
        int first;
        int last = 0;
    };

    /// The `listed` figures are drawn on the common canvas and stand at `usual`, as unknown ones do, unless `tuned`.
    PositionTable(Vec2 usual, std::initializer_list<Ids> listed, std::map<double, Vec2> tuned)
        : usual_(usual), positions_(std::move(tuned)) {
        for (const Ids& ids : listed) {
            // `emplace` leaves an existing key alone, so the tuned places, already in the map, win
            // over the usual one. Hero 15 lies in the range 8 to 29 but keeps {110, -60}.
            // Assigning through the index operator would overwrite it.
            for (int id = ids.first; id <= std::max(ids.first, ids.last); ++id) positions_.emplace(id, usual);
        }
    }

    // The reference points into the table itself, which lives as long as the program, so callers
    // may keep it.
    const Vec2& at(double id) const {
        const auto found = positions_.find(id);
        return found == positions_.end() ? usual_ : found->second;
    }

private:
    Vec2 usual_;
    std::map<double, Vec2> positions_;
};

// clang-format off
const PositionTable kClassicHeroes(
    kClassicPosition,
    {{1, 3}, {6}, {8, 29}, {32, 37}, {39, 40}, {42, 45}, {47, 55}, {57}, {59, 60}, {62, 63}, {65}, {68}, {90, 92},
     {94, 96}, {98}, {100, 101}, {202, 203}, {205, 206}, {208, 211}, {213}, {217}, {220}, {301, 307}, {319}, {326},
     {338}, {340}, {351}, {354, 356}, {359}, {362, 364}},
    {{15, {110, -60}}, {18, {150, -50}}, {19, {88, -60}}, {26, {88, -60}}, {28, {88, -60}}, {29, {88, -60}},
     {39, {108, -20}}, {208, {38, -45}}, {359, {88, -20}}});

// These are skin ids: skin 90 stands at {65, -40}, while hero 90 stands at the usual place.
const PositionTable kClassicSkins(
    kClassicPosition,
    {{6}, {18}, {21, 22}, {26}, {32, 33}, {50}, {90}, {97}, {1326}, {1339}, {16026}, {16033, 16034}, {16037}, {16100},
     {16318}, {100051}, {100203}, {100208}, {100215}, {100217}, {100221}, {100304, 100306}, {100319}, {100326},
     {100328}, {100338}, {100342}, {100350, 100352}, {100359}, {100362}},
    {{90, {65, -40}}, {97, {88, -20}}, {100326, {170, -105}}});

const PositionTable _newHeroCardPos(
    {103.00f, -251.00f},
    {{1, 63}, {65, 66}, {68}, {90, 104}, {202, 218}, {301, 312}, {314, 329}, {332}},
    {{18, {211.71f, -277.29f}}, {19, {129.28f, -297.03f}}, {37, {98.70f, -204.75f}}, {208, {-15.98f, -274.61f}}});

const PositionTable _newHeroCardSkinPos(
    {83.71f, -281.37f},
    {{33}, {38}, {50}, {57}, {90, 91}, {16033, 16037}, {100050, 100051}, {100055}, {100304, 100307}, {100309, 100310},
     {100312}, {100314, 100329}, {100332}},
    {{90, {13.83f, -257.60f}}, {91, {83.71f, -286.01f}}, {100326, {208.33f, -112.55f}}});
// clang-format on

struct CardFigure {
    // A figure given by its path alone takes the default position and scale 1, as the round icon
    // in `NewsetServantIcon` does.
    std::string path;
    Vec2 position;
    float scale = 1;
};

std::optional<std::string> show(ImageView* target, const CardFigure& figure) {
    // An empty result therefore has two meanings for callers of the entry functions: the widget
    // was filled, or there was no hero to show.
    if (!target) return figure.path;
    setRoleImg(target, figure.path);
    // Place and scale are set on each call, so a widget reused for another hero keeps nothing from
    // the one before.
    target->setPosition(figure.position);
    target->setScale(figure.scale);
    return std::nullopt;
}

/// 0 for none.
double skinIdOf(const ServantVO& hero, const DressVO* dressVO) {
    // A skin handed in goes before the one the hero wears, so a card can show a skin that is not
    // worn.
    const DressVO* skin = dressVO ? dressVO : dorv().getProxy<ServantProxy>().getCurrentDressedSkin(hero.figureId());
    return skin ? skin->id : 0;
}

/// The card art has half the size of the plain figure, which stands in where there is none.
CardFigure classicFigure(std::string cardArt, std::string plainArt, Vec2 position, float scale) {
    // Doubling the scale makes both pictures come out equally large: card art is drawn at 0.76
    // where the plain figure takes 0.38. The path is moved only after the test has used it.
    if (Director::current().textures().canShow(cardArt)) return {std::move(cardArt), position, 2 * scale};
    return {std::move(plainArt), position, scale};
}

CardFigure headFigure(double heroId, double skinId, bool isRound) {
    if (skinId > 0) {
        // The condition picks one of two path objects, which is then called with the id. Round and
        // square heads share place and scale.
        return {(isRound ? getServantheadDressImgUrl2 : getServantheadDressImgUrl)(skinId), kHeadPosition, kHeadScale};
    }
    return {(isRound ? getServantHalfIconUrl2 : getServantHalfIconUrl)(heroId), kHeadPosition, kHeadScale};
}

}  // namespace

std::optional<std::string> NewsetServantIcon(ImageView* target, const ServantVO* hero, const DressVO* dressVO,
                                             bool isRound) {
    if (!hero) return std::nullopt;
    const double id = hero->figureId();
    const double skin = skinIdOf(*hero, dressVO);
    // The round icon returns before the position tables are used.
    if (isRound) return show(target, {skin != 0 ? getServantheadDressImgUrl2(skin) : getServantHalfIconUrl2(id)});
    if (skin != 0) {
        return show(target, classicFigure(getServantfullDressImgUrl2(skin), getServantfullDressImgUrl(skin),
                                          setServantSkinPosition(skin), setServantSkinScale(skin)));
    }
    return show(target, classicFigure(getServantFullIconUrl2(id), getServantFullIconUrl(id), setServantPosition(id),
                                      setServantScale(id)));
}

std::optional<std::string> newHeroCardRen(ImageView* target, const ServantVO* hero, const DressVO* dressVO,
                                          bool isRound) {
    // An id of 0 or less is refused here, before the skin is looked up; `NewsetServantIcon`
    // refuses only a null hero.
    if (!hero || hero->figureId() <= 0) return std::nullopt;
    const double id = hero->figureId();
    const double skin = skinIdOf(*hero, dressVO);
    if (isRound) return show(target, headFigure(id, skin, true));
    if (skin > 0) {
        // This layout uses the full figure directly, without trying the half-size card art, so its
        // scale is not doubled.
        return show(target, {getServantfullDressImgUrl(skin), newHeroCardSkinPos(skin), newHeroCardSkinScale(skin)});
    }
    return show(target, {getServantFullIconUrl(id), newHeroCardPos(id), newHeroCardScale(id)});
}

std::optional<std::string> newHeroCardRenTest(ImageView* target, const ServantVO* hero, const DressVO* dressVO,
                                              bool isRound) {
    if (!hero || hero->figureId() <= 0) return std::nullopt;
    // Shows the head in either shape; `isRound` changes only which folder the picture comes from.
    // `newHeroCardRen` uses the head for the round shape alone.
    return show(target, headFigure(hero->figureId(), skinIdOf(*hero, dressVO), isRound));
}

const Vec2& setServantPosition(double heroId) {
    return kClassicHeroes.at(heroId);
}

const Vec2& setServantSkinPosition(double skinId) {
    return kClassicSkins.at(skinId);
}

const Vec2& newHeroCardPos(double heroId) {
    return _newHeroCardPos.at(heroId);
}

const Vec2& newHeroCardSkinPos(double skinId) {
    return _newHeroCardSkinPos.at(skinId);
}

// The id has no name because one scale serves all heroes.
float setServantScale(double) {
    return kClassicScale;
}

float setServantSkinScale(double skinId) {
    // For skin 100326 the card art is thus drawn at 1.2 and the plain figure at 0.6.
    return skinId == kSmallSkin ? kSmallSkinScale : kClassicScale;
}

float newHeroCardScale(double) {
    return kThirdScale;
}

// Skin 100326 gets no scale of its own here; only its row in `_newHeroCardSkinPos` sets it apart.
float newHeroCardSkinScale(double) {
    return kThirdScale;
}

}  // namespace kingdom::UICommon
