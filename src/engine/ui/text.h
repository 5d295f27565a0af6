#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/glyph_mesh.h"
#include "engine/ui/widget.h"

namespace kingdom {

/// A text in one style. It is measured at once after each change. It sizes itself to its text until it is given a
/// content size, its box, in which it wraps; a box of height 0 grows with the text.
class Text : public Widget {
public:
    Text() = default;
    explicit Text(std::string_view text, TextStyle style = {});

    const std::string& string() const { return text_; }
    void setString(std::string_view text);

    const TextStyle& style() const { return style_; }
    void setStyle(TextStyle style);
    const std::string& fontName() const { return style_.font; }
    void setFontName(std::string_view name);
    float fontSize() const { return style_.fontSize; }
    void setFontSize(float size);
    /// Unlike the tint, `setColor`, it leaves outline and shadow alone.
    Color textColor() const { return style_.color; }
    void setTextColor(Color color);
    void setOutline(Color color, float size);
    void setShadow(Color color, Vec2 offset);

    HAlign horizontalAlignment() const { return horizontal_; }
    VAlign verticalAlignment() const { return vertical_; }
    void setHorizontalAlignment(HAlign align);
    void setVerticalAlignment(VAlign align);
    /// Aligned left, a paragraph that reads right to left stands at the right, where it starts, as a player's own
    /// words do.
    void setAlignedToStart(bool fromStart);
    /// From one line to the next; 0 is the font's own, 1.2 times its size.
    void setLineHeight(float height);

    /// Sets the box; (0, 0) makes the text size itself again.
    void setContentSize(Size size) override;
    Size box() const { return box_; }
    bool sizesItself() const { return box_.width <= 0; }
    /// The room that the characters take, which may be more or less than the box.
    Size textSize() const;
    std::size_t lineCount() const { return layout_.lines.size(); }

    /// Draws every text that would exceed `limit` smaller, down to half its font size. A limit without a height keeps
    /// a self-sizing text on one line; with one it wraps too. A side of 0 is that of the box.
    void setFit(std::optional<Size> limit);
    const std::optional<Size>& fit() const { return fit_; }
    float drawnFontSize() const { return drawnFontSize_; }

    /// Glyphs go by character position, from 0. Their colours last until another text is set.
    std::size_t glyphCount() const { return layout_.glyphs.size(); }
    void setGlyphColor(std::size_t index, Color color);
    Color glyphColor(std::size_t index) const;
    /// In the text's own coordinates; empty past the end.
    Rect glyphRect(std::size_t index) const;

    std::string shownText() const override { return text_; }
    bool overflows() const override;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<Text>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    void prefetchDrawn() const override { mesh_.prefetch(); }
    /// A kind derived from it may draw more.
    const GlyphMesh* drawnGlyphs() const override { return isExactly<Text>() ? &mesh_ : nullptr; }
    /// The glyphs, where they are to be made again.
    void buildDrawn() override;
    /// A frame record follows the glyph boxes of an upright label.
    bool drawsAsRecorded() const override { return isExactly<Text>(); }

private:
    /// The glyphs are to be made again: what the label draws has changed.
    void redrawGlyphs() {
        mesh_.invalidate();
        noteRedrawn();
    }
    void applyStyle(TextStyle style);
    void measure();
    void layOut(float fontSize);
    Size limit() const;
    TextPlacement placement() const { return {contentSize(), horizontal_, vertical_, fromStart_}; }

    GlyphMesh mesh_;
    std::string text_;
    TextStyle style_;
    HAlign horizontal_ = HAlign::Left;
    VAlign vertical_ = VAlign::Top;
    bool fromStart_ = false;
    float lineHeight_ = 0;
    Size box_;
    std::optional<Size> fit_;
    float drawnFontSize_ = style_.fontSize;
    std::vector<std::optional<Color>> glyphColors_;
    TextLayout layout_;
};

}  // namespace kingdom
