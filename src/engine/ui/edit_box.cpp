/*
 * Keeps the typed characters, the caret and the text being composed, and turns them into glyphs, a
 * scroll offset and a blinking caret bar. While the box has the input focus, callbacks feed
 * `insert`, `compose` and `press`, whose edits go through `moveCaret`, which lays the text out
 * anew and restarts the blink. `layOut` marks the glyph mesh stale, and `buildDrawn` makes it
 * again before it is drawn. An upright box draws through `field_`, which clips the words; a turned
 * one sets its own clip.
 */
#include "engine/ui/edit_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/utf8.h"
#include "engine/backend/segments.h"
#include "engine/director.h"
#include "engine/render/draw_list.h"

namespace kingdom {

namespace {

constexpr float kSidePadding = 8;
// Both the caret's width and the thickness of the underline.
constexpr float kStrokeWidth = 2;
constexpr float kHalfPoint = 0.5f;
constexpr double kBlinkSeconds = 1;
constexpr float kLineEms = Font::kAscent + Font::kDescent;

}  // namespace

EditBox::EditBox() {
    setAnchor(kAnchorCenter);
    setTouchEnabled(true);
}

// Only the options and the characters are copied. The copy is not being edited, has its caret at 0
// and no edit handler, and its drawn parts refer to itself.
EditBox::EditBox(const EditBox& other) : Layout(other), options_(other.options_), characters_(other.characters_) {
    layOut();
}

std::string EditBox::text() const {
    return utf8::encode(characters_);
}

void EditBox::setText(std::string_view text) {
    std::u32string characters = utf8::decode(withinLimit(displayable(text), 0));
    // Compared after the text is cleaned and cut to the limit, so a difference that was cut away
    // does not move the caret.
    if (characters == characters_) return;
    characters_ = std::move(characters);
    moveCaret(characters_.size());
}

void EditBox::setSingleLine(bool single) {
    options_.singleLine = single;
    layOut();
}

void EditBox::setStyle(TextStyle style) {
    options_.style = std::move(style);
    layOut();
}

void EditBox::setPlaceholder(std::string_view text) {
    options_.placeholder = displayable(text);
    layOut();
}

float EditBox::placeholderFontSize() const {
    return options_.placeholderFontSize > 0 ? options_.placeholderFontSize : options_.style.fontSize;
}

void EditBox::setPlaceholderFontSize(float size) {
    options_.placeholderFontSize = size;
    layOut();
}

void EditBox::setPlaceholderColor(Color color) {
    // A colour changes no measurements, so the layout stands and only the glyphs are made again.
    options_.placeholderColor = color;
    redrawGlyphs();
}

void EditBox::setContentSize(Size size) {
    Layout::setContentSize(size);
    layOut();
}

void EditBox::click() {
    // The tap is measured against the scroll still on the screen, before `moveCaret` can change
    // `textOrigin_`.
    moveCaret(indexNearest(toLocal(touch().location) - textOrigin_));
    beginEditing();
    if (isAlive()) Layout::click();
}

void EditBox::beginEditing() {
    if (editing_) return;
    // `endEditing` only gives up the focus; the state is reset here. `editing_` goes first, so
    // that the layout which `compose` brings about no longer scrolls to the caret, and the handler
    // hears of the end last.
    const auto finish = [this] {
        editing_ = false;
        setTicking(false);
        compose({});
        notify(EditEvent::Ended);
    };
    Director::current().input().setFocus(*this, {.text = [this](std::string_view typed) { insert(typed); },
                                                 .composition = [this](std::string_view text) { compose(text); },
                                                 .key = [this](Key key) { press(key); },
                                                 .focusLost = finish});
    editing_ = true;
    setTicking(true);
    // The index stays the same, but the layout now scrolls to the caret and the blink starts
    // afresh.
    moveCaret(caret_);
    notify(EditEvent::Began);
}

void EditBox::endEditing() {
    if (editing_) Director::current().input().clearFocus();
}

void EditBox::notify(EditEvent event) {
    if (isAlive()) callHandler(editHandler_, event);
}

std::string EditBox::withinLimit(std::string_view text, std::size_t kept) const {
    if (maxLength() == 0) return std::string(text);
    // The inner minimum keeps the unsigned subtraction from wrapping: with a limit of 10, 8 kept
    // characters leave 2, and 12, possible once the limit is lowered, leave 0.
    return std::string(segments::wholeClusters(text, maxLength() - std::min(maxLength(), kept)));
}

void EditBox::insert(std::string_view typed) {
    const std::u32string added = utf8::decode(withinLimit(utf8::without(typed, utf8::isControl), characters_.size()));
    // Typed text takes the place of the composition, which is dropped even when nothing typed
    // fits.
    composition_.clear();
    characters_.insert(caret_, added);
    moveCaret(caret_ + added.size());
    if (!added.empty()) notify(EditEvent::Changed);
}

void EditBox::compose(std::string_view composition) {
    // Composed text neither counts toward the limit nor sends `Changed`; an empty string ends it.
    composition_ = utf8::decode(composition);
    moveCaret(caret_);
}

void EditBox::press(Key key) {
    if (!composition_.empty()) return;  // the keys are the input method's
    switch (key) {
        case Key::Backspace: return erase(segments::previousCluster(characters_, caret_), caret_);
        case Key::Delete: return erase(caret_, segments::nextCluster(characters_, caret_));
        case Key::Left: return moveCaret(segments::previousCluster(characters_, caret_));
        case Key::Right: return moveCaret(segments::nextCluster(characters_, caret_));
        case Key::Home: return moveCaret(0);
        case Key::End: return moveCaret(characters_.size());
        case Key::Enter: notify(EditEvent::Return); return endEditing();
        case Key::Back: return;
    }
}

void EditBox::erase(std::size_t first, std::size_t end) {
    // With nothing to delete, no event is sent and the blink goes on.
    if (first >= end) return;
    characters_.erase(first, end - first);
    moveCaret(first);
    notify(EditEvent::Changed);
}

// Callers also pass the present index to force a new layout. The caret and the time are set first,
// because `layOut` and `blinkCaret` read them.
void EditBox::moveCaret(std::size_t index) {
    caret_ = std::min(index, characters_.size());
    caretMovedAt_ = Director::current().time();
    layOut();
    blinkCaret();
}

void EditBox::tick(double /*dt*/) {
    blinkCaret();
}

void EditBox::blinkCaret() {
    caretBar_.setVisible(std::fmod(Director::current().time() - caretMovedAt_, kBlinkSeconds) < kBlinkSeconds / 2);
}

std::string EditBox::shownText() const {
    if (showsPlaceholder()) return options_.placeholder;
    // Inserted into a copy: "abcd" with the caret at 2 and "xy" composed shows "abxycd", while
    // `characters_` stays "abcd". Layout indices count the shown text.
    return utf8::encode(std::u32string(characters_).insert(caret_, composition_));
}

TextStyle EditBox::shownStyle() const {
    TextStyle style = options_.style;
    style.fontSize = usableFontSize(showsPlaceholder() ? placeholderFontSize() : style.fontSize);
    if (showsPlaceholder()) style.color = options_.placeholderColor;
    return style;
}

Rect EditBox::textArea() const {
    return {kSidePadding, 0, std::max(0.0f, width() - 2 * kSidePadding), height()};
}

TextPlacement EditBox::placement() const {
    // What players type is their own words.
    return {textArea().size(), HAlign::Left, layout_.height > height() ? VAlign::Top : VAlign::Center, true};
}

void EditBox::layOut() {
    const TextStyle style = shownStyle();
    const std::string text = shownText();
    const Rect area = textArea();
    // Measured in the shown style, so a placeholder with its own font size may wrap where the text
    // would not.
    const bool wraps = !options_.singleLine && height() >= 2 * kLineEms * style.fontSize;
    const TextRun run{text, &Director::current().fonts().font(style.font), style.fontSize};
    layout_.build({&run, 1}, {.wrapWidth = wraps ? area.width : 0});
    redrawGlyphs();

    textOrigin_ = area.origin();
    // The scroll is worked out afresh from the padding each time, so it never adds up. In a box
    // 200 wide the area is 184; a caret at x 200 gives 200 - 184 - 0.5 = 15.5, and the origin
    // moves from 8 to -7.5.
    if (editing_) {
        const Rect caret = caretAt(caret_ + composition_.size());
        // A line too long for the box scrolls to show the caret, past its right or, reading from the right, its left.
        // A line placed at whole points may stand up to half a point past either side, and that does not scroll.
        textOrigin_.x -= std::max(0.0f, caret.x - area.width - kHalfPoint) - std::max(0.0f, -caret.x - kHalfPoint);
        // Lower lines have smaller y: a caret at y -30 lifts the text by 30, to stand on the box's
        // bottom edge.
        if (layout_.lines.size() > 1) textOrigin_.y += std::max(0.0f, -caret.y);
    }
    field_.setContentSize(contentSize());
    field_.words.setPosition(textOrigin_);
    // In the coordinates of the words, which already carry the scroll; adding `textOrigin_` would
    // count it twice.
    const Rect caret = caretAt(caret_ + composition_.size());
    caretBar_.setPosition(caret.origin());
    caretBar_.setContentSize(caret.size());
    caretBar_.setColor(options_.style.color);
    caretBar_.setOpacity(options_.style.color.a);
}

Rect EditBox::caretAt(std::size_t index) const {
    if (showsPlaceholder()) {
        // The caret has the height of the text to come, not of the placeholder: a line of 24 in a
        // box 60 high starts at y 18.
        const float line = kLineEms * options_.style.fontSize;
        return {0, (height() - line) / 2, kStrokeWidth, line};
    }
    // The caret stands where the next character will go: after the character before it, on the side toward which
    // that one reads, or before the first. Between two characters that read left to right, and after a wrapped
    // line whichever way it reads, it stands at the start of the second.
    const std::vector<PlacedGlyph>& glyphs = layout_.glyphs;
    // Odd embedding levels read from right to left.
    const auto readsLeft = [&glyphs](std::size_t at) { return glyphs[at].level % 2 == 1; };
    const bool atEnd = index >= glyphs.size();
    // The last character before the caret, or the first at index 0. The loop then steps back to
    // the start of its cluster, so that an accent leads to its base letter.
    std::size_t before = std::min(index, glyphs.size()) - (index > 0 ? 1 : 0);
    while (before > 0 && !glyphs[before].startsCluster) --before;
    // `atEnd` is tested first, as no glyph stands at an index past the last.
    const bool startsLine = !atEnd && layout_.lineOf(index).first == index;
    if (index == 0 || startsLine || (!atEnd && !readsLeft(index) && !readsLeft(before))) {
        const Rect cell = placement().cellOf(layout_, index);
        return {readsLeft(index) ? cell.right() : cell.x, cell.y, kStrokeWidth, cell.height};
    }
    // Reached at the end of the text and where the direction is not left to right on both sides.
    // After "ab" and before a letter that reads left, index 2 uses the cell of "b" and its right
    // edge.
    const Rect cell = placement().cellOf(layout_, before);
    return {readsLeft(before) ? cell.x : cell.right(), cell.y, kStrokeWidth, cell.height};
}

std::size_t EditBox::indexNearest(Vec2 point) const {
    const auto distanceTo = [&](std::size_t index) {
        const Vec2 offset = caretAt(index).center() - point;
        return std::pair(std::abs(offset.y), std::abs(offset.x));  // the line first
    };
    std::vector<segments::Boundary> boundaries;
    segments::findBoundaries(characters_, boundaries);
    std::size_t nearest = 0;
    for (std::size_t index = 1; index <= characters_.size(); ++index) {
        // Indices inside a cluster are passed over, so a tap cannot split one. Index 0 is the
        // starting candidate, which also serves empty text, and a tie keeps the earlier index.
        const bool between = index == characters_.size() || boundaries[index] != segments::Boundary::Inside;
        if (between && distanceTo(index) < distanceTo(nearest)) nearest = index;
    }
    return nearest;
}

void EditBox::drawParts(DrawList& list, const DrawState& state) {
    FrameRecord* record = FrameRecord::recording();
    if (state.transform.isUpright()) {
        if (record) record->notePart();
        return field_.visit(list, state.transform * partsToNode(), state.color);
    }
    // A turned box clips its words to the upright box round it, which a clipping node does otherwise.
    if (record) record->spoil("a turned edit box");
    DrawState inside = state;
    // `field_` is not visited on this path, so the scroll that its words hold as their position is
    // applied here.
    inside.transform = state.transform * Affine::translation(textOrigin_);
    list.pushClip(state.transform.apply(contentRect()));
    drawWords(list, inside);
    drawMarks(list, inside.transform, inside.color);
    list.popMask();
}

void EditBox::Field::drawParts(DrawList& list, const DrawState& state) {
    if (FrameRecord* record = FrameRecord::recording()) record->notePart();
    words.visit(list, state.transform * partsToNode(), state.color);
}

void EditBox::buildDrawn() {
    // `redrawGlyphs` is what makes the mesh stale; otherwise the glyphs are used again.
    if (!mesh_.isStale()) return;
    const TextStyle style = shownStyle();
    mesh_.build(layout_, placement(), {&style, 1});
}

void EditBox::drawWords(DrawList& list, const DrawState& state) {
    // The qualified name calls this very version, not an override.
    EditBox::buildDrawn();
    mesh_.draw(list, state);
}

void EditBox::drawMarks(DrawList& list, const Affine& parentToWorld, Color color) {
    if (!editing_) return;
    FrameRecord* record = FrameRecord::recording();
    if (!composition_.empty()) {
        if (record) record->notePart();
        underline_.visit(list, parentToWorld, color);
    }
    // Noted in both halves of the blink, so that the record knows the caret even while it is
    // hidden.
    if (record) record->notePart();
    if (!caretBar_.isVisible()) {
        if (record) record->noteHidden(caretBar_, list, parentToWorld);
        return;
    }
    caretBar_.visit(list, parentToWorld, color);
}

void EditBox::drawUnderline(DrawList& list, const DrawState& state) const {
    // The composed characters follow the caret in the shown text: with the caret at 2 and three
    // composed, cells 2, 3 and 4 are underlined.
    for (std::size_t index = caret_; index < caret_ + composition_.size(); ++index) {
        const Rect cell = placement().cellOf(layout_, index);
        list.addRect(state, {cell.x, cell.y, cell.width, kStrokeWidth}, options_.style.color);
    }
}

}  // namespace kingdom
