/*
 * Gives the hero screen's panels their shared tools: setters on a branch of the layout, the shown
 * hero, a sliding panel and a tappable card. The hero is asked of the screen on each call, so a
 * part sees the new record after a refresh. Slides and presses run as timed actions on a node, and
 * a slide reports its end through a callback.
 */
#include "game/servant/detail_part.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/director.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/common/resources.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "services/shortcuts.h"

namespace kingdom {

namespace {

constexpr float kPressedShare = 0.95f;
constexpr double kPressSeconds = 0.2;
constexpr int kPressTag = 1;
constexpr float kMaxStageRise = 130;
/// The list's button stands where the bubble's tail points.
constexpr float kListButtonY = 1150;

}  // namespace

Text& NodeScope::setText(std::string_view path, std::string_view text) const {
    Text& label = child<Text>(path);
    label.setString(text);
    return label;
}

ImageView& NodeScope::setImage(std::string_view path, std::string_view file) const {
    ImageView& image = child<ImageView>(path);
    UICommon::loadExternalTexture(&image, file);
    return image;
}

DetailPart::DetailPart(ServantDetailView& screen, std::string_view branch)
    : NodeScope(screen.stu().getChild(branch)), screen_(screen) {}

const DetailVariant& DetailPart::variant() const {
    return screen_.variant();
}

const ServantVO& DetailPart::hero() const {
    return *screen_.servantVo();
}

void SlidingPanel::toggle(std::function<void()> onArrival) {
    isOpen_ = !isOpen_;
    isMoving_ = true;
    panel_.setVisible(true);
    const float openY = dorv().director().insets().bottom;
    // Each slide starts at the opposite end, wherever the panel is now. With a travel of 600 and
    // an inset of 30, opening runs from -600 to 30 and closing from 30 to -600.
    panel_.setPosition(0, isOpen_ ? -travel_ : openY);
    const Vec2 end(0, isOpen_ ? openY : -travel_);
    panel_.runAction(act::sequence(act::easeSineIn(act::moveTo(kSlideSeconds, end)),
                                   act::call([this, onArrival = std::move(onArrival)] {
                                       // The flag drops before `onArrival`, so the callback
                                       // already finds the panel at rest. A closing panel is
                                       // hidden only here, because it must stay visible on its way
                                       // down.
                                       isMoving_ = false;
                                       panel_.setVisible(isOpen_);
                                       onArrival();
                                   })));
}

std::string levelText(double level) {
    return lang("servant.lv") + " " + numberText(level);
}

void makeCardTappable(Node& card, Widget& target, std::function<void()> onTap) {
    // The handler is copied for each call, so what it remembers lies outside it.
    const auto aim = std::make_shared<float>(card.scale());
    target.onTouch([&card, aim, rest = card.scale()](TouchPhase phase) {
        const float scale = phase == TouchPhase::Began ? rest * kPressedShare : rest;
        // `aim` holds the scale last asked for. Further phases of the same press ask for it again
        // and leave the running action alone.
        if (std::exchange(*aim, scale) == scale) return;
        card.stopActionByTag(kPressTag);
        card.runAction(act::scaleTo(kPressSeconds, scale), kPressTag);
    });
    target.onClick([onTap = std::move(onTap)] {
        playClick();
        onTap();
    });
}

float extraHeight() {
    return UICommon::mTotalHeight() - kDesignSize.height;
}

float stageRise() {
    // A screen 80 taller than the design gives 80, one 200 taller gives 130.
    return std::min(extraHeight(), kMaxStageRise);
}

float listButtonY() {
    return kListButtonY + stageRise();
}

}  // namespace kingdom
