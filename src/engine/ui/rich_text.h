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
    /// As `Text::setAlignedToStart`.
    void setAlignedToStart(bool fromStart);

    std::size_t lineCount() const { return layout_.lines.size(); }
    /// The texts of the runs, joined.
    std::string shownText() const override;
    bool overflows() const override;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<RichText>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    /// The glyphs, where they are to be made again; the pictures among them are placed as it is laid out.
    void buildDrawn() override;
    /// The pictures among the words, right after them.
    void drawParts(DrawList& list, const DrawState& state) override;
    /// A frame's record follows its glyphs as a label's, and its pictures as the boxes of a part.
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
    /// The pictures, in the text's coordinates and drawn in its colour and looks: no child of it, so that its
    /// children are its users' alone, and a node of boxes of its own, so that the frame's record follows them as it
    /// follows the glyphs before them. A new layout redraws the text, and so them.
    class Pictures final : public Node {
    public:
        std::vector<InlinePicture> shown;

    protected:
        void draw(DrawList& list, const DrawState& state) override;
        bool drawsAsRecorded() const override { return true; }
    };

    void layOut();
    TextPlacement placement() const { return {contentSize(), horizontal_, VAlign::Top, fromStart_}; }

    std::vector<RichElement> elements_;
    Size box_;
    float maxWidth_ = 0;
    TextFlow flow_;
    HAlign horizontal_ = HAlign::Left;
    bool fromStart_ = false;
    TextLayout layout_;
    Pictures pictures_;
    GlyphMesh mesh_;
    bool laidOut_ = false;  ///< once, so that a setter's first call lays out even what it leaves as it was
};

}  // namespace kingdom
