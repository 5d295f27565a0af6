/*
 * Flows styled text and inline pictures as one paragraph. A setter that changes something runs
 * `layOut`, which turns the elements into runs, sizes the widget and places the pictures, but only
 * marks the glyph mesh stale. The mesh is rebuilt by `buildDrawn` when it is next needed, so
 * several changes before a draw cost one rebuild. `draw` then paints the glyphs and `drawParts`
 * the pictures.
 */
#include "engine/ui/rich_text.h"

#include <cmath>

#include "engine/director.h"
#include "engine/render/draw_list.h"
#include "engine/ui/picture.h"

namespace kingdom {

namespace {

TextRun boxOf(const RichElement& element, const SpriteFrame& frame) {
    if (!frame) return {};
    const Size asked = element.imageSize;
    // Each side falls back on its own: asked for 40 by 0 at scale 0.5, a 60 by 30 picture takes 20
    // by 15.
    return {.boxWidth = (asked.width > 0 ? asked.width : frame.region.width) * element.imageScale,
            .boxHeight = (asked.height > 0 ? asked.height : frame.region.height) * element.imageScale};
}

void repair(RichElement& element) {
    element.text = displayable(element.text);
    element.style.fontSize = usableFontSize(element.style.fontSize);
}

}  // namespace

// Each setter leaves a text that it would not change alone, so that setting what it shows already draws nothing anew.

void RichText::setElements(std::vector<RichElement> elements) {
    // Repaired before the comparison, because the stored elements are repaired ones; otherwise the
    // same raw input could count as a change each time.
    for (RichElement& element : elements) repair(element);
    if (elements == elements_ && laidOut_) return;
    elements_ = std::move(elements);
    layOut();
}

void RichText::setContentSize(Size size) {
    // Compared with the size asked for, not `contentSize()`, which `layOut` fills in where a side
    // of the box is 0.
    if (size == box_ && laidOut_) return;
    box_ = size;
    layOut();
}

void RichText::setMaxWidth(float width) {
    if (width == maxWidth_ && laidOut_) return;
    maxWidth_ = width;
    layOut();
}

void RichText::setSpacing(float betweenLines, float betweenCharacters) {
    if (betweenLines == flow_.lineSpacing && betweenCharacters == flow_.charSpacing && laidOut_) return;
    flow_.lineSpacing = betweenLines;
    flow_.charSpacing = betweenCharacters;
    layOut();
}

void RichText::setHorizontalAlignment(HAlign align) {
    if (align == horizontal_ && laidOut_) return;
    horizontal_ = align;
    layOut();
}

void RichText::setAlignedToStart(bool fromStart) {
    if (fromStart == fromStart_ && laidOut_) return;
    fromStart_ = fromStart;
    layOut();
}

std::string RichText::shownText() const {
    std::string text;
    for (const RichElement& element : elements_) text += element.text;
    return text;
}

bool RichText::overflows() const {
    // Rounded as `layOut` rounds the height it gives itself, so a text that sizes its own height
    // does not overflow: 40.4 becomes 40 on both sides.
    return std::round(layout_.height) > height();
}

void RichText::layOut() {
    FontCache& fonts = Director::current().fonts();
    std::vector<TextRun> runs;
    std::vector<SpriteFrame> frames;
    for (const RichElement& element : elements_) {
        const TextStyle& style = element.style;
        // Added for text too, where it is empty, so that `frames`, `runs` and `elements_` share
        // one index.
        frames.push_back(loadPicture(element.image));
        runs.push_back(element.image.empty() ? TextRun{element.text, &fonts.font(style.font), style.fontSize}
                                             : boxOf(element, frames.back()));
    }
    laidOut_ = true;
    flow_.wrapWidth = box_.width > 0 ? box_.width : maxWidth_;
    layout_.build(runs, flow_);
    // The base class's setter, as this class's own would store the result as the asked box and lay
    // out again. It must come before the pictures are placed, since `placement()` reads the
    // content size.
    Widget::setContentSize({box_.width > 0 ? box_.width : std::ceil(layout_.width),
                            box_.height > 0 ? box_.height : std::round(layout_.height)});
    redrawGlyphs();

    pictures_.shown.clear();
    for (std::size_t index = 0; index < layout_.glyphs.size(); ++index) {
        const std::uint32_t run = layout_.glyphs[index].run;
        // Skips text, and pictures that did not load.
        if (!frames[run]) continue;
        const Size size(runs[run].boxWidth, runs[run].boxHeight);
        const Vec2 center = placement().cellOf(layout_, index).center();
        pictures_.shown.push_back({frames[run], Rect(center - size.center(), size), elements_[run].style.color});
    }
}

void RichText::buildDrawn() {
    // `draw` calls this as well, so a mesh that is already up to date is left as it is.
    if (!mesh_.isStale()) return;
    std::vector<TextStyle> styles;
    styles.reserve(elements_.size());
    for (const RichElement& element : elements_) styles.push_back(element.style);
    mesh_.build(layout_, placement(), styles);
}

void RichText::draw(DrawList& list, const DrawState& state) {
    RichText::buildDrawn();
    mesh_.draw(list, state);
}

void RichText::drawParts(DrawList& list, const DrawState& state) {
    if (pictures_.shown.empty()) return;
    // The text's looks, kept in step here as a button keeps its title's grey: each setter marks only a real change.
    pictures_.setGray(isGray());
    pictures_.setBlend(blend());
    pictures_.setShader(shader());
    if (FrameRecord* record = FrameRecord::recording()) record->notePart();
    // The pictures are no child of the text, so its transform and colour are handed on here.
    pictures_.visit(list, state.transform * partsToNode(), state.color);
}

void RichText::Pictures::draw(DrawList& list, const DrawState& state) {
    DrawState tinted = state;
    for (const InlinePicture& picture : shown) {
        // The element's colour multiplies the inherited one, so a fade of the whole text reaches
        // its pictures too.
        tinted.color = state.color * picture.tint;
        list.addPicture(tinted, picture.frame, picture.rect);
    }
}

}  // namespace kingdom
