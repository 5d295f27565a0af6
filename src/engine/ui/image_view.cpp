#include "engine/ui/image_view.h"

#include <algorithm>

namespace kingdom {

bool ImageView::loadTexture(std::string_view path) {
    SpriteFrame frame = loadPicture(path);
    if (!frame && !path.empty()) return false;
    setFrame(std::move(frame));
    return true;
}

void ImageView::setFrame(SpriteFrame frame) {
    // The picture that it shows already is no change. One where there was none, or none where there was one, is a
    // box more or less, which the frame's record follows only by drawing the node anew.
    if (static_cast<bool>(frame) != static_cast<bool>(frame_)) {
        noteRedrawn();
    } else if (frame.texture != frame_.texture || !(frame.region == frame_.region)) {
        noteRepainted();
    }
    frame_ = std::move(frame);
    setUsesPictureSize(usesPictureSize_);
    keepTurned();
}

std::string ImageView::texturePath() const {
    return frame_ ? frame_.texture->name() : std::string();
}

void ImageView::setContentSize(Size size) {
    usesPictureSize_ = false;
    Widget::setContentSize(size);
    keepTurned();
}

void ImageView::setUsesPictureSize(bool uses) {
    if (uses && frame_) setContentSize(frame_.size());
    usesPictureSize_ = uses;
}

void ImageView::draw(DrawList& list, const DrawState& state) {
    if (!turnsItself() || capInsets_) return drawFrame(list, state, frame_);
    list.addTurnedPictures(state, {&turned_, 1});
    if (FrameRecord* record = FrameRecord::recording()) record->noteTurnedAlone(turned_, list);
}

void ImageView::keepTurned() {
    // Field by field, as a figure keeps its parts; the picture stands in the node as it is.
    const Rect rect = pictureRect(frame_);
    turned_.place({}, rect);
    const bool shows = frame_ && !rect.isEmpty() && !frame_.texture->size().isEmpty();
    turned_.texture = shows ? frame_.texture.get() : nullptr;
    if (shows) turned_.uv = DrawList::uvOf(*frame_.texture, frame_.region);
}

Rect ImageView::pictureRect(const SpriteFrame& frame) const {
    if (!keepsAspect_ || frame.size().isEmpty()) return contentRect();
    const Size size = frame.size() * std::min(width() / frame.region.width, height() / frame.region.height);
    return {contentRect().center() - size.center(), size};
}

void ImageView::drawFrame(DrawList& list, const DrawState& state, const SpriteFrame& frame) const {
    drawPicture(list, state, frame, pictureRect(frame), capInsets_);
}

}  // namespace kingdom
