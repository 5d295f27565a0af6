/*
 * Animates dialogs as they open and close, restyles their background and close button, and builds
 * speech bubbles, a darkening mask and a short notice. The "New" variants pick the node to scale,
 * preferably a panel's body, and leave the animation to the plain ones. A bubble is assembled by
 * `createDialog`, which places the frame, measures the text and then sizes the frame round it;
 * `dilagAction` is what pops such a node up and fades it.
 */
#include "gameui/common/dialogs.h"

#include <algorithm>

#include "engine/action/actions.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "gameui/common/preset_actions.h"
#include "gameui/common/rich_texts.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/rich_label.h"
#include "gameui/kit/studio_item.h"
#include "services/shortcuts.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

struct Background {
    std::string_view path;
    Rect capInsets;
};

constexpr Background kLargeBackground{"assetsRes/res/sudoku/sudoku115.png", {215, 226, 222, 234}};
constexpr Background kSmallBackground{"assetsRes/res/sudoku/bj_xiaotanchuang2.png", {235, 143, 243, 150}};
constexpr Background kBubbleFrame{"assetsRes/res/littleGmae/xiaoyouxizhonghe_bioati_1.png", {115, 48, 35, 27}};
constexpr Vec2 kCloseInset{42.5, 45};

constexpr float kClosedScale = 0.9f;
constexpr float kBubbleStartScale = 0.1f;

// Seconds.
constexpr double kCloseTime = 0.2;
constexpr double kFadeInTime = 0.6;
constexpr double kDarkenTime = 1.2;
constexpr double kNoticeTime = 3;
constexpr double kBubblePopTime = 0.5;
constexpr double kBubbleFadeTime = 0.2;

constexpr Size kBubblePadding{29, 26};  // both sides together
constexpr Vec2 kBubbleTextOffset{15.5, -13};

// Where the frame sits relative to the arrow, and how the arrow is turned, for one place on the
// bubble's edge. Both directions share the anchor and the rotation; the position and the vertical
// mirroring depend on which way the arrow points.
struct ArrowPlace {
    Vec2 frameAnchor;
    bool turned;
    bool mirroredX;
    Vec2 outwardFrame;
    bool outwardMirroredY;  // and the reverse when it points inward
    Vec2 inwardFrame;
};

// Looked up by `ap` less 1, so the order of the rows is part of the meaning of `ap`.
constexpr ArrowPlace kArrowPlaces[] = {
    {{0, 1}, true, false, {-20, -26}, true, {-76, -26}},  // top edge
    {{1, 1}, true, false, {20, -26}, false, {76, -26}},
    {{0, 1}, false, true, {25, 6}, true, {25, 62}},  // left edge
    {{0, 0}, false, true, {26, -6}, false, {26, -62}},
    {{1, 1}, false, false, {-26, 6}, true, {-26, 62}},  // right edge
    {{1, 0}, false, false, {-26, -6}, false, {-26, -62}},
    {{0, 0}, true, true, {-20, 25}, true, {-76, 25}},  // bottom edge
    {{1, 0}, true, true, {20, 25}, false, {76, 25}},
};

// The insets belong to the texture, so the two are changed together.
void setBackground(ImageView& image, const Background& background, Size size) {
    image.setContentSize(size);
    image.loadTexture(background.path);
    image.setCapInsets(background.capInsets);
}

// Gives null for a null item, for a node that is not a panel and for a panel no longer alive, so
// callers need only one check.
Widget* bodyOf(Node* item) {
    const auto* panel = dynamic_cast<PanelUI*>(item);
    return panel && panel->isAlive() ? &panel->body() : nullptr;
}

void placeArrow(Node& frame, Node& arrow, const BubbleInfo& info) {
    // Any other number leaves the frame and the arrow where they are.
    if (info.ap < 1 || info.ap > std::ssize(kArrowPlaces)) return;
    const ArrowPlace& place = kArrowPlaces[info.ap - 1];
    // With `ap` 1 and `ad` 1 the frame goes to (-20, -26) and the arrow gets a y scale of -1. Any
    // other `ad` gives (-76, -26) and a y scale of 1.
    const bool outward = info.ad == 1;
    frame.setAnchor(place.frameAnchor);
    frame.setPosition(outward ? place.outwardFrame : place.inwardFrame);
    arrow.setRotation(place.turned ? -90 : 0);
    // Unlike a flip, a negative scale leaves the tip where it is.
    arrow.setScale(place.mirroredX ? -1 : 1, place.outwardMirroredY == outward ? -1 : 1);
}

// `maxH` plays no part here: a rich text keeps its font size and the bubble grows with it.
std::unique_ptr<Node> makeRichBubbleText(const BubbleInfo& info, float width) {
    auto label = std::make_unique<RichLabel>(
        RichLabelOptions{.fontName = info.fn, .fontSize = info.fs, .fontColor = info.fc, .maxWidth = width});
    label->setString(info.s);
    return label;
}

std::unique_ptr<Node> makePlainBubbleText(const BubbleInfo& info, float width) {
    auto text = std::make_unique<Text>(info.s, TextStyle{.font = info.fn, .fontSize = info.fs, .color = info.fc});
    text->setContentSize({width, 0});
    if (!info.maxH) return text;
    // A `maxH` below `minH` is raised to it. With `minH` 60 and `maxH` 100 the text may be 100 -
    // 26 = 74 high.
    const float cap = std::max(info.minH, *info.maxH) - kBubblePadding.height;
    if (text->height() <= cap) return text;
    // From here the box has the cap as its height, so the loop measures the text itself. It
    // shrinks the font by 1 at a time and gives up at size 1, even if the text is still too high.
    text->setContentSize({width, cap});
    while (text->textSize().height > cap && text->fontSize() > 1) text->setFontSize(text->fontSize() - 1);
    return text;
}

}  // namespace

std::optional<std::pair<ImageView*, Button*>> resetDialogClosePos(Node*, ImageView* bg, Button* btn, int sizeType) {
    // An unset switch counts as on. When it is off nothing is touched, and the empty result tells
    // the caller so.
    if (!bg || !btn || !switchValue("resetDialogClosePos").flagOr(true)) {
        return std::nullopt;
    }
    const Size size = bg->contentSize();
    // The button becomes a child of the background because its position below is reckoned from the
    // background's corner.
    if (auto detached = btn->detach()) bg->addChild(std::move(detached));
    btn->setAnchor(kAnchorCenter);
    btn->setContentSize(btn->contentSize());
    btn->loadTexture("assetsRes/res/common/tyztc-gb-1.png");
    btn->loadTexturePressed("");
    btn->loadTextureDisabled("");
    // On a background of 600 by 800 the button's centre lands on (557.5, 755).
    btn->setPosition(Vec2(size.width, size.height) - kCloseInset);

    setBackground(*bg, sizeType == 1 ? kLargeBackground : kSmallBackground, size);
    bg->setTouchEnabled(true);
    return std::pair(bg, btn);
}

void openDialogAction(Node* item, float scale, double duration) {
    if (!item || !item->isAlive()) return;
    item->setScale(scale);
    dorv().command(GameKey::ka, duration);
    // The easing overshoots the full size a little before it settles at 1.
    item->runAction(act::easeBackOut(act::scaleTo(duration, 1)));
}

void openDialogActionNew(Node* item, float scale, double duration) {
    Widget* body = bodyOf(item);
    if (!body || body->name() != "Layer") return openDialogAction(item, scale, duration);
    // Scaling works about the anchor, so the body is centred first to grow from its middle. The
    // shift by half a screen makes up for this when a screen-sized body was anchored at its lower
    // left corner. A body that is already centred is not shifted again on the next opening.
    if (body->anchor() != kAnchorCenter) {
        body->setAnchor(kAnchorCenter);
        body->setPosition(body->position() + Director::current().size().center());
    }
    openDialogAction(body, scale, duration);
}

// The callback runs after the shrinking, and removing the dialog is left to it. For a null or dead
// item nothing runs, not even the callback.
void closeDialogAction(Node* item, std::function<void()> callback) {
    if (!item || !item->isAlive()) return;
    dorv().command(GameKey::ka, kCloseTime);
    item->runAction(
        act::sequence(act::easeBackIn(act::scaleTo(kCloseTime, kClosedScale)), act::call(std::move(callback))));
}

void closeDialogActionNew(Node* item, std::function<void()> callback) {
    Widget* body = bodyOf(item);
    // Unlike the opening, this takes a panel's body whatever its name.
    closeDialogAction(body ? body : item, std::move(callback));
}

void openFadeAction(PanelUI* stu) {
    Widget* body = bodyOf(stu);
    if (!body) return;
    // Without the cascade the children would stay fully visible while the body fades in.
    setCascadeOpacityEnabled(body, true);
    body->setOpacity(0);
    body->runAction(act::fadeIn(kFadeInTime));
}

// The mask takes touches while the parent darkens and is removed before the callback runs. Without
// a parent the callback is not called.
void maskBlackAction(Node* parent, std::function<void()> callback) {
    if (!parent) return;
    auto& mask = parent->add<Layout>(Size(Director::current().size().width, mTotalHeight() - Config().LIUDI));
    mask.setBackgroundColor(kBlack);
    mask.setTouchEnabled(true);
    mask.setOpacity(0);
    mask.runAction(act::sequence(act::fadeIn(kDarkenTime), act::call([&mask, callback = std::move(callback)] {
                                     mask.removeFromParent();
                                     callHandler(callback);
                                 })));
}

void showWindow8(Node* box, std::vector<RichElement> elements) {
    if (!box) return;
    Node& window = box->addChild(StudioItem::create("window/window8"));
    const Vec2 middle = Director::current().size().center();
    // The negative y puts the window in the middle of the screen for a box whose origin is the
    // screen's upper left corner.
    window.setPosition(middle.x, -middle.y);
    createRichText(&UITools::getChild(window, "box1"), std::move(elements));
    delayAndFadeOut(&window, kNoticeTime);
}

std::unique_ptr<Node> createDialog(const BubbleInfo& info) {
    auto bubble = std::make_unique<Node>();
    // Colour and opacity set on the bubble must reach the frame, arrow and text, or fading the
    // bubble would leave them visible.
    bubble->setCascadeColor(true);
    bubble->setCascadeOpacity(true);

    auto& frame = bubble->add<ImageView>();
    frame.setName("frame");
    frame.setTouchEnabled(info.cb != nullptr);
    frame.onClick(info.cb);
    auto& arrow = bubble->add<ImageView>("assetsRes/res/littleGmae/xiaoyouxizhonghe_bioati_2.png");
    arrow.setName("arrow");
    arrow.setAnchor({1, 0});
    // Has to come before the text is placed, since the frame's anchor and position decide the
    // bounding box read below.
    placeArrow(frame, arrow, info);

    const float width = info.w - kBubblePadding.width;
    // A single "<div" anywhere makes the whole text rich.
    const bool isRich = info.s.find("<div") != std::string::npos;
    Node& text = bubble->addChild(isRich ? makeRichBubbleText(info, width) : makePlainBubbleText(info, width));
    // The frame's height follows from the text, so the text is made first. With `w` 300 the text
    // is 271 wide; if it turns out 50 high and `minH` is 60, the frame becomes 76 high.
    setBackground(frame, kBubbleFrame, {info.w, std::max(info.minH, text.height() + kBubblePadding.height)});
    text.setName("text");
    text.setAnchor({0, 1});
    text.setPosition(Vec2(frame.boundingBox().x, frame.boundingBox().top()) + kBubbleTextOffset);
    return bubble;
}

// With a positive `hideTime` the bubble comes and goes for ever and `callback` is never used.
// Otherwise it shows once, then calls back; the node stays in place, faded out.
void dilagAction(Node* node, double showTime, double hideTime, std::function<void()> callback) {
    if (!node) return;
    const auto reset = [node] {
        node->setScale(kBubbleStartScale);
        node->setOpacity(kOpaque);
    };
    reset();
    auto showing = act::sequence(act::easeBackOut(act::scaleTo(kBubblePopTime, 1)), act::delay(showTime),
                                 act::fadeOut(kBubbleFadeTime));
    if (hideTime > 0) {
        // The reset makes the node opaque again, so it comes after the hidden pause, just before
        // the next pop. Showing for 3 seconds and hiding for 2 gives a round of 0.5 + 3 + 0.2 + 2
        // = 5.7 seconds.
        node->runAction(act::repeatForever(act::sequence(std::move(showing), act::delay(hideTime), act::call(reset))));
    } else {
        node->runAction(act::sequence(std::move(showing), act::call(std::move(callback))));
    }
}

}  // namespace kingdom::UICommon
