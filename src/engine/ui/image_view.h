#pragma once

#include <string>
#include <string_view>

#include "engine/render/draw_list.h"
#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace kingdom {

/// A widget that shows a picture, and the base of the controls that do. It takes the size of each picture it is
/// given until a content size is set; from then on the picture is stretched to that.
class ImageView : public Widget {
public:
    ImageView() = default;
    explicit ImageView(std::string_view path) { loadTexture(path); }

    /// A bad file is logged, gives false and leaves the picture as it was. The empty path shows none.
    bool loadTexture(std::string_view path);
    void setFrame(SpriteFrame frame);
    const SpriteFrame& frame() const { return frame_; }
    /// The file shown; empty when there is none.
    std::string texturePath() const;

    void setContentSize(Size size) override;
    void setUsesPictureSize(bool uses);

    /// Switches nine-slice drawing on or off.
    const CapInsets& capInsets() const { return capInsets_; }
    void setCapInsets(CapInsets insets) {
        capInsets_ = insets;
        // A picture that turns is followed as one picture, and nine slices are drawn otherwise.
        turnsItself() ? noteRedrawn() : noteRepainted();
    }
    /// Draws the picture undistorted, as large as fits, in the middle of the content rectangle.
    void setKeepsAspect(bool keeps) {
        keepsAspect_ = keeps;
        noteRepainted();
        keepTurned();
    }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<ImageView>(*this); }
    /// A picture that turns itself, all in one piece, is drawn as a turned picture that it keeps for the frame's
    /// record to place again.
    void draw(DrawList& list, const DrawState& state) override;
    void drawFrame(DrawList& list, const DrawState& state, const SpriteFrame& frame) const;
    /// Its boxes are followed by the frame's record: each setter above marks what it changes.
    bool drawsAsRecorded() const override { return isExactly<ImageView>(); }

private:
    bool turnsItself() const { return rotationSkew() != Vec2{}; }
    /// Called by each setter that changes what a turned picture shows.
    void keepTurned();
    /// The rectangle that the picture is stretched over.
    Rect pictureRect(const SpriteFrame& frame) const;

    SpriteFrame frame_;
    DrawList::TurnedPicture turned_;
    CapInsets capInsets_;
    bool usesPictureSize_ = true;
    bool keepsAspect_ = false;
};

}  // namespace kingdom
