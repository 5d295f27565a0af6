#pragma once

#include <string_view>

#include "engine/ui/image_view.h"
#include "engine/ui/text.h"

namespace kingdom {

/// A picture with a title that takes touches. `loadTexture` gives its normal look. Without a picture for the pressed
/// state it darkens and shrinks a little; without one for the grey state it is drawn in grey.
class Button : public ImageView {
public:
    Button();
    explicit Button(std::string_view path) : Button() { loadTexture(path); }

    /// The empty path drops the picture.
    void loadTexturePressed(std::string_view path);
    void loadTextureDisabled(std::string_view path);

    /// Drawn with the button and no child of it; its position is an offset from the button's centre.
    Text& title() { return title_; }
    const Text& title() const { return title_; }
    const std::string& titleText() const { return title_.string(); }
    void setTitleText(std::string_view text) { title_.setString(text); }
    /// Keeps the title within the button, whatever size that takes; see `Text::setFit`.
    void setFitsTitle(bool fits);

    void setContentSize(Size size) override;
    std::string shownText() const override { return title_.string(); }
    bool overflows() const override;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<Button>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    void drawSubtree(DrawList& list, const DrawState& state) override;
    /// The title, placed at the centre.
    void drawParts(DrawList& list, const DrawState& state) override;
    Affine partsToNode() const override { return Affine::translation(contentSize().center()); }
    void buildDrawn() override { title_.makeReadyToDraw(); }
    bool drawsHighlight() const override { return true; }
    /// Not while it shrinks as it is pressed, which places all that it draws otherwise; nor while it is held without a
    /// picture of its pressed state and invisible, since a new opacity, which only repaints, would make it shrink.
    bool drawsAsRecorded() const override { return isExactly<Button>() && !heldWithoutPicture(); }

private:
    bool heldWithoutPicture() const { return isHighlighted() && !pressed_; }
    bool shrinks() const { return heldWithoutPicture() && opacity() != 0; }

    SpriteFrame pressed_;
    SpriteFrame disabled_;
    Text title_;
    bool fitsTitle_ = false;
};

}  // namespace kingdom
