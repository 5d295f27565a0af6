/*
 * Builds a card of the hero list and fills it in the compact or the full style. `createHeroCell`
 * makes the card and ties its tap to a hero id attached to the node. `setServantItem` writes that
 * id along with the texts and pictures, so a card can be filled again for another hero and its tap
 * follows.
 */
#include "game/servant/hero_cell.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/lang.h"
#include "game/servant/detail_part.h"
#include "game/servant/hero_rules.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/hero_cards.h"
#include "gameui/kit/studio_item.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

using UICommon::artPath;

constexpr UICommon::IdPath kSkinCardGround{"dress/servantCardBg/{}.png"};
constexpr UICommon::IdPath kHeroCardGround = UICommon::heroPath("disciple/wholeCardBg/{}.png");

constexpr float kCompactNameWidth = 215;
constexpr int kMaxStars = 7;
constexpr float kStarPitch = 24;
/// The container's x with no stars; it moves left by half a pitch for each.
constexpr float kStarRowX = 116;

// Attached to the card, so that the tap handler reads the id at the time of the tap.
struct ShownHero {
    double id = 0;
};

int starCount(double stars) {
    // A count of 9 gives 7 and a negative one gives 0, so the result fits the star row and the
    // star pictures.
    return std::clamp(toInt(stars), 0, kMaxStars);
}

void setItemStar(const NodeScope& cell, int count) {
    Node& row = cell.child("stars");
    // The stars and the row's place depend on the count alone, so a card filled again with the
    // same count keeps them.
    if (static_cast<int>(row.childCount()) == count) return;
    row.removeAllChildren();
    for (int position = 1; position <= count; ++position) {
        Node& star = row.addChild(cell.child("starTemplate").clone());
        star.setName("star");
        star.setVisible(true);
        star.setPosition(kStarPitch * static_cast<float>(position), 0);
    }
    // Keeps the row centred at any count. Three stars stand at 24, 48 and 72 in a row moved to 80,
    // so the middle one is at 128; a single star, with the row at 104, is at 128 too.
    row.setX(kStarRowX - kStarPitch / 2 * static_cast<float>(count));
}

void fillCompact(const NodeScope& cell, const ServantVO& hero, const ServantProxy& servants) {
    const DressVO* skin = servants.getCurrentDressedSkin(hero.id);
    UICommon::newHeroCardRenTest(&cell.child<ImageView>("card"), &hero, skin);
    cell.setImage("ground", skin ? kSkinCardGround(skin->id) : kHeroCardGround(hero.id));
    UICommon::setMaxWidthForText2(&cell.setText("name", hero.name), kCompactNameWidth, 1);
    cell.setShown("spec1", !hero.spec.empty());
    if (!hero.spec.empty()) cell.setImage("spec1", getTeChang(std::clamp(hero.spec[0], 1, kAllAttributes)));
    cell.setText("aptitude", numberText(hero.rTotalZz));
    setItemStar(cell, starCount(hero.star));
}

void fillFull(const NodeScope& cell, const ServantVO& hero, const ServantProxy& servants) {
    const ServantSkinInfo skin = servants.getSkinInfo(hero);
    UICommon::NewsetServantIcon(&cell.child<ImageView>("card"), &hero, skin.conf);
    cell.setText("name", skin.name + hero.name);
    // A first speciality above `kAttributeCount` hides both icons. Otherwise each speciality gets
    // one, up to the two places on the card.
    const std::size_t icons = hero.spec.empty() || hero.spec[0] > kAttributeCount ? 0 : hero.spec.size();
    for (const std::size_t index : {0u, 1u}) {
        const char* const name = index == 0 ? "spec1" : "spec2";
        cell.setShown(name, index < icons);
        // The test also guards the read of `spec[index]`, which may not exist.
        if (index < icons) cell.setImage(name, getTeChangCopy(std::clamp(hero.spec[index], 1, kAllAttributes)));
    }
    cell.setText("aptitude", lang("parseNum", hero.totalZz));
    // The full card shows its stars as one picture chosen by the count, not as cloned nodes.
    cell.setImage("stars", artPath("hero/star/{}.png", starCount(servants.getHeroStar(hero.id))));
}

}  // namespace

std::unique_ptr<Widget> createHeroCell(const DetailVariant& variant, std::function<void(double heroId)> onTap) {
    std::unique_ptr<Widget> cell = StudioItem::create(variant.heroCell);
    cell->setName("heroCell");
    // Must come before `makeCardTappable`, which takes the card's present scale as its resting
    // one. At 0.9 a press shrinks it to 0.855.
    cell->setScale(variant.heroCellScale);
    const ShownHero& shown = cell->attach<ShownHero>();
    // The full card has a button of its own to take the touch; the compact card is the target
    // itself.
    Widget& target = variant.isFull ? UITools::getChild<Widget>(*cell, "btn") : *cell;
    makeCardTappable(*cell, target, [&shown, onTap = std::move(onTap)] { onTap(shown.id); });
    return cell;
}

void setServantItem(Node& node, const DetailVariant& variant, const ServantVO& hero, bool isChosen) {
    // Adds the id if the node has none yet, so a node that `createHeroCell` did not make can be
    // filled as well.
    node.ensureAttachment<ShownHero>().id = hero.id;
    const NodeScope cell(node);
    cell.setImage("frame", variant.getClassFrame(hero.class_level));
    // An id below 1 takes the plate of rank 1.
    cell.setImage("nobility", variant.getJueWeiBg(std::max(hero.nobilityConf.id, 1.0)));
    cell.setText("level", numberText(hero.level));
    cell.setShown("chosen", isChosen);
    (variant.isFull ? fillFull : fillCompact)(cell, hero, dorv().getProxy<ServantProxy>());
}

}  // namespace kingdom
