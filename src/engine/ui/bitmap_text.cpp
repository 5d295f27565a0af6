/*
 * Sets a string as one row of glyphs cut from a bitmap font's picture: `setString` works out the
 * pieces and the content size, and `draw` only replays them.
 */
#include "engine/ui/bitmap_text.h"

#include "base/log.h"
#include "base/utf8.h"
#include "engine/director.h"
#include "engine/render/draw_list.h"
#include "engine/text/font.h"
#include "engine/text/text_style.h"

namespace kingdom {

BitmapText::BitmapText(std::string_view text, std::string_view fontPath) : fontPath_(fontPath) {
    setString(text);
}

void BitmapText::setString(std::string_view text) {
    // The same text again, as a counter sets it in every frame, draws nothing anew.
    if (text == text_ && picture_) return;
    text_ = displayable(text);
    pieces_.clear();
    noteRedrawn();
    const BitmapFont* font = Director::current().fonts().bitmapFont(fontPath_);
    picture_ = font ? Director::current().textures().load(font->picture) : nullptr;
    if (!picture_) return;

    float pen = 0;
    for (const char32_t code : utf8::decode(text_)) {
        const auto found = font->characters.find(code);
        if (found == font->characters.end()) {
            logMissing("font {} has no glyph for U+{:04X}", fontPath_, static_cast<unsigned>(code));
            continue;
        }
        const auto& [region, offset, advance] = found->second;
        // The offset counts down from the line's top, but y counts up: with a line height of 20,
        // an offset of 3 and a region 12 high, the glyph's bottom lies at 5.
        pieces_.push_back({region, Rect({pen + offset.x, font->lineHeight - offset.y - region.height}, region.size())});
        pen += advance;
    }
    setContentSize({pen, font->lineHeight});
}

void BitmapText::draw(DrawList& list, const DrawState& state) {
    // `setString` empties the pieces before it loads, so without a picture there are none and the
    // null pointer is not followed.
    for (const Piece& piece : pieces_) list.addPicture(state, *picture_, piece.region, piece.rect);
}

}  // namespace kingdom
