/*
 * Builds the list of a hero's auras, with rows whose height follows their texts. upGhSkill clears
 * the list and has setGhItem fill a row per aura. There fitLine fits three lines of text, and the
 * growth it returns becomes the drop of the lines below and finally the input of growRow. Row
 * heights are final only after that, so the rows are placed in a second pass.
 */
#include "game/servant/aura_page.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/ui/scroll_view.h"
#include "game/servant/hero_rules.h"
#include "game/servant/skill_pages.h"
#include "gameui/common/preset_actions.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/studio_item.h"
#include "services/bag_proxy.h"
#include "services/commands/servant_command.h"
#include "services/shortcuts.h"

namespace kingdom {

namespace {

/// A lack of this item is explained in a view of its own.
constexpr int kExplainedItem = 112;

constexpr float kIconScale = 1.3f;
constexpr float kLevelGap = 20;
// In the name's coordinates.
constexpr float kLineEnd = 488;
constexpr float kCaptionGap = 10;
constexpr float kMaxLineHeight = 68;
constexpr Vec2 kCornerInset{2, 1};

double ownedItems(const GhSkillVO& aura) {
    return aura.upItem.empty() ? 0 : dorv().getProxy<BagProxy>().getItemCountById(aura.upItem[0].id);
}

// An aura without an upgrade item counts as not affordable, so upgrade() ends in the toast for it.
// Only the first entry of upItem is compared.
bool isAffordable(const GhSkillVO& aura) {
    return !aura.upItem.empty() && aura.upItem[0].count <= ownedItems(aura);
}

void upgrade(const GhSkillVO& aura) {
    if (isAffordable(aura)) return dorv().show(kUpLevelView, aura.id, aura.upItem);
    if (!aura.upItem.empty() && aura.upItem[0].id == kExplainedItem) {
        return dorv().show(kServantTipView, kExplainedItem);
    }
    toast("rebel.no_enough_item");
}

std::string conditionOf(const GhSkillVO& aura) {
    if (aura.level >= aura.maxLevel) return "(" + lang("pkSkill_condition_7") + ")";
    // Without an upgrade item the number filled into the condition is the next level, so level 3
    // gives 4; otherwise it is the amount of the item the player owns.
    const TextValue number[] = {aura.upItem.empty() ? aura.level + 1 : ownedItems(aura)};
    return fillText(aura.condition, number);
}

/// Fills line `number`, `drop` below its place in the layout, and gives how much higher than there it has become.
float fitLine(const NodeScope& row, int number, std::string_view captionKey, std::string_view content, float drop) {
    Text& caption = row.setText("caption" + std::to_string(number), lang(captionKey));
    caption.setY(caption.y() - drop);
    auto& box = row.child<ScrollView>("line" + std::to_string(number));
    box.setPosition(caption.x() + caption.width() + kCaptionGap, caption.y());
    const float layoutHeight = box.height();
    // The box takes what the caption leaves: a caption at 100 that is 90 wide puts the box at 200
    // and leaves 288.
    const float width = kLineEnd - box.x();

    Text& text = NodeScope(box).setText("text", content);
    text.setContentSize({width, 0});
    const bool scrolls = text.height() > kMaxLineHeight;
    // The box stops at 68 while its inner size keeps the full text: a text 90 high scrolls in a
    // box of 68, one of 40 gets a box of 40 and no scrolling.
    box.setContentSize({width, std::min(text.height(), kMaxLineHeight)});
    box.setInnerSize({width, text.height()});
    box.jumpToTop();
    box.setTouchEnabled(scrolls);
    box.setScrollBarEnabled(scrolls);
    text.setY(text.height());
    return box.height() - layoutHeight;
}

/// Moves the third line into the second's place, and gives the distance.
float dropSecondLine(const NodeScope& row) {
    // Measured before the third line moves. fitLine has already lowered that line by the second
    // one's growth, so the distance covers this growth as well as the layout's spacing.
    const float distance = row.child("caption2").y() - row.child("caption3").y();
    for (const char* name : {"caption2", "line2"}) row.setShown(name, false);
    for (const char* name : {"caption3", "line3"}) row.child(name).setY(row.child(name).y() + distance);
    return distance;
}

}  // namespace

void AuraPage::upGhSkill() {
    auto& list = child<ScrollView>("listView5");
    const ScrollKeeper keeper(list);
    list.removeAllChildren();
    float total = 0;
    for (const GhSkillVO& aura : hero().ghskill) {
        Node& row = list.addChild(StudioItem::create(variant().auraRow));
        setGhItem(NodeScope(row), aura);
        // Read after setGhItem, which changes the row's height.
        total += row.height();
    }
    // A short list still fills the view, so that its rows keep to the top whatever the view does later.
    const float content = std::max(list.height(), total);
    list.setInnerSize({list.width(), content});
    list.setBounceEnabled(total > list.height());
    list.setScrollBarEnabled(total > list.height());
    // Rows are placed by their middle, from the top down. In a view 600 high, rows of 200 and 150
    // give a content of 600 and stand at 500 and 325.
    float top = content;
    for (Node* row : list.children()) {
        row->setPosition(list.width() / 2, top - row->height() / 2);
        top -= row->height();
    }
}

void AuraPage::setGhItem(const NodeScope& row, const GhSkillVO& aura) {
    const bool isMax = aura.level >= aura.maxLevel;
    row.setImage("icon", UICommon::getServantSkillIconUrl(aura.id)).setScale(kIconScale);
    const Text& name = row.setText("name", aura.name);
    row.setText("level", lang("servant.dj") + numberText(aura.level) + "/" + numberText(aura.maxLevel))
        .setX(name.x() + name.width() + kLevelGap);

    // The growth so far is the drop of the next line: if the lines grow by 10, 0 and 20, the
    // second and third both drop by 10 and the row grows by 30.
    float growth = fitLine(row, 1, "servant.currentghlv", aura.comm + auraValue(aura, aura.level), 0);
    growth += fitLine(row, 2, "servant.upgradeghlv", aura.comm + auraValue(aura, aura.level + 1), growth);
    growth += fitLine(row, 3, "servant.upgradeghcost", conditionOf(aura), growth);
    // With no next level to show, the second line's room and growth are both taken back, so the
    // sum can be negative and the row end up lower than its layout.
    if (isMax || aura.maxLevel == 1) growth -= dropSecondLine(row);
    growRow(row, growth);

    for (const char* node : {"upgrade", "upgradeEffect"}) row.setShown(node, !isMax && aura.up == 1);
    UICommon::repeatScale(&row.child("upgradeEffect"));
    row.setShown("getArmature", !isMax && isAffordable(aura));
    // The aura is copied into the handler, so a click uses the values the row was filled with;
    // after a change the list has to be filled again.
    row.child<Widget>("upgrade").onClick([aura] { upgrade(aura); });
}

void AuraPage::growRow(const NodeScope& row, float growth) {
    // The captions and lines are not raised here, as their positions are in the name's
    // coordinates. For a growth of 40 the name goes up 40 and the icon 20, which keeps the icon at
    // the same place relative to the row's middle.
    const auto raise = [&](const char* name, float by) { row.child(name).setY(row.child(name).y() + by); };
    for (const char* name : {"icon", "upgrade", "upgradeEffect", "getArmature"}) raise(name, growth / 2);
    for (const char* name : {"name", "level"}) raise(name, growth);
    Node& ground = row.child("bg");
    for (Node* node : {&ground, &row.node()}) node->setContentSize({node->width(), node->height() + growth});
    // Has to follow the resizing, because the corner is placed from the ground's new size.
    if (!variant().isFull) row.child("corner").setPosition(Vec2(ground.width(), ground.height()) - kCornerInset);
}

}  // namespace kingdom
