/*
 * Builds the marks that a widget carries during a wait: a word with running dots, and several
 * turning spinners. The two `WaitingMark` classes stay hidden and idle until `show` starts their
 * actions or their frame update, while the plain node from `getWaitingCircle2` starts its spinner
 * by itself. The `actBtnSetWaiting` pair adds a mark to a widget, centres it, calls `show` and
 * records it in the widget's `Waiting`.
 */
#include "gameui/common/waiting_marks.h"

#include <string>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/scheduler.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "gameui/common/text_fitting.h"

namespace kingdom::UICommon {
namespace {

constexpr Size kTextArea{120, 55};
constexpr double kDotSeconds = 0.2;
constexpr std::size_t kMostDots = 3;

constexpr float kSpinnerScale = 0.8f;
constexpr int kHiddenFrames = 10;
constexpr int kFramesPerStep = 3;
constexpr float kFrameStepDegrees = 36;
constexpr double kHiddenSeconds = 0.1;
constexpr double kStepSeconds = 0.015;
constexpr double kSteadyTurnSeconds = 2;

// Keeps the angle from 0 up to 360 instead of letting it grow as long as the wait lasts: 350 plus
// a step of 36 gives 26.
void turn(Node& node, float degrees) {
    node.setRotation(static_cast<float>(flooredMod(node.rotation() + degrees, 360)));
}

ImageView& addSpinner(Node& holder) {
    auto& spinner = holder.add<ImageView>("assetsRes/res/extra/extra68.png");
    spinner.setScale(kSpinnerScale);
    spinner.setVisible(false);
    return spinner;
}

class WaitingText final : public WaitingMark {
public:
    WaitingText()
        : base_(lang("activity.loading")),
          text_(add<Text>(base_, TextStyle{.font = "assetsRes/ttf/Cardo-Bold.ttf", .fontSize = 24, .outlineSize = 2})) {
        fitLongestState();
        text_.setContentSize(kTextArea);
        text_.setHorizontalAlignment(HAlign::Center);
        text_.setVerticalAlignment(VAlign::Center);
        shrinkFontSize(&text_);
        text_.setVisible(false);
    }

    void show() override {
        // Without this, a second `show` would leave two loops adding dots.
        text_.stopAllActions();
        text_.setVisible(false);
        dots_ = 0;
        // The count is read before it is raised, so the dots run 0, 1, 2, 3 and back to 0. The
        // word appears after 0.2 seconds, the first call at 0.4 adds no dot, and the first dot
        // comes at 0.6.
        const auto addDot = [this] { text_.setString(base_ + std::string(dots_++ % (kMostDots + 1), '.')); };
        text_.runAction(act::sequence(act::delay(kDotSeconds), act::show(),
                                      act::repeatForever(act::sequence(act::delay(kDotSeconds), act::call(addDot)))));
    }

private:
    /// The dots must not break the word.
    void fitLongestState() {
        text_.setString(base_ + std::string(kMostDots, '.'));
        setMaxWidthForText(&text_, kTextArea.width);
        text_.setString(base_);
    }

    /// Its word is a child of it, as is the other mark's spinner: neither draws anything itself.
    bool drawsAsRecorded() const override { return true; }

    // Must stay declared before `text_`, which is built from it: members are initialised in the
    // order of declaration.
    std::string base_;
    Text& text_;
    std::size_t dots_ = 0;
};

class WaitingCircle final : public WaitingMark {
public:
    void show() override {
        spinner_.setVisible(false);
        frames_ = 0;
        setUpdate([this](double) {
            // Visible from the 11th frame on. The turning has begun by then: 36 degrees on every
            // third frame, so a full round takes 30 frames.
            spinner_.setVisible(++frames_ > kHiddenFrames);
            if (frames_ % kFramesPerStep == 0) turn(spinner_, kFrameStepDegrees);
        });
    }

private:
    bool drawsAsRecorded() const override { return true; }

    ImageView& spinner_ = addSpinner(*this);
    int frames_ = 0;
};

// Ownership passes to the widget; the pointer given back is good only while the mark lives there.
WaitingMark* showOn(Node& widget, std::unique_ptr<WaitingMark> made) {
    WaitingMark& mark = widget.addChild(std::move(made));
    mark.setPosition(widget.contentSize().center());
    mark.show();
    widget.attach<Waiting>().waitingCircle = &mark;
    return &mark;
}

}  // namespace

std::unique_ptr<WaitingMark> getWaitingText() {
    return std::make_unique<WaitingText>();
}

std::unique_ptr<WaitingMark> getWaitingCircle() {
    return std::make_unique<WaitingCircle>();
}

std::unique_ptr<Node> getWaitingCircle2() {
    auto mark = std::make_unique<Node>();
    ImageView& spinner = addSpinner(*mark);
    nodeDelayCall(spinner, kHiddenSeconds, [&spinner] {
        spinner.setVisible(true);
        // With the default step of 5 degrees a round takes 72 steps, or about 1.08 seconds.
        getWaitingCircle3(&spinner, kStepSeconds);
    });
    return mark;
}

// Does not stop a turning that was started before, so a second call on the same node adds to its
// speed.
void getWaitingCircle3(Node* node, double interval, float step) {
    if (!node) return;
    node->runAction(
        act::repeatForever(act::sequence(act::delay(interval), act::call([node, step] { turn(*node, step); }))));
}

void getWaitingCircle4(Node* node) {
    if (node) node->runAction(act::repeatForever(act::rotateBy(kSteadyTurnSeconds, 360)));
}

WaitingMark* actBtnSetWaiting(Node* widget) {
    return widget ? showOn(*widget, getWaitingCircle()) : nullptr;
}

WaitingMark* actBtnSetWaiting2(Node* widget) {
    return widget ? showOn(*widget, getWaitingText()) : nullptr;
}

}  // namespace kingdom::UICommon
