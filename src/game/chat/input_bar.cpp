/*
 * Keeps the chat's input field, its counter and the nodes around it in step with the text. Edits
 * by the player and by code both end in setEditBoxMes, which writes the text, counts it and refits
 * the box. Where the bar stands follows from one state, changed in curEditBoxSetFunc, while
 * slideTo animates the way to and from the emoji panel. The two meet in lowering_, a delayed
 * return to rest that any later change of state cancels.
 */
#include "game/chat/input_bar.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "base/number.h"
#include "base/utf8.h"
#include "engine/action/actions.h"
#include "engine/director.h"
#include "game/chat/chat_message.h"
#include "gameui/common/edit_boxes.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/tools.h"
#include "tolmmvc/config.h"

namespace kingdom {
namespace {

constexpr float kFontSize = 26;
constexpr Color kTextColor{255, 128, 0};
constexpr int kMaxLines = 4;
/// A last line that is fuller than this gets a spare one, since wrapping wastes the ends of lines.
constexpr float kFullLine = 0.6f;

constexpr float kEmojiPanelHeight = 450;
constexpr double kOpenSeconds = 0.25;
constexpr double kCloseSeconds = 0.35;
constexpr double kLoweringDelay = 0.02;

EditBox& makeBox(Node& panel) {
    EditBox& box = *UICommon::createEditBox(
        &panel, {.color = kTextColor, .fontSize = kFontSize, .maxLength = kInputMax, .placeholderColor = kWhite});
    // The orange text needs a darker ground than the usual field.
    box.setBackgroundImage("assetsRes/res/ui/inset_dark.png", kSliceInThirds);
    box.setAnchor(kAnchorBottomLeft);
    box.setPosition(0, 0);
    return box;
}

}  // namespace

// A text 1.5 boxes wide gets 2 lines, one of 1.7 gets 2 and a spare, one of 0.9 stays on 1. The
// clamp gives an empty text its one line and holds 3.7, which comes to 5, at 4.
int inputLinesFor(float widths) {
    const bool needsSpare = widths > 1 && widths - std::floor(widths) >= kFullLine;
    return std::clamp(toInt(std::ceil(widths)) + (needsSpare ? 1 : 0), 1, kMaxLines);
}

// The heights and the place stored here are those of a box with one line, so they must be read
// before the first setEditBoxMes can stretch anything.
InputBar::InputBar(PanelUI& stu)
    : bar_(stu.getChild("inputBox")),
      emojiPanel_(stu.getChild("emojiPanel")),
      emojiBackdrop_(stu.getChild("emojiLayer")),
      counter_(stu.getChild<Text>("counter")),
      box_(makeBox(stu.getChild("editPanel"))),
      lineSize_(box_.contentSize()),
      background_{stu.getChild("inputBg"), stu.getChild("inputBg").height()},
      frame_{stu.getChild("inputFrame"), stu.getChild("inputFrame").height()},
      partners_{stu.getChild("pChat"), stu.getChild("pChat").y()},
      ruler_("", box_.style()) {
    box_.onEdit(whileAlive(*this, [this](EditEvent event) { onEdit(event); }));
    setEditBoxMes("");
}

void InputBar::setVisible(bool visible) {
    bar_.setVisible(visible);
}

std::string InputBar::text() const {
    return tools::filterSpecChars(box_.text());
}

void InputBar::onEdit(EditEvent event) {
    if (event == EditEvent::Changed || event == EditEvent::Return) setEditBoxMes(text());
    if (event == EditEvent::Began || event == EditEvent::Changed) return curEditBoxSetFunc(State::Typing);

    // Any event other than Began and Changed lowers the bar, but only after a moment, so that a
    // new edit or the opening emoji panel can still cancel it.
    Scheduler& scheduler = Director::current().scheduler();
    scheduler.cancel(lowering_);
    lowering_ = scheduler.after(*this, kLoweringDelay, [this] { curEditBoxSetFunc(State::Resting); });
}

void InputBar::setEditBoxMes(std::string_view text) {
    box_.setText(text);
    counter_.setString(fmt::format("{}/{}", utf8::length(text), kInputMax));
    reSetEditBoxSize();
}

void InputBar::append(std::string_view code) {
    const std::string longer = text().append(code);
    if (utf8::length(longer) <= kInputMax) setEditBoxMes(longer);
}

void InputBar::putBack(std::string_view words) {
    const std::string typed = text();
    // After "hi" has been given back, a failed "there" makes it "hi there". Had the player changed
    // the box to "hi!", it would differ from givenBack_ and stay untouched.
    if (!typed.empty() && typed != givenBack_) return;
    std::string back = typed.empty() ? std::string(words) : fmt::format("{} {}", typed, words);
    if (utf8::length(back) > kInputMax) return;
    setEditBoxMes(back);
    givenBack_ = std::move(back);
}

void InputBar::reSetEditBoxSize() {
    ruler_.setString(box_.text());
    // Growth is measured from the one-line sizes, not the current ones, so repeated calls don't
    // add up: three lines always mean two line heights more.
    const float growth = lineSize_.height * static_cast<float>(inputLinesFor(ruler_.width() / lineSize_.width) - 1);
    box_.setContentSize({lineSize_.width, lineSize_.height + growth});
    for (const Follower& stretched : {background_, frame_}) {
        stretched.node.setContentSize({stretched.node.width(), stretched.start + growth});
    }
    partners_.node.setY(partners_.start + growth);
}

void InputBar::curEditBoxSetFunc(State state) {
    // The end of an earlier editing must not undo this.
    Director::current().scheduler().cancel(lowering_);
    // Asking for the present state leaves a running slide alone; only a real change stops it and
    // resets the emoji flags.
    if (std::exchange(state_, state) == state) return;
    bar_.stopAllActions();
    isEmojiMoving_ = false;
    emojiOpen_ = false;
    bar_.setY(state == State::Typing ? (Director::current().size().height - Config().LIUDI) / 2 : 0);
    emojiPanel_.setVisible(state == State::Emoji);
    emojiBackdrop_.setVisible(state == State::Emoji);
}

void InputBar::setEmojiState(bool open) {
    if (open == emojiOpen_ || isEmojiMoving_) return;
    // The state stays Emoji until the closing slide ends, which keeps the panel visible on its way
    // down.
    if (!open) return slideTo(0, kCloseSeconds, false);
    curEditBoxSetFunc(State::Emoji);
    slideTo(kEmojiPanelHeight, kOpenSeconds, true);
}

void InputBar::slideTo(float y, double seconds, bool open) {
    isEmojiMoving_ = true;
    bar_.runAction(act::sequence(act::moveTo(seconds, {bar_.x(), y}), act::call([this, open] {
                                     emojiOpen_ = open;
                                     isEmojiMoving_ = false;
                                     if (!open) curEditBoxSetFunc(State::Resting);
                                 })));
}

}  // namespace kingdom
