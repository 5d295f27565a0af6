/*
 * Gives a node a picture: textures and named frames both end in `setFrame`, which sets the picture
 * and the content size that `draw` then uses.
 */
#include "engine/scene/sprite.h"

#include "base/log.h"
#include "engine/director.h"
#include "engine/render/draw_list.h"

namespace kingdom {

Sprite::Sprite() {
    setAnchor(kAnchorCenter);
}

Sprite::Sprite(std::string_view path) : Sprite() {
    setTexture(path);
}

Sprite::Sprite(SpriteFrame frame) : Sprite() {
    setFrame(std::move(frame));
}

bool Sprite::setTexture(std::string_view path) {
    TexturePtr texture = Director::current().textures().load(path);
    if (!texture) return false;
    setFrame(std::move(texture));
    return true;
}

bool Sprite::setSpriteFrame(std::string_view name) {
    const SpriteFrame* frame = Director::current().spriteFrames().find(name);
    if (!frame) {
        logMissing("Sprite frame {} is missing", name);
        return false;
    }
    setFrame(*frame);
    return true;
}

void Sprite::setFrame(SpriteFrame frame) {
    // Kept first, because the picture holds only a plain pointer to the texture that this frame
    // keeps.
    frame_ = std::move(frame);
    const bool drawn = frame_ && !frame_.texture->size().isEmpty();
    // Without a texture, or with an empty one, the picture is cleared and `draw` adds nothing, but
    // the content size below still follows the frame.
    setPicture(drawn ? Picture{frame_.texture.get(), DrawList::uvOf(*frame_.texture, frame_.region)} : Picture{});
    setContentSize(frame_.size());
}

void Sprite::draw(DrawList& list, const DrawState& state) {
    if (picture().texture) list.addMappedPicture(state, *picture().texture, picture().uv, contentRect());
}

}  // namespace kingdom
