#include "gameui/common/text_fitting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/number.h"
#include "base/string_tools.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "gameui/common/toolkit_font.h"

namespace kingdom::UICommon {
namespace {

// Floor for fitting by width: the size falls by 1 at a time and stops here even if the text is
// still too wide.
constexpr float kSmallestSize = 1;
constexpr float kSmallestWrappedSize = 12;
constexpr float kButtonMargin = 10;

/// Hands `shrink` one size after another below `size` for as long as `measure` exceeds `limit`.
template <class Measure, class Shrink>
void shrinkToWidth(float size, float limit, Measure measure, Shrink shrink) {
    while (size > kSmallestSize && measure() > limit) shrink(size = std::max(size - 1, kSmallestSize));
}

// Leaves `text` in the ruler. A caller that measures with a visible label must set its real string
// again afterwards.
float widthOf(Text& ruler, std::string_view text) {
    ruler.setString(text);
    return ruler.width();
}

/// A label that looks like `item`, laid out in `box`.
std::unique_ptr<Text> labelLike(const Text& item, Size box) {
    auto label = std::make_unique<Text>("", item.style());
    label->setHorizontalAlignment(item.horizontalAlignment());
    label->setVerticalAlignment(item.verticalAlignment());
    label->setAnchor(item.anchor());
    label->setContentSize(box);
    label->setString(item.string());
    return label;
}

// Keeps the item's width and gives no height, so that the label's own height tells how much room
// the wrapped text needs.
std::unique_ptr<Text> measuringLabel(const Text& item) {
    return labelLike(item, {item.width(), 0});
}

/// The toolkit font and the names that stand for a system font can always be had.
bool lacksFontFile(const Text& item) {
    // Only names ending in ".ttf" or ".otf" are looked up as files; other names pass without a
    // look-up.
    const std::string& font = item.fontName();
    return font != kToolkitFont && (font.ends_with(".ttf") || font.ends_with(".otf")) &&
           !Director::current().files().exists(font);
}

/// `words` joined by spaces, and by a line feed wherever a line would reach `width`.
std::string wrapAtSpaces(Text& ruler, const std::vector<std::string_view>& words, float width) {
    std::string wrapped(words.front());
    std::size_t lineStart = 0;
    for (std::size_t index = 1; index < words.size(); ++index) {
        const std::size_t space = wrapped.size();
        wrapped.append(" ").append(words[index]);
        if (widthOf(ruler, std::string_view(wrapped).substr(lineStart)) < width) continue;
        wrapped[space] = '\n';
        lineStart = space + 1;
    }
    return wrapped;
}

/// Fills rows of one width with tokens.
struct RowCounter {
    double rowWidth;
    double left = rowWidth;
    double rows = 1;

    // With rows of 100, a token of 60 leaves 40. One of 50 then opens row 2 and leaves 50.
    void place(double width) {
        if (width <= left) {
            left -= width;
            return;
        }
        const double taken = std::ceil(width / rowWidth);
        // A token wider than a row starts in the current row if that is still untouched: 250 on a
        // fresh row of 100 takes three rows, adds two to the count and leaves 50.
        rows += left == rowWidth ? taken - 1 : taken;
        left = taken * rowWidth - width;
    }
};

}  // namespace

void setMaxWidthForText(Text* text, float limit, std::optional<float> startSize) {
    if (text && startSize) text->setFontSize(*startSize);
    setMaxWidthForTextAll({text}, limit);
}

// One null entry makes the whole call do nothing, which is how `setMaxWidthForText` gets by
// without its own test. The search starts from the first text's size and gives each step to all:
// 24 and 30, if too wide together, both become 23. Texts that already fit keep their sizes and
// alignment.
void setMaxWidthForTextAll(const std::vector<Text*>& texts, float limit) {
    if (texts.empty() || std::find(texts.begin(), texts.end(), nullptr) != texts.end()) return;
    const auto totalWidth = [&] {
        float total = 0;
        for (const Text* text : texts) total += text->width();
        return total;
    };
    shrinkToWidth(texts.front()->fontSize(), limit, totalWidth, [&](float size) {
        for (Text* text : texts) {
            text->setFontSize(size);
            text->setVerticalAlignment(VAlign::Center);
        }
    });
}

void setMaxWidthForTextDouble(Text* first, Text* second, float limit) {
    setMaxWidthForTextAll({first, second}, limit);
}

void setMaxWidthForButtom(Button* button) {
    if (!button) return;
    Text& title = button->title();
    shrinkToWidth(
        title.fontSize(), button->width() - kButtonMargin, [&] { return title.width(); },
        [&](float size) { title.setFontSize(size); });
}

void setMaxWidthForTextField(EditBox* editBox, float limit) {
    if (!editBox) return;
    // The placeholder is measured on a separate text in the same font, and both sizes are lowered
    // in step.
    Text ruler(editBox->placeholder(), {.font = editBox->style().font, .fontSize = editBox->placeholderFontSize()});
    shrinkToWidth(
        ruler.fontSize(), limit, [&] { return ruler.width(); },
        [&](float size) {
            ruler.setFontSize(size);
            editBox->setPlaceholderFontSize(size);
        });
}

void setMaxWidthForText2(Text* text, float limit, std::optional<float> startScale) {
    if (!text) return;
    if (startScale) text->setScale(*startScale);
    // Sets the scale outright, replacing `startScale`: a width of 300 with a limit of 200 gives
    // two thirds. The second test avoids dividing by a width of zero.
    if (text->width() > limit && text->width() > 0) text->setScale(limit / text->width());
}

void setMaxFontSizeForText(Text* field, float width, float height) {
    if (!field || field->fontSize() <= kSmallestSize) return;
    // A copy, because `words` points into it while the field's own string is overwritten by
    // measuring and wrapping.
    const std::string text = field->string();
    const std::vector<std::string_view> words = split(text, ' ');
    const auto shrink = [field] {
        if (field->fontSize() <= kSmallestSize) return false;
        field->setFontSize(field->fontSize() - 1);
        return true;
    };
    // First the size must let each single word fit the width, since wrapping cannot split a word.
    for (const std::string_view word : words) {
        while (widthOf(*field, word) > width && shrink()) {
        }
    }
    do {
        // Wrapped anew at each size, because smaller letters may need fewer lines. This also puts
        // the full text back after the measuring.
        field->setString(wrapAtSpaces(*field, words, width));
    } while (field->height() > height && shrink());
}

void shrinkFontSize(Text* item, std::optional<float> startSize) {
    if (!item) return;
    if (startSize) item->setFontSize(*startSize);
    // Comes after `startSize`, which therefore applies even if the font file is missing and no
    // fitting takes place.
    if (lacksFontFile(*item)) return;
    const std::unique_ptr<Text> label = measuringLabel(*item);
    if (label->height() <= item->height()) return;
    do {
        label->setFontSize(label->fontSize() - 1);
    } while (label->height() > item->height() && label->fontSize() > kSmallestWrappedSize);
    // Steps of 1 can jump past the floor: 14.5 may fall to 13.5, 12.5 and 11.5, and the item then
    // gets 12.
    item->setFontSize(std::max(label->fontSize(), kSmallestWrappedSize));
}

void setfontSizeAccordingToTheLanguage(std::string_view language, Text* text, float fontSize) {
    if (text && LANGUAGE() == language) text->setFontSize(fontSize);
}

void createLableLineHeight(Text* item, float lineHeight) {
    if (!item || !item->parent() || lacksFontFile(*item)) return;
    Text& label = item->parent()->addChild(labelLike(*item, item->contentSize()), item->zOrder());
    label.setLineHeight(lineHeight);
    label.setPosition(item->position());
    label.setName("shrinkLabel");
    // The item stays in the tree but is blank, and the sibling shows the text from now on. Later
    // changes to the item's string do not reach it.
    item->setString("");
}

void setTextOverHeightScroll(Text* text) {
    if (!text || !text->parent()) return;
    const Size whole{text->width(), measuringLabel(*text)->height()};
    if (whole.height <= text->height()) return;

    // The view takes over the text's place, anchor, box and depth, so these must be read before
    // the text is altered below. The text's parent is also needed before `detach`.
    ScrollView& view = text->parent()->addChild(std::make_unique<ScrollView>(), text->zOrder());
    view.setAnchor(text->anchor());
    view.setPosition(text->position());
    view.setContentSize(text->contentSize());
    view.setInnerSize(whole);
    view.setClipping(true);
    view.setScrollBarEnabled(false);
    view.setTouchEnabled(true);

    // Bottom left at the origin, with the size of the inner area, so the text fills the scrolled
    // content exactly.
    text->setAnchor(kAnchorBottomLeft);
    text->setPosition({});
    text->setContentSize(whole);
    view.addChild(text->detach());
}

std::optional<float> testHeight(const Text* item) {
    if (!item) return std::nullopt;
    return measuringLabel(*item)->height();
}

float setCountRowTxt(Text* text, std::string_view content, std::optional<float> rowWidth, float startHeight,
                     float minHeight) {
    if (!text) return 0;
    const float width = rowWidth.value_or(text->width());
    // The width must be set before measuring, as the measuring label takes it from the text.
    text->setContentSize({width, startHeight});
    text->setString(content);
    const float height = std::max(measuringLabel(*text)->height(), minHeight);
    text->setContentSize({width, height});
    return height;
}

int mCountTxtRows(const Text* text, std::string_view line, float rowWidth) {
    if (!text || !(rowWidth > 0)) return 1;
    Text ruler("", text->style());
    // The difference between the two strings isolates what a space adds between characters.
    const float spaceWidth = widthOf(ruler, "1 1") - widthOf(ruler, "11");
    const std::vector<std::string_view> words = split(line, ' ');
    RowCounter counter{rowWidth};
    for (std::size_t index = 0; index < words.size(); ++index) {
        // One space per gap, so several spaces in a row each take room although the words between
        // them are empty.
        if (index > 0) counter.place(spaceWidth);
        if (!words[index].empty()) counter.place(widthOf(ruler, words[index]));
    }
    return toInt(counter.rows);
}

int mCountTxtRowsByDec(const Text* text, std::string_view content, float rowWidth) {
    double rows = 0;
    // Each line counts as at least one row, including a blank one.
    for (const std::string_view line : split(content, '\n')) rows += mCountTxtRows(text, line, rowWidth);
    return toInt(rows);
}

std::pair<std::string_view, std::string_view> mSplitFirstChar(std::string_view text) {
    const unsigned char lead = text.empty() ? 0 : text.front();
    // `substr` stops at the end of the text, so a character that is cut short yields what is left
    // of it. Non-empty text always gives at least one byte, which lets a loop over the rest come
    // to an end.
    const std::string_view first = text.substr(0, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1);
    return {first, text.substr(first.size())};
}

void resetPosByText(const Node* leading, Node* following, float gap) {
    if (!leading || !following) return;
    following->setAnchor({0, 1});
    // Puts the top left corner of `following` at the top right corner of `leading`. With x = 100,
    // width 80, anchor 0.5, gap 10 and scale 1 that is 100 + 40 + 10 = 150. The gap is scaled
    // along with `leading`.
    following->setPosition(leading->x() + (leading->width() * (1 - leading->anchor().x) + gap) * leading->scaleX(),
                           leading->y() + leading->height() * (1 - leading->anchor().y) * leading->scaleY());
}

void ControlAlign(const Node* start, const std::vector<Node*>& pool, float gap) {
    if (!start) return;
    const Node* previous = start;
    for (Node* node : pool) {
        if (!node) continue;
        // Ignores anchors, so the gap comes out exact for nodes anchored at their left edge. From
        // x = 10, width 50, scale 2 and gap 5, the next node stands at 115. Null entries are
        // passed over and leave no hole.
        node->setX(previous->x() + previous->width() * previous->scaleX() + gap);
        previous = node;
    }
}

float autoScale(float scale, float otherScale) {
    const float ratio = Director::current().size().height / kDesignSize.height;
    // `otherScale` counts only on screens taller than the design: with 0.5 and 0.9, a ratio of 1.2
    // gives 0.54 and one of 0.8 gives 0.4.
    return ratio * scale * (ratio > 1 ? otherScale : 1);
}

}  // namespace kingdom::UICommon
