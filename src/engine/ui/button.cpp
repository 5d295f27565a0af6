#include "engine/ui/button.h"

#include <utility>

#include "engine/render/draw_list.h"
#include "engine/scene/frame_record.h"

namespace kingdom {

namespace {

constexpr Color kPressedTint{215, 215, 215};
constexpr float kPressedScale = 0.96f;
/// The share of the button's width and height that a fitted title may take.
constexpr Size kTitleShare{0.84, 0.68};

bool sameFrame(const SpriteFrame& one, const SpriteFrame& other) {
    return one.texture == other.texture && one.region == other.region;
}

}  // namespace

Button::Button() {
    setTouchEnabled(true);
    title_.setHorizontalAlignment(HAlign::Center);
}

void Button::loadTexturePressed(std::string_view path) {
    SpriteFrame pressed = loadPicture(path);
    // Held down, it shows the new picture, or shrinks and darkens without one, which places all that it draws.
    if (isHighlighted() && !sameFrame(pressed, pressed_)) noteRedrawn();
    pressed_ = std::move(pressed);
}

void Button::loadTextureDisabled(std::string_view path) {
    SpriteFrame disabled = loadPicture(path);
    // Greyed, it shows the new picture, or its own in grey without one.
    if (isGray() && !sameFrame(disabled, disabled_)) noteRedrawn();
    disabled_ = std::move(disabled);
}

void Button::setFitsTitle(bool fits) {
    fitsTitle_ = fits;
    const Size room(width() * kTitleShare.width, height() * kTitleShare.height);
    title_.setFit(fits ? std::optional(room) : std::nullopt);
}

void Button::setContentSize(Size size) {
    ImageView::setContentSize(size);
    if (fitsTitle_) setFitsTitle(true);
}

bool Button::overflows() const {
    return title_.overflows() || title_.boundingBox().width > width();
}

void Button::draw(DrawList& list, const DrawState& state) {
    DrawState look = state;
    const SpriteFrame* picture = &frame();
    if (isGray() && disabled_) {
        picture = &disabled_;
        look.gray = false;
    } else if (isHighlighted() && pressed_) {
        picture = &pressed_;
    } else if (isHighlighted()) {
        look.color = look.color * kPressedTint;
    }
    drawFrame(list, look, *picture);
}

void Button::drawParts(DrawList& list, const DrawState& state) {
    // An empty title is visited all the same, drawing nothing: the frame's record then holds it as a part, and reads
    // its marks, so that a title set later is drawn in the frame that sets it.
    const Affine parentToWorld = state.transform * partsToNode();
    // Greying the title every frame would count as a change in every frame, and no frame would be recorded. A hidden
    // title is greyed too: the record draws it apart as it will show.
    if (title_.isGray() != isGray()) title_.setGray(isGray());
    if (!title_.isVisible()) {
        if (FrameRecord* record = FrameRecord::recording()) {
            record->notePart();
            record->noteHidden(title_, list, parentToWorld);
        }
        return;
    }
    if (FrameRecord* record = FrameRecord::recording()) record->notePart();
    title_.visit(list, parentToWorld, state.color);
}

void Button::drawSubtree(DrawList& list, const DrawState& state) {
    // An invisible hit button leaves what it holds alone.
    if (!shrinks()) return ImageView::drawSubtree(list, state);

    DrawState shrunk = state;
    shrunk.transform = state.transform * Affine::translation(contentSize().center() * (1 - kPressedScale)) *
                       Affine::scaling(kPressedScale, kPressedScale);
    ImageView::drawSubtree(list, shrunk);
}

}  // namespace kingdom
