#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/widget.h"

namespace kingdom {

/// One line in a bitmap font, such as a damage number. It sizes itself to its text.
/// A bad font, and a character that the font lacks, are logged and left out.
class BitmapText : public Widget {
public:
    BitmapText() = default;
    BitmapText(std::string_view text, std::string_view fontPath);

    const std::string& fontPath() const { return fontPath_; }
    const std::string& string() const { return text_; }
    void setString(std::string_view text);

    std::string shownText() const override { return text_; }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<BitmapText>(*this); }
    void draw(DrawList& list, const DrawState& state) override;
    /// Its glyphs are boxes of its own, which the frame's record follows.
    bool drawsAsRecorded() const override { return isExactly<BitmapText>(); }

private:
    struct Piece {
        Rect region;
        Rect rect;
    };

    std::string fontPath_;
    std::string text_;
    TexturePtr picture_;
    std::vector<Piece> pieces_;
};

}  // namespace kingdom
