#pragma once

#include <string_view>

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace kingdom {

/// A picture, anchored at its centre. It takes the size of each picture it is given, and is stretched to any
/// content size set afterwards.
class Sprite : public Node {
public:
    Sprite();
    explicit Sprite(std::string_view path);
    explicit Sprite(SpriteFrame frame);

    /// A missing file or frame is logged, gives false and leaves the sprite as it was.
    bool setTexture(std::string_view path);
    bool setSpriteFrame(std::string_view name);
    void setFrame(SpriteFrame frame);

    const SpriteFrame& frame() const { return frame_; }
    const TexturePtr& texture() const { return frame_.texture; }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<Sprite>(*this); }
    /// Final, since the picture is all that a sprite draws: its parent may draw it without the call.
    void draw(DrawList& list, const DrawState& state) final;
    /// One with children, drawn as a node of its own, is followed by the frame's record as boxes.
    bool drawsAsRecorded() const override { return isExactly<Sprite>(); }

private:
    SpriteFrame frame_;
};

}  // namespace kingdom
