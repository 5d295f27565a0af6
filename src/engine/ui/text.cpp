/*
 * Lays out a styled string, shrinks it where a fit asks for that, and keeps a mesh of its glyphs
 * for drawing. Changes to text, font, line height, box or fit go through `measure`, which builds
 * the layout at once, sizes the node and marks the mesh stale. Colour, outline, shadow and
 * alignment only mark the mesh. `buildDrawn` makes a stale mesh again, so several changes before a
 * draw cost one build.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"

namespace kingdom {

namespace {

constexpr float kSmallestFitShare = 0.5f;
/// A text may exceed its box by this much unnoticed: the first and last lines have room to spare.
constexpr float kHeightSlackEms = 0.1f;

}  // namespace

Text::Text(std::string_view text, TextStyle style) : text_(displayable(text)) {
    applyStyle(std::move(style));
}

void Text::setString(std::string_view text) {
    // The same text still goes on when glyphs have colours of their own, since setting a text has
    // to drop them.
    if (text == text_ && glyphColors_.empty()) return;
    text_ = displayable(text);
    glyphColors_.clear();
    measure();
}

// Each setter leaves a label that it would not change alone, so that a screen which sets what it shows in every frame
// draws it anew only when it changes.

void Text::setStyle(TextStyle style) {
    // Done before the comparison because the stored size went through the same step; a raw size
    // that it alters would look like a change.
    style.fontSize = usableFontSize(style.fontSize);
    if (style == style_) return;
    applyStyle(std::move(style));
}

void Text::applyStyle(TextStyle style) {
    style_ = std::move(style);
    style_.fontSize = usableFontSize(style_.fontSize);
    measure();
}

void Text::setFontName(std::string_view name) {
    if (name == style_.font) return;
    style_.font = name;
    measure();
}

void Text::setFontSize(float size) {
    const float usable = usableFontSize(size);
    if (usable == style_.fontSize) return;
    style_.fontSize = usable;
    measure();
}

void Text::setTextColor(Color color) {
    if (color == style_.color) return;
    style_.color = color;
    redrawGlyphs();
}

void Text::setOutline(Color color, float size) {
    if (color == style_.outlineColor && size == style_.outlineSize) return;
    style_.outlineColor = color;
    style_.outlineSize = size;
    redrawGlyphs();
}

void Text::setShadow(Color color, Vec2 offset) {
    if (color == style_.shadowColor && offset == style_.shadowOffset) return;
    style_.shadowColor = color;
    style_.shadowOffset = offset;
    redrawGlyphs();
}

void Text::setHorizontalAlignment(HAlign align) {
    if (align == horizontal_) return;
    horizontal_ = align;
    redrawGlyphs();
}

void Text::setAlignedToStart(bool fromStart) {
    if (fromStart == fromStart_) return;
    fromStart_ = fromStart;
    redrawGlyphs();
}

void Text::setVerticalAlignment(VAlign align) {
    if (align == vertical_) return;
    vertical_ = align;
    redrawGlyphs();
}

void Text::setLineHeight(float height) {
    if (height == lineHeight_) return;
    lineHeight_ = height;
    measure();
}

void Text::setContentSize(Size size) {
    if (size == box_) return;
    box_ = size;
    measure();
}

void Text::setFit(std::optional<Size> limit) {
    if (limit == fit_) return;
    fit_ = limit;
    measure();
}

Size Text::textSize() const {
    return {std::ceil(layout_.width), std::round(layout_.height)};
}

Size Text::limit() const {
    const Size fit = fit_.value_or(Size{});
    return {fit.width > 0 ? fit.width : box_.width, fit.height > 0 ? fit.height : box_.height};
}

bool Text::overflows() const {
    const Size room = limit();
    // A side of 0 sets no bound. With a drawn size of 20, a height of 50 lets the text reach 52.
    return (room.width > 0 && layout_.width > room.width) ||
           (room.height > 0 && layout_.height > room.height + drawnFontSize_ * kHeightSlackEms);
}

void Text::measure() {
    layOut(style_.fontSize);
    // Rounded up, and approached in steps of 1: a size of 25 goes down to 13 at the least. A text
    // still too large there keeps that size and goes on overflowing. A split word also calls for a
    // smaller size, even within the limit.
    const float smallest = std::ceil(style_.fontSize * kSmallestFitShare);
    while (fit_ && drawnFontSize_ - 1 >= smallest && (overflows() || layout_.splitsWord)) layOut(drawnFontSize_ - 1);

    const Size size = textSize();
    // The base version is named because this class's own override would take the size for a box
    // and measure again. A side without a box takes that of the text.
    Widget::setContentSize({box_.width > 0 ? box_.width : size.width, box_.height > 0 ? box_.height : size.height});
    redrawGlyphs();
}

void Text::layOut(float fontSize) {
    drawnFontSize_ = fontSize;
    const bool wraps = box_.width > 0 || (fit_ && fit_->height > 0);
    const TextRun run{.text = text_, .font = &Director::current().fonts().font(style_.font), .size = fontSize};
    // The line height shrinks with the font: 30 at size 20 becomes 15 when drawn at 10, and 0
    // stays 0.
    layout_.build({&run, 1},
                  {.wrapWidth = wraps ? limit().width : 0, .lineHeight = lineHeight_ * fontSize / style_.fontSize});
}

void Text::setGlyphColor(std::size_t index, Color color) {
    if (index >= glyphCount()) return;
    // The entries added are empty, which `glyphColor` reads as the style's current colour.
    glyphColors_.resize(glyphCount());
    glyphColors_[index] = color;
    redrawGlyphs();
}

Color Text::glyphColor(std::size_t index) const {
    return index < glyphColors_.size() ? glyphColors_[index].value_or(style_.color) : style_.color;
}

Rect Text::glyphRect(std::size_t index) const {
    return index < glyphCount() ? placement().cellOf(layout_, index) : Rect{};
}

void Text::buildDrawn() {
    if (!mesh_.isStale()) return;
    TextStyle drawn = style_;
    drawn.fontSize = drawnFontSize_;
    mesh_.build(layout_, placement(), {&drawn, 1}, glyphColors_);
}

void Text::draw(DrawList& list, const DrawState& state) {
    // Qualified, so that an override in a derived kind is not run from here.
    Text::buildDrawn();
    mesh_.draw(list, state);
}

}  // namespace kingdom
