#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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

/// A character in its place. The first character of a cluster (a letter with its marks, a flag, a family) holds the
/// cluster's whole advance; the others stand at its place with none, and a line never breaks before them.
struct PlacedGlyph {
    char32_t code = 0;
    std::uint32_t run = 0;
    float x = 0;  ///< of the pen, from the left of its line
    float advance = 0;
    std::uint8_t level = 0;  ///< of embedding: odd where the text runs right to left
    bool startsCluster = true;
};

/// A glyph to draw, in the order in which it is seen.
struct DrawnGlyph {
    Glyph glyph;
    std::uint32_t character = 0;  ///< the first of those it shows
    float x = 0;                  ///< from the left of its line
    float y = 0;                  ///< up from the baseline
};

struct TextLine {
    std::size_t first = 0;  ///< its characters, `end` excluded
    std::size_t end = 0;
    std::size_t firstDrawn = 0;  ///< its glyphs to draw, `endDrawn` excluded
    std::size_t endDrawn = 0;
    float width = 0;
    float top = 0;  ///< like `baseline`, measured down from the top of the text
    float baseline = 0;
    float height = 0;
};

/// Runs shaped, broken into lines, put in the order in which they are read and measured. There is one placed glyph
/// for every character, blanks and line feeds included, so a character's position is its glyph's index; what is
/// drawn is in `drawn`. An empty text has no lines.
///
/// Shaping is in ems and kept until the runs' texts or fonts change, so a text laid out again at another size or
/// width, as fitting does, is only measured again.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<DrawnGlyph> drawn;
    std::vector<TextLine> lines;
    std::vector<segments::Boundary> breaks;  ///< before each glyph; found only once a line is too long for its width
    float width = 0;
    float height = 0;
    bool splitsWord = false;  ///< a word was wider than the wrap width

    /// Replaces the content, keeping the memory.
    void build(std::span<const TextRun> runs, const TextFlow& flow);

    /// The line that holds the character `index`; the last one for an index past the end. There must be a line.
    const TextLine& lineOf(std::size_t index) const;
    /// Whether the paragraph of the line reads right to left. An empty line reads left to right.
    bool readsRightToLeft(const TextLine& line) const {
        return line.first < line.end && levels_[line.first].paragraph % 2 == 1;
    }

private:
    /// What shaping gave a character, in ems: a cluster's first holds its advance and its glyphs.
    struct Shaped {
        float advance = 0;
        std::uint32_t firstPiece = 0;
        std::uint32_t pieceCount = 0;
    };
    /// The levels the bidirectional algorithm gave a character and its paragraph, kept with the shapes since a
    /// blank that ends a line takes its paragraph's level in place of its own.
    struct Levels {
        std::uint8_t own = 0;
        std::uint8_t paragraph = 0;
    };
    /// A glyph of a cluster, in ems.
    struct Piece {
        const FontFace* face = nullptr;
        std::uint32_t index = 0;
        float advance = 0;
        float xOffset = 0;
        float yOffset = 0;
    };
    /// What the kept shapes were made from.
    struct RunKey {
        const Font* font = nullptr;
        std::size_t length = 0;
    };

    bool isShaped(std::span<const TextRun> runs) const;
    void shape(std::span<const TextRun> runs);
    void resolveDirections();
    void chooseFaces(std::span<const TextRun> runs);
    void shapeStretch(Font& font, std::size_t first, std::size_t end);
    void keepWord(std::size_t first, std::size_t end, const FontFace& face, std::span<const ShapedGlyph> shapes,
                  Font& font);
    void markMissing(std::size_t character, std::size_t wordEnd, Font& font);
    void addLine(TextLine line, std::span<const TextRun> runs, const TextFlow& flow);
    void placeLine(TextLine& line, std::span<const TextRun> runs, float charSpacing);
    /// Places the cluster that starts at `index` with its pen at `x`, and gives the pen after it.
    float placeCluster(std::size_t index, std::size_t lineEnd, float x, std::span<const TextRun> runs,
                       float charSpacing);

    std::vector<Shaped> shaped_;
    std::vector<Levels> levels_;
    std::vector<Piece> pieces_;
    std::string keyText_;
    std::vector<RunKey> keyRuns_;
    std::uint32_t keyGeneration_ = 0;
};

}  // namespace kingdom
