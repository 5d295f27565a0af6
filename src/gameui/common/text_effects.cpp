/*
 * Builds texts out of single letters or growing prefixes: a timed fade-in, a typewriter effect and
 * lettering along a curve. The fade-in creates all its letters at once, transparent, and a
 * scheduler timer then walks through them. The typewriter keeps its progress in an attachment on
 * the label, which the per-frame update and `flashTextEd` share. The arc is laid out once and has
 * no running state, but it also shifts the node itself.
 */
#include "gameui/common/text_effects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "base/number.h"
#include "base/utf8.h"
#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/director.h"
#include "engine/scheduler.h"

namespace kingdom::UICommon {
namespace {

constexpr double kLetterFadeSeconds = 0.2;
constexpr double kFramesPerFlashStep = 12;

constexpr Vec2 kArcStart{-210, 100};
constexpr Vec2 kArcEnd{210, 100};
constexpr float kLetterTurn = 1.08f;  // degrees from one letter to the next
constexpr float kEvenArcTurn = 5;

// The pen starts at the node's top edge and drops by one font size before each line, because
// letters are anchored at their bottom left. With height 100 and size 20 the lines stand at 80 and
// 60. Spaces create no node and only advance the pen by half the font size, so the timer spends no
// step on them.
std::vector<Weak<Text>> addHiddenLetters(Node& node, const WrappedLines& lines, Color color) {
    const TextStyle style{.font = lines.fontName, .fontSize = lines.fontSize, .color = color};
    std::vector<Weak<Text>> letters;
    Vec2 pen{0, node.height()};
    for (const std::string& line : lines.strTable) {
        pen = {0, pen.y - lines.fontSize};
        for (const std::string& character : stringToChar_(line).first) {
            if (character == " ") pen.x += lines.fontSize / 2;
            if (character == " " || character == "\n") continue;
            Text& letter = node.add<Text>(character, style);
            letter.setAnchor(kAnchorBottomLeft);
            letter.setPosition(pen);
            letter.setOpacity(0);
            pen.x += letter.width();
            letters.emplace_back(&letter);
        }
    }
    return letters;
}

/// By the first byte alone, which may promise up to six bytes.
std::size_t promisedSize(char lead) {
    // The byte's leading one bits give the length: 0xE4 has three and promises three bytes. ASCII
    // has none and is raised to 1, so each step makes progress.
    return std::clamp(std::countl_one(static_cast<unsigned char>(lead)), 1, 6);
}

// A quadratic Bézier curve whose middle control point lies at x = 0. With a control height of 200
// its top, at t = 0.5, is 25 + 100 + 25 = 150.
Vec2 arcPoint(float t, float controlHeight) {
    return kArcStart * ((1 - t) * (1 - t)) + Vec2{0, controlHeight} * (2 * t * (1 - t)) + kArcEnd * (t * t);
}

/// In steps of `kLetterTurn`, for letter `position` of `count`.
int turnSteps(int position, int count) {
    const int middle = count / 2;
    return count % 2 == 1 && position >= middle ? position - middle : position - middle - 1;
}

}  // namespace

std::unique_ptr<Text> createText2(std::string_view text, float fontSize, std::string_view font) {
    return std::make_unique<Text>(text, TextStyle{.font = std::string(font), .fontSize = fontSize});
}

void createText(Widget* node, const WrappedLines& lines, std::optional<double> lettersPerSecond, Color color) {
    if (!node) return;
    std::vector<Weak<Text>> letters = addHiddenLetters(*node, lines, color);
    // The negated comparison also turns away a rate that is not a number. The letters exist by
    // then and remain transparent, and no `LetterReveal` is attached.
    if (letters.empty() || !lettersPerSecond || !(*lettersPerSecond > 0)) return;

    Scheduler& scheduler = Director::current().scheduler();
    // Shared because `stop` is copied into the timer's own callback before `every` has returned
    // the id.
    const auto timer = std::make_shared<TimerId>();
    const auto stop = [&scheduler, timer] { scheduler.cancel(*timer); };
    *timer = scheduler.every(*node, 1 / *lettersPerSecond,
                             [letters = std::move(letters), next = std::size_t{0}, stop]() mutable {
                                 if (letters[next]) letters[next]->runAction(act::fadeIn(kLetterFadeSeconds));
                                 // Stopping right after the last letter keeps `next` inside the
                                 // list; `letters` is known not to be empty.
                                 if (++next == letters.size()) stop();
                             });
    node->attach<LetterReveal>().closeJump = stop;
    node->setTouchEnabled(true);
    node->onClick(stop);
}

void flashText(Text* label, std::string_view text, double step, std::function<void()> callback) {
    if (!label) return;
    label->attach<FlashText>().left = text.size();
    // A step of 0.2 gives ceil(2.4) = 3 frames. The lower bound of 1 prevents a division by zero
    // in the remainder below.
    const int period = std::max(1, toInt(std::ceil(kFramesPerFlashStep * step)));
    label->setUpdate([label, period, text = std::string(text), callback = std::move(callback)](double) {
        FlashText& reveal = *label->attachment<FlashText>();
        if (++reveal.id % period != 0) return;
        // Taken before the prefix grows, so the whole text stands for one step before the
        // callback. After `flashTextEd` it is already true on the next step, which then shows the
        // text and calls back together.
        const bool wasWhole = reveal.left == 0;
        // The minimum keeps `left` from wrapping below zero when the text breaks off inside a
        // character.
        if (!wasWhole) reveal.left -= std::min(reveal.left, promisedSize(text[text.size() - reveal.left]));
        label->setString(utf8::repaired(std::string_view(text).substr(0, text.size() - reveal.left)));
        if (!wasWhole || !callback) return;
        reveal.idOver = true;
        label->clearUpdate();
        callback();
    });
}

void flashTextEd(Text* label) {
    if (FlashText* reveal = label ? label->attachment<FlashText>() : nullptr) reveal->left = 0;
}

void createAcrLabel(Node* node, std::string_view text, const ArcStyle& style) {
    if (!node) return;
    node->removeAllChildren();
    const TextStyle look{.font = style.font,
                         .fontSize = style.fontSize,
                         .color = style.color,
                         .outlineSize = style.outlineColor ? style.outlineSize : 0,
                         .outlineColor = style.outlineColor.value_or(kBlack)};
    if (tools::mNoRingTypeLang()) {
        node->add<Text>(text, look);
        return;
    }

    const std::vector<std::string> characters = stringToChar_(text).first;
    const int count = static_cast<int>(characters.size());
    const int odd = count % 2;
    // An odd count leaves out the curve's first sample, an even one its last.
    const auto sample = [&](int position) {
        return arcPoint(static_cast<float>(position - 1 + odd) / static_cast<float>(count), style.controlHeight);
    };
    const int anchor = count / 2 + odd;
    for (int position = 1; position <= count; ++position) {
        Text& letter = node->add<Text>(characters[position - 1], look);
        // Only the height follows the curve; across, letters are evenly spaced from the anchor
        // letter. For four letters at the default style the anchor is letter 2, at t = 0.25: x =
        // -105 and y = 137.5 - 200 + 50 = -12.5, with its neighbours at -137 and -73.
        letter.setPosition(sample(anchor).x + static_cast<float>(position - anchor) * style.spacing,
                           sample(position).y - style.controlHeight + style.fontSize);
        if (count > 1) letter.setRotation(static_cast<float>(turnSteps(position, count)) * kLetterTurn);
    }
    // With no letters `sample` has not run either, so its division by `count` never meets zero.
    if (count <= 1) return;
    node->setY(node->y() + style.verticalShift);
    if (odd) return;
    node->setX(node->x() + style.spacing);
    node->setRotation(node->rotation() + kEvenArcTurn);
}

}  // namespace kingdom::UICommon
