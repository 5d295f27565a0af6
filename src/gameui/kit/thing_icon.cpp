/*
 * Assembles an icon from a common layout and fills in its slot, picture and count. The constructor
 * first moves the layout's parts under the icon and then finds them there by name, so nothing can
 * be filled in before the move. Touch calls are passed on to the "touch" part, whose pointer is
 * kept from construction on. The constructor for a reward only looks up the matching thing and
 * then takes the same path.
 */
#include "gameui/kit/thing_icon.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/ui/text.h"
#include "gameui/common/formats.h"
#include "gameui/common/resources.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"
#include "services/commands/popup_command.h"
#include "services/universe_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr int kBestQuality = 6;
constexpr float kPlateMargin = 12;
constexpr float kFrameEffectScale = 1.3f;

// For heroes and wives an icon number of the thing's own wins over its id. Other kinds, titles
// aside, never fall back on the id: without an icon number they get the default picture.
std::string pictureOf(const Thing& thing) {
    switch (thing.kind) {
        case ThingKind::hero: return UICommon::getServantHalfIconUrl(thing.icon.value_or(thing.id));
        case ThingKind::wife: return UICommon::getWifeHeadIconUrl(thing.icon.value_or(thing.id));
        case ThingKind::title: return "assetsRes/res/ui/icon/crown.png";
        default: return thing.icon ? UICommon::getIconUrl(*thing.icon) : UICommon::getIconUrl();
    }
}

void showCount(Node& icon, double count) {
    auto& text = UITools::getChild<Text>(icon, "txt");
    Node& plate = UITools::getChild(icon, "bgVal");
    // The text must be set before the plate is sized, as the plate takes its width from it: a text
    // 30 wide gives a plate 42 wide.
    text.setString(count != 0 ? UICommon::transformBagNum(count) : "");
    plate.setVisible(count != 0);
    plate.setContentSize({text.width() + kPlateMargin, plate.height()});
}

}  // namespace

ThingIcon::ThingIcon(Thing thing, bool withEffect) : thing_(std::move(thing)) {
    setName("thingIcon");
    setCascadeOpacity(true);
    // The layout's root serves only as a carrier and goes when the constructor ends; its parts
    // live on as children of this node.
    const auto layout = StudioItem::create("common.thingIcon");
    for (Node* part : layout->children()) addChild(part->detach());
    touchArea_ = &UITools::getChild<Widget>(*this, "touch");

    // A quality out of range takes the nearest slot: 0 loads slot_1 and 9 loads slot_6.
    UITools::getChild<ImageView>(*this, "bg")
        .loadTexture(fmt::format("assetsRes/res/ui/slot_{}.png", std::clamp(thing_.quality, 1, kBestQuality)));
    UITools::getChild<ImageView>(*this, "icon").setFrame(UICommon::getThingIcon(pictureOf(thing_))->frame());
    showCount(*this, thing_.count);

    if (!withEffect) return;
    if (auto sparks =
            UICommon::loadArmatureM("assetsRes/res/eff/ty_daojukuang/ty_daojukuang.ExportJson", "ty_daojukuang")) {
        sparks->setName("light");
        addChild(std::move(sparks)).playWithIndex(0);
    }
}

ThingIcon::ThingIcon(const Reward& reward, bool withEffect)
    : ThingIcon(dorv().getProxy<UniverseProxy>().thingOf(reward), withEffect) {}

void ThingIcon::addFrameEffect() {
    auto frame = UICommon::loadArmatureM("assetsRes/effect/frame.ExportJson", "frame");
    // Without the armature the icon simply stays as it is.
    if (!frame) return;
    frame->setScale(kFrameEffectScale);
    // Each call adds another frame, since no earlier one is looked for.
    addChild(std::move(frame)).playWithIndex(0, FrameAnimation::Loop::Forever);
}

void ThingIcon::setTouchEnabled(bool enabled) {
    touchArea_->setTouchEnabled(enabled);
}

bool ThingIcon::isTouchEnabled() const {
    return touchArea_->isTouchEnabled();
}

void ThingIcon::onClick(std::function<void()> handler) {
    setTouchEnabled(true);
    touchArea_->onClick(std::move(handler));
}

void ThingIcon::pickShow() {
    onClick([this] { dorv().command(GameKey::thingInfo, thing_); });
}

}  // namespace kingdom
