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
    // The picture that it shows already is no change.
    if (frame.texture != frame_.texture || !(frame.region == frame_.region)) noteRepainted();
    frame_ = std::move(frame);
    setUsesPictureSize(usesPictureSize_);
}

std::string ImageView::texturePath() const {
    return frame_ ? frame_.texture->name() : std::string();
}

void ImageView::setContentSize(Size size) {
    usesPictureSize_ = false;
    Widget::setContentSize(size);
}

void ImageView::setUsesPictureSize(bool uses) {
    if (uses && frame_) setContentSize(frame_.size());
    usesPictureSize_ = uses;
}

void ImageView::drawFrame(DrawList& list, const DrawState& state, const SpriteFrame& frame) const {
    Rect rect = contentRect();
    if (keepsAspect_ && !frame.size().isEmpty()) {
        const Size size = frame.size() * std::min(width() / frame.region.width, height() / frame.region.height);
        rect = {rect.center() - size.center(), size};
    }
    drawPicture(list, state, frame, rect, capInsets_);
}

}  // namespace kingdom
