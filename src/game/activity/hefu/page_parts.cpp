/*
 * Supplies the pages with free functions that keep no state of their own: they take a node, or
 * find a child by its path, and change its text, size, place or effects. Icons and effects that
 * they add belong to the node they are added to.
 */
#include "game/activity/hefu/page_parts.h"

#include <fmt/core.h>

#include "engine/action/actions.h"
#include "gameui/common/resources.h"
#include "gameui/figures/portraits.h"
#include "gameui/kit/thing_icon.h"
#include "gameui/kit/tools.h"
#include "services/commands/home_command.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "tolmmvc/view.h"

namespace kingdom::hefu {
namespace {

constexpr float kPlateHeight = 36;
constexpr float kIconLineHeight = 128;
constexpr float kArrowSlack = 5;
constexpr double kWobbleSeconds = 0.2;

}  // namespace

void leave(View& view) {
    view.hideSelf();
    dorv().command(GameKey::showHomePage);
}

void setText(Node& root, std::string_view path, std::string_view words) {
    UITools::getChild<Text>(root, path).setString(words);
}

void setShown(Node& root, std::string_view path, bool shown) {
    UITools::getChild(root, path).setVisible(shown);
}

void fitPlate(Node& plate, const Text& text, float margin) {
    // A text 100 wide with a margin of 30 gives a plate of 130 by 36.
    plate.setContentSize({text.width() + margin, kPlateHeight});
}

void setTextColorfun(Text& label, bool selected) {
    label.setTextColor(selected ? Color(255, 241, 207) : Color(175, 161, 141));
    label.setOutline(selected ? Color(103, 82, 51) : Color(83, 46, 0), 2);
}

void showHero(ImageView& figure, double heroId) {
    UICommon::setServantImg(&figure, proxy<ServantProxy>().getHeroById(heroId).get());
}

ThingIcon& addIcon(Node& box, const Reward& reward, float scale, bool withEffect) {
    auto& icon = box.add<ThingIcon>(reward, withEffect);
    icon.setScale(scale);
    icon.pickShow();
    return icon;
}

void fillIcons(Node& box, const std::vector<Reward>& rewards, float scale, bool withEffect, Size cell) {
    box.removeAllChildren();
    for (const Reward& reward : rewards) addIcon(box, reward, scale, withEffect);
    tools::layoutBox(box, cell.width, cell.height);
}

float extraHeight(std::size_t icons, std::size_t perLine) {
    // The row already has room for one line. With 4 per line, 4 icons add nothing, 5 add 128 and 9
    // add 256. Zero is handled apart because `icons - 1` is unsigned and would wrap; `perLine`
    // must not be zero.
    const std::size_t moreLines = icons == 0 ? 0 : (icons - 1) / perLine;
    return static_cast<float>(moreLines) * kIconLineHeight;
}

void grow(Node& node, float extra) {
    node.setContentSize({node.width(), node.height() + extra});
}

void lift(Node& node, float extra) {
    node.setY(node.y() + extra);
}

std::string effectFile(std::string_view name) {
    return fmt::format("assetsRes/res/eff/{0}/{0}.ExportJson", name);
}

FrameAnimation* addEffect(Node& holder, std::string_view name, Vec2 position, float scale) {
    auto effect = UICommon::loadArmatureM(effectFile(name), name);
    if (!effect) return nullptr;
    effect->setName(name);
    effect->setPosition(position);
    effect->setScale(scale);
    effect->playWithIndex(0, FrameAnimation::Loop::Forever);
    // The holder owns the effect, so the pointer is good only until the holder drops it, as
    // lightChest() does with its rays.
    return &holder.addChild(std::move(effect));
}

void lightChest(Node& holder, bool lit) {
    // Cleared in both cases, so repeated calls do not pile up rays.
    holder.removeAllChildren();
    if (lit) addEffect(holder, "ty_xuanzhuanguang", {47, 34}, 0.2f);
}

void wobble(Node& node, float degrees) {
    const auto turn = [](float by) { return act::rotateBy(kWobbleSeconds, by); };
    // For 10 degrees the turns lead to 10, 0, -10 and 0. They add up to nothing, so the repeats do
    // not drift.
    node.runAction(act::repeatForever(
        act::easeBackOut(act::sequence(turn(degrees), turn(-degrees), turn(-degrees), turn(degrees)))));
}

void checkArrows(ScrollView& view, Node& left, Node& right) {
    // `x` runs from 0 at the left end to -overflow at the right. With 1000 of content in a view of
    // 600, overflow is 400: the left arrow shows below -5, the right one above -395, and both in
    // between. Content that fits shows neither.
    const float overflow = view.innerSize().width - view.width();
    const float x = view.innerPosition().x;
    left.setVisible(overflow > 0 && x < -kArrowSlack);
    right.setVisible(overflow > 0 && x > kArrowSlack - overflow);
}

void setLively(ScrollView& list, bool lively) {
    list.setBounceEnabled(lively);
    list.setScrollBarEnabled(lively);
}

}  // namespace kingdom::hefu
