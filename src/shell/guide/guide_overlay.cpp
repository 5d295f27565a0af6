#include "shell/guide/guide_overlay.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/scene/shapes.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"
#include "tolmmvc/config.h"

namespace kingdom {
namespace {

constexpr Color kDimming{12, 8, 20, 150};
constexpr float kFrameMargin = 12;  // the frame's glow lies outside the highlight
constexpr float kRibbonRise = 40;
constexpr Size kPointSize{8, 8};
constexpr float kHandReach = 70;  // to the right of and below its tip
constexpr float kBoxGap = 16;
constexpr float kTextInset = 30;
constexpr double kPulseSeconds = 0.7;
constexpr float kPulseOpacity = 130;

constexpr std::array kExplainerEmblems{"sword", "book", "scroll", "heart", "coin", "wheat", "helmet"};
constexpr std::array kAttributeNames{"servant.txtForce", "servant.txtBrains", "servant.txtPolitical",
                                     "servant.txtCharm"};
constexpr int kAttributes = 4;

void addFrame(Node& parent, const Rect& area) {
    Node& frame = parent.addChild(StudioItem::create("guide.frame"));
    frame.setContentSize({area.width + 2 * kFrameMargin, area.height + 2 * kFrameMargin});
    frame.setPosition(area.center());
    frame.runAction(
        act::repeatForever(act::sequence(act::fadeTo(kPulseSeconds, kPulseOpacity), act::fadeTo(kPulseSeconds, 255))));
}

}  // namespace

GuideOverlay::GuideOverlay(Node& layer) : root_(layer.add()), looks_(root_.add()), hole_(&root_.add<Widget>()) {
    root_.setContentSize(layer.contentSize());
    root_.setVisible(false);
    hole_->setName("guideHole");
    hole_->setAnchor(kAnchorBottomLeft);
    point_ = &hole_->add<Widget>();
    point_->setName("guidePoint");
    point_->setContentSize(kPointSize);

    Director::current().animations().addFile("armature/shouzhi.ExportJson");
    if (auto hand = FrameAnimation::create("shouzhi")) {
        hand->playWithIndex(0);
        hand->setPosition(kPointSize.center());
        hand_ = &point_->addChild(std::move(hand));
    }
}

void GuideOverlay::show(const GuideStep& step) {
    looks_.removeAllChildren();
    dimAround(step);
    if (step.say) showSpeech(step, *step.say);
    if (step.mes) showExplainer(step, *step.mes);

    const Vec2 target = step.hand.value_or(step.inner.value_or(step.area).center());
    hole_->setPosition(step.area.origin());
    hole_->setContentSize(step.area.size());
    point_->setPosition(target - step.area.origin());
    wantsHand_ = !step.shuoming && !step.drag;
    if (hand_) hand_->setScale(target.x > root_.width() - kHandReach ? -1 : 1, target.y < kHandReach ? -1 : 1);
}

Vec2 GuideOverlay::pointInWorld() const {
    return point_->worldBox().center();
}

void GuideOverlay::setVisible(bool visible) {
    root_.setVisible(visible);
}

void GuideOverlay::setInviting(bool inviting) {
    hole_->setTouchEnabled(inviting);
    point_->setVisible(inviting);
    if (hand_) hand_->setVisible(wantsHand_);
}

void GuideOverlay::dimAround(const GuideStep& step) {
    // A window has a frame of its own, and a title ribbon that stands out above it.
    const bool isWindow = step.inner && step.say;
    Rect area = step.area;
    if (isWindow) area.height += kRibbonRise;
    if (!step.noMark) {
        const Rect all{0, -Config().LIUDI, root_.width(), root_.height() + Config().LIUDI};
        // Four layers round the area, which a frame's record follows as it moves or fades.
        for (const Rect& part :
             {Rect{0, all.y, all.width, area.y - all.y}, Rect{0, area.top(), all.width, all.top() - area.top()},
              Rect{0, area.y, area.x, area.height},
              Rect{area.right(), area.y, all.width - area.right(), area.height}}) {
            if (part.isEmpty()) continue;
            looks_.add<ColorLayer>(kDimming, part.size()).setPosition(part.origin());
        }
    }
    if (!isWindow && !area.isEmpty()) addFrame(looks_, area);
    if (step.inner) addFrame(looks_, *step.inner);
}

void GuideOverlay::showSpeech(const GuideStep& step, const GuideSpeech& say) {
    Node& box = looks_.addChild(StudioItem::create("guide.speech"));
    auto& adviser = UITools::getChild(box, "adviser");
    if (say.useH > 0 && say.useH < box.height()) {
        // A box lowered to fit under something holds the whole adviser, whose hat would otherwise reach into it.
        const float room = say.useH - 2 * adviser.y();
        if (room > 0 && room < adviser.boundingBox().height) adviser.setScale(room / adviser.boundingBox().height);
    }
    if (say.useH > 0) box.setContentSize({box.width(), say.useH});

    auto& text = UITools::getChild<Text>(box, "text");
    const float left = say.pass ? kTextInset : text.x();
    text.setPosition(left, box.height() / 2);
    text.setContentSize({box.width() - left - kTextInset, box.height() - kTextInset});
    text.setString(say.txt);
    adviser.setVisible(!say.pass);
    UITools::getChild(box, "more").setVisible(step.shuoming != 0);
    place(box, say.useY, step);
}

void GuideOverlay::showExplainer(const GuideStep& step, const GuideExplainer& mes) {
    if (mes.item < 1 || mes.item > static_cast<int>(kExplainerEmblems.size())) return;
    const auto emblemOf = [](int item) {
        return fmt::format("assetsRes/res/ui/icon/{}.png", kExplainerEmblems[static_cast<std::size_t>(item - 1)]);
    };

    Node& box = looks_.addChild(StudioItem::create("guide.explainer"));
    UITools::getChild<ImageView>(box, "emblem").loadTexture(emblemOf(mes.item));
    UITools::getChild<Text>(box, "title")
        .setString(mes.item <= kAttributes ? lang(kAttributeNames[static_cast<std::size_t>(mes.item - 1)])
                                           : lang(fmt::format("guide.explainName_{}", mes.item)));
    UITools::getChild<Text>(box, "text")
        .setString(mes.txt.empty() ? lang(fmt::format("guide.explain_{}", mes.item)) : mes.txt);
    place(box, mes.useY, step);
}

/// Keeps the box on the screen and off the control that is to be pressed.
void GuideOverlay::place(Node& box, float useY, const GuideStep& step) const {
    const float highest = root_.height() - Config().LIUHAI - box.height();
    box.setPosition(root_.width() / 2, std::clamp(useY, 0.f, highest));
    const Rect control = step.inner.value_or(step.area);
    if (control.isEmpty() || box.boundingBox().intersection(control).isEmpty()) return;
    if (const float below = control.y - kBoxGap - box.height(); below >= 0) {
        box.setY(below);
    } else if (const float above = control.top() + kBoxGap; above <= highest) {
        box.setY(above);
    }
}

}  // namespace kingdom
