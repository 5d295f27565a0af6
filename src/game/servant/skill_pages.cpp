/*
 * Fills two tabs of the servant screen with list rows, one for aptitude skills and one for arena
 * skills. upEpSkill and upPkSkill rebuild their whole list from hero(), so calling them again is
 * how changed data reaches the rows. Both hold a ScrollKeeper while they empty and refill the
 * list, and it restores the scroll position when it goes out of scope, after the last layout step.
 * Taps on the rows send commands or open another tab and change no row themselves.
 */
#include "game/servant/skill_pages.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/ui/list_view.h"
#include "game/servant/detail_tab_bar.h"
#include "game/servant/hero_rules.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/gauges.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/display_values.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/tools.h"
#include "services/bag_proxy.h"
#include "services/commands/guide_command.h"
#include "services/commands/servant_command.h"
#include "services/dress_proxy.h"
#include "services/gathering_proxies.h"
#include "services/servant_proxy.h"

namespace kingdom {

namespace {

constexpr Size kAptitudeCell{348, 139};
constexpr float kHeaderIconGap = 30;
constexpr float kAptitudeNameWidth = 280;
constexpr float kFullGainWidth = 220;
constexpr Size kStarCell{16, 26};
constexpr float kStarOffset = 4;
constexpr float kStarScale = 0.85f;

constexpr Size kArenaCell{730, 114};
constexpr float kArenaMinHeight = 380;
constexpr float kArenaHeightPerSkill = 190;
constexpr float kArenaNameWidth = 500;
constexpr float kLevelGap = 20;
constexpr float kValueGap = 6;

/// Leaves the rows at the top.
void growTo(ScrollView& list, float height) {
    // Y runs upwards, so raising the rows by the gained height keeps them against the top edge:
    // content that grows from 200 to 380 lifts each row by 180. Content that is already tall
    // enough stays as it is.
    const float growth = height - list.innerSize().height;
    if (growth <= 0) return;
    list.setInnerSize({list.width(), height});
    for (Node* row : list.children()) row->setY(row->y() + growth);
}

// Shifts the node by the distance between its box's left edge and the wanted one, so its anchor
// does not matter. With `before` ending at 300, a gap of 6 and a node at x 290 whose box starts at
// 280, the new x is 316 and the box starts at 306.
void placeAfter(Node& node, const Node& before, float gap) {
    node.setX(node.x() + before.boundingBox().right() + gap - node.boundingBox().x);
}

}  // namespace

// Records how far the view is below the top of the content, because the raw position depends on
// the content height. A list 600 high with content of 1000 at y -300 gives 100.
ScrollKeeper::ScrollKeeper(ScrollView& list)
    : list_(list), fromTop_(list.innerPosition().y + list.innerSize().height - list.height()) {}

// Turns the kept distance back into a position for the new content height: 100 with content of
// 1200 in a list of 600 gives y -500. The list must have its final size by now.
ScrollKeeper::~ScrollKeeper() {
    list_.scrollTo({0, fromTop_ + list_.height() - list_.innerSize().height}, 0);
}

void AptitudePage::upEpSkill() {
    const Text& header = setText("zzTotal", lang("mk_zongzz") + numberText(hero().rTotalZz));
    // The text must be set first, since its new width decides where its left edge is. The sum
    // takes header.x() as the middle of the text.
    child("zzIcon").setX(header.x() - header.width() / 2 - kHeaderIconGap);

    auto& list = child<ListView>("listView2");
    const ScrollKeeper keeper(list);
    list.removeAllChildren();
    int position = 0;
    // The position sent with an upgrade is the place in this combined sequence, so locked entries
    // count as well.
    for (const AptitudeEntry& entry : addUnlockSkill(hero(), proxy<ServantProxy>(), proxy<DressProxy>())) {
        setEpItem(list.addChild(StudioItem::create(variant().aptitudeRow)), entry, ++position);
    }
    tools::layoutBox(list, kAptitudeCell.width, kAptitudeCell.height);
}

void AptitudePage::setEpItem(Widget& widget, const AptitudeEntry& entry, int position) {
    const NodeScope row(widget);
    std::string name = entry.name;
    // The row is newly created, so each branch sets only its own marks and leaves the rest as the
    // layout has them.
    if (entry.skin) {
        row.setShown("lock", true);
        row.setText("lockTip", lang("epskill.unlock", entry.skin->name));
        widget.onClick([this, skinId = entry.skin->id] { screen().tabBar().showSkin(skinId); });
    } else {
        // The level shown includes the bonus from GovernmentProxy, while entry.level is the
        // skill's own.
        name += " " + levelText(entry.level + proxy<GovernmentProxy>().getSkillLv(entry.id));
        row.setShown("red", canRaiseAptitude(hero(), entry, proxy<ServantProxy>(), proxy<BagProxy>()));
        widget.onClick([position, sid = entry.sid] {
            dorv().command(ServantCommand::upZzSkill, position, sid);
            dorv().command(GuideCommand::goStep);
            dorv().command(GuideCommand::goTaskStep);
        });
    }
    UICommon::setMaxWidthForText2(&row.setText("name", name), kAptitudeNameWidth, 1);

    // The clamps bound the property that is looked up and the stars that are drawn. The number in
    // the gain text is the unclamped entry.star.
    const int attribute = std::clamp(toInt(entry.ep), 1, kAttributeCount);
    const int stars = std::clamp(toInt(entry.star), 0, kMaxSkillStars);
    Text& gain = row.setText(
        "gain", UICommon::getHeroPropertyText(attribute) + "+" + numberText(entry.star) + "/" + lang("title2_51"));
    if (variant().isFull) UICommon::setMaxWidthForText(&gain, kFullGainWidth);
    row.setImage("icon", variant().getJiNeng(attribute));
    UICommon::addStart(&row.child("stars"), stars, kStarCell.width, kStarCell.height, kStarOffset, kStarScale);
}

ArenaPage::ArenaPage(ServantDetailView& screen) : DetailPart(screen, "safeArea/box3") {
    child<Widget>("bookBtn").onClick([] { dorv().show(kBookView); });
}

void ArenaPage::setPage3() {
    setText("info1", lang("ski.info1"));
    setText("info2", lang("ski.info2"));
    setText("pkexp", numberText(hero().pkexp));
}

void ArenaPage::upPkSkill() {
    setPage3();
    auto& list = child<ListView>("listView7");
    const ScrollKeeper keeper(list);
    list.removeAllChildren();
    for (const PkSkillVO& skill : hero().pkskill) {
        setPkItem(NodeScope(list.addChild(StudioItem::create(variant().arenaRow))), skill);
    }
    tools::layoutBox(list, kArenaCell.width, kArenaCell.height);
    // Comes after layoutBox because it moves the rows from where that put them. Two skills give
    // 380, which equals the minimum, and three give 570.
    growTo(list, std::max(kArenaMinHeight, kArenaHeightPerSkill * static_cast<float>(hero().pkskill.size())));
}

void ArenaPage::setPkItem(const NodeScope& row, const PkSkillVO& skill) {
    const bool isFirstKind = skill.type == 1;
    const bool isMax = skill.level >= skill.maxLevel;
    const bool isShort = skill.exp > hero().pkexp;
    row.setImage("icon", UICommon::getServantSkillIconUrl(skill.id));
    UICommon::setMaxWidthForText(&row.setText("name", lang(isFirstKind ? "Ferocity" : "Brutality")), kArenaNameWidth);
    row.setText("caption", lang(isFirstKind ? "pkSkill_name_1" : "pkSkill_name_2"));

    const Text& value = row.setText("value", ratedValue(skill, skill.level));
    Node& arrow = row.child("arrow");
    Text& next = row.setText("next", ratedValue(skill, skill.level + 1));
    // The order matters: the arrow is placed by the width of the value, and the next value by
    // where the arrow ended up.
    placeAfter(arrow, value, kValueGap);
    placeAfter(next, arrow, kValueGap);
    arrow.setVisible(!isMax);
    next.setVisible(!isMax);

    Text& notice = row.setText("notice", lang("Insufficient.EXP"));
    notice.setVisible(isShort && !isMax);
    Text& cost = row.setText("cost", isMax ? "MAX" : lang("servant.expCost", "-" + numberText(skill.exp)));
    // At the top level the notice is hidden, so its place is free for "MAX".
    if (isMax) cost.setPosition(notice.position());
    // Below the top level the cost is taken to end at its x, so the level goes to its left: a cost
    // at 600 that is 90 wide puts the level at 490.
    row.setText("level", levelText(skill.level)).setX(isMax ? notice.x() : cost.x() - cost.width() - kLevelGap);

    auto& upgrade = row.child<Button>("upgrade");
    upgrade.setTitleText(lang("servant.lvUp"));
    upgrade.setVisible(!isMax && !isShort);
    // The skill is copied into the handler as it was when the row was built, but pkexp is read at
    // the click.
    upgrade.onClick([this, skill] { dorv().command(ServantCommand::upPkForHero, skill, hero().pkexp); });
}

}  // namespace kingdom
