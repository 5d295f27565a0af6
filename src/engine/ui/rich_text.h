#pragma once

#include <string>
#include <vector>

#include "engine/text/glyph_mesh.h"
#include "engine/ui/widget.h"

namespace kingdom {

/// A run of text, or a picture when `image` is set.
struct RichElement {
    std::string text;
    TextStyle style;  ///< its colour also tints a picture
    std::string image;
    Size imageSize;  ///< a side of 0 is the picture's own
    float imageScale = 1;

    bool operator==(const RichElement&) const = default;
};

/// Runs of text in several styles and pictures, flowing from the top as one paragraph. It is laid out at once after
/// each change. It sizes itself until it is given a content size, in which it wraps; a height of 0 grows with it.
class RichText : public Widget {
public:
    const std::vector<RichElement>& elements() const { return elements_; }
    void setElements(std::vector<RichElement> elements);

    /// Sets the box; (0, 0) makes it size itself again.
    void setContentSize(Size size) override;
    /// Wraps there while it sizes itself, and is then as wide as its longest line; 0 for no limit.
    void setMaxWidth(float width);
    float maxWidth() const { return maxWidth_; }
    void setSpacing(float betweenLines, float betweenCharacters);
    HAlign horizontalAlignment() const { return horizontal_; }
    void setHorizontalAlignment(HAlign align);

    std::size_t lineCount() const { return layout_.lines.size(); }
    /// The texts of the runs, joined.
    std::string shownText() const override;
    bool overflows() const override;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<RichText>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    /// A frame's record follows its glyphs as a label's; one that shows pictures among them spoils it.
    bool drawsAsRecorded() const override { return isExactly<RichText>(); }

private:
    /// The glyphs are to be made again: what the label draws has changed.
    void redrawGlyphs() {
        mesh_.invalidate();
        noteRedrawn();
    }
    struct InlinePicture {
        SpriteFrame frame;
        Rect rect;
        Color tint;
    };

    void layOut();
    TextPlacement placement() const { return {contentSize(), horizontal_, VAlign::Top}; }

    std::vector<RichElement> elements_;
    Size box_;
    float maxWidth_ = 0;
    TextFlow flow_;
    HAlign horizontal_ = HAlign::Left;
    TextLayout layout_;
    std::vector<InlinePicture> pictures_;
    GlyphMesh mesh_;
    bool laidOut_ = false;  ///< once, so that a setter's first call lays out even what it leaves as it was
};

}  // namespace kingdom
