#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/backend/segments.h"
#include "engine/text/font.h"

namespace kingdom {

/// A stretch of text in one font and size. Without a font it is a box that stands in the line like one character.
struct TextRun {
    std::string_view text;
    Font* font = nullptr;
    float size = 0;
    float boxWidth = 0;
    float boxHeight = 0;
};

struct TextFlow {
    float wrapWidth = 0;    ///< 0 wraps at line feeds only
    float lineHeight = 0;   ///< 0 lets each line be as high as its tallest run
    float lineSpacing = 0;  ///< between lines
    float charSpacing = 0;  ///< between characters
};

struct PlacedGlyph {
    char32_t code = 0;
    std::uint32_t run = 0;
    Glyph glyph;
    float x = 0;  ///< of the pen, from the start of its line
    float advance = 0;
};

struct TextLine {
    std::size_t first = 0;  ///< its glyphs, `end` excluded
    std::size_t end = 0;
    float width = 0;
    float top = 0;  ///< like `baseline`, measured down from the top of the text
    float baseline = 0;
    float height = 0;
};

/// Runs broken into lines and measured. There is one glyph for every character, blanks and line feeds included,
/// so a character's position is its glyph's index. An empty text has no lines.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<segments::Boundary> breaks;  ///< before each glyph; only for a wrapped text
    float width = 0;
    float height = 0;
    bool splitsWord = false;  ///< a word was wider than the wrap width

    /// Replaces the content, keeping the memory.
    void build(std::span<const TextRun> runs, const TextFlow& flow);

    /// The line that holds the character `index`; the last one for an index past the end. There must be a line.
    const TextLine& lineOf(std::size_t index) const;
};

}  // namespace kingdom
