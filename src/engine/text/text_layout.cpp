#include "engine/text/text_layout.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/backend/bidi.h"
#include "engine/text/line_break.h"

namespace kingdom {

namespace {

/// A text must fit a box of its own measured width, whatever the rounding.
constexpr float kTolerance = 0.01f;

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kPictureSelector = 0xFE0F;
constexpr char32_t kParagraphSeparator = 0x2029;

/// Line feeds and the other controls: they end a stretch of shaping and show nothing.
bool isControl(char32_t code) {
    return (code < U' ' && code != U'\t') || (code >= 0x7F && code <= 0x9F);
}

bool endsParagraph(char32_t code) {
    return code == U'\n' || code == kParagraphSeparator;
}

/// Blanks and line feeds at the end of a line stand after its text, whichever way it reads.
bool hangsAtEnd(char32_t code) {
    return isBreakingSpace(code) || endsParagraph(code);
}

/// Puts the line's clusters in the order in which they are seen: each stretch at a level or above is turned round,
/// from the highest level down to the lowest odd one.
void reverseByLevels(std::span<std::size_t> order, const std::vector<PlacedGlyph>& glyphs) {
    std::uint8_t highest = 0;
    std::uint8_t lowestOdd = UINT8_MAX;
    for (const std::size_t index : order) {
        const std::uint8_t level = glyphs[index].level;
        highest = std::max(highest, level);
        if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
    }
    const auto below = [&glyphs](std::uint8_t level) {
        return [&glyphs, level](std::size_t index) { return glyphs[index].level < level; };
    };
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto first = order.begin(); first != order.end();) {
            first = std::find_if_not(first, order.end(), below(static_cast<std::uint8_t>(level)));
            const auto end = std::find_if(first, order.end(), below(static_cast<std::uint8_t>(level)));
            std::reverse(first, end);
            first = end;
        }
    }
}

/// Places the glyphs of the line that starts at `first` and gives its end.
std::size_t fillLine(TextLayout& layout, std::size_t first, const TextFlow& flow) {
    std::vector<PlacedGlyph>& glyphs = layout.glyphs;
    std::size_t lastBreak = first;
    float x = 0;
    for (std::size_t index = first; index < glyphs.size(); ++index) {
        PlacedGlyph& glyph = glyphs[index];
        glyph.x = x;
        if (glyph.code == U'\n') return index + 1;
        if (flow.wrapWidth > 0 && index > first && glyph.startsCluster) {
            if (canBreakBetween(glyphs[index - 1].code, glyph.code)) lastBreak = index;
            const bool takesRoom = glyph.advance > 0 && !isBreakingSpace(glyph.code);
            if (takesRoom && x + glyph.advance > flow.wrapWidth + kTolerance) {
                if (lastBreak > first) return lastBreak;
                layout.splitsWord = true;
                return index;
            }
        }
        if (glyph.advance > 0) x += glyph.advance + flow.charSpacing;
    }
    return glyphs.size();
}

float widthOf(const TextLayout& layout, const TextLine& line, const TextFlow& flow) {
    const bool wrapped = line.end < layout.glyphs.size() && layout.glyphs[line.end - 1].code != U'\n';
    for (std::size_t index = line.end; index > line.first; --index) {
        const PlacedGlyph& glyph = layout.glyphs[index - 1];
        const float right = glyph.x + glyph.advance;
        const bool hangs = isBreakingSpace(glyph.code) && (wrapped || (flow.wrapWidth > 0 && right > flow.wrapWidth));
        if (glyph.advance > 0 && !hangs) return right;
    }
    return 0;
}

}  // namespace

void TextLayout::build(std::span<const TextRun> runs, const TextFlow& flow) {
    if (!isShaped(runs)) shape(runs);
    lines.clear();
    drawn.clear();
    width = height = 0;
    splitsWord = false;

    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        PlacedGlyph& glyph = glyphs[index];
        const TextRun& run = runs[glyph.run];
        glyph.advance = !glyph.startsCluster ? 0 : run.font ? shaped_[index].advance * run.size : run.boxWidth;
    }
    for (std::size_t first = 0; first < glyphs.size(); first = lines.back().end) {
        addLine({.first = first, .end = fillLine(*this, first, flow)}, runs, flow);
    }
    if (!glyphs.empty() && glyphs.back().code == U'\n') {
        addLine({.first = glyphs.size(), .end = glyphs.size()}, runs, flow);
    }
}

void TextLayout::addLine(TextLine line, std::span<const TextRun> runs, const TextFlow& flow) {
    float fontSize = 0;
    float boxHeight = 0;
    // The empty line after a final line feed is as high as that line feed.
    for (std::size_t index = std::min(line.first, line.end - 1); index < line.end; ++index) {
        const TextRun& run = runs[glyphs[index].run];
        fontSize = std::max(fontSize, run.size);
        boxHeight = std::max(boxHeight, run.boxHeight);
    }
    const float textHeight = fontSize * (Font::kAscent + Font::kDescent);
    line.width = widthOf(*this, line, flow);
    line.height = flow.lineHeight > 0 ? flow.lineHeight : std::max(textHeight, boxHeight);
    line.top = lines.empty() ? 0 : height + flow.lineSpacing;
    line.baseline = line.top + (line.height - textHeight) / 2 + fontSize * Font::kAscent;
    placeLine(line, runs, flow.charSpacing);

    width = std::max(width, line.width);
    height = line.top + line.height;
    lines.push_back(line);
}

void TextLayout::placeLine(TextLine& line, std::span<const TextRun> runs, float charSpacing) {
    std::size_t textEnd = line.end;
    while (textEnd > line.first && hangsAtEnd(glyphs[textEnd - 1].code)) --textEnd;
    order_.clear();
    bool turns = false;
    for (std::size_t index = line.first; index < line.end; ++index) {
        if (!glyphs[index].startsCluster) continue;
        order_.push_back(index);
        turns |= index < textEnd && glyphs[index].level > 0;
    }
    if (turns) {
        const auto hanging = std::partition_point(order_.begin(), order_.end(),
                                                  [textEnd](std::size_t index) { return index < textEnd; });
        reverseByLevels(std::span(order_.begin(), hanging), glyphs);
    }

    line.firstDrawn = drawn.size();
    float x = 0;
    for (const std::size_t index : order_) {
        PlacedGlyph& glyph = glyphs[index];
        for (std::size_t member = index; member < line.end && (member == index || !glyphs[member].startsCluster);
             ++member) {
            glyphs[member].x = x;
        }
        const float size = runs[glyph.run].size;
        const Shaped& shaped = shaped_[index];
        float pen = x;
        for (std::uint32_t piece = shaped.firstPiece; piece < shaped.firstPiece + shaped.pieceCount; ++piece) {
            const Piece& drawnPiece = pieces_[piece];
            drawn.push_back({.glyph = drawnPiece.glyph,
                             .character = static_cast<std::uint32_t>(index),
                             .x = pen + drawnPiece.xOffset * size,
                             .y = drawnPiece.yOffset * size});
            pen += drawnPiece.advance * size;
        }
        if (glyph.advance > 0) x += glyph.advance + charSpacing;
    }
    line.endDrawn = drawn.size();
}

bool TextLayout::isShaped(std::span<const TextRun> runs) const {
    if (runs.size() != keyRuns_.size()) return false;
    std::size_t offset = 0;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const TextRun& run = runs[index];
        const RunKey& key = keyRuns_[index];
        if (run.font != key.font || (run.font && run.font->generation() != keyGeneration_)) return false;
        const std::string_view text = run.font ? run.text : std::string_view{};
        if (text.size() != key.length || std::string_view(keyText_).substr(offset, key.length) != text) return false;
        offset += key.length;
    }
    return true;
}

void TextLayout::shape(std::span<const TextRun> runs) {
    glyphs.clear();
    shaped_.clear();
    pieces_.clear();
    codes_.clear();
    keyText_.clear();
    keyRuns_.clear();
    for (std::uint32_t index = 0; index < runs.size(); ++index) {
        const TextRun& run = runs[index];
        keyRuns_.push_back({run.font, run.font ? run.text.size() : 0});
        if (!run.font) {
            glyphs.push_back({.code = kInlineObject, .run = index});
            codes_ += kInlineObject;
            continue;
        }
        keyText_ += run.text;
        keyGeneration_ = run.font->generation();
        for (std::size_t offset = 0; offset < run.text.size();) {
            const utf8::Character character = utf8::decode(run.text, offset);
            offset += character.size;
            glyphs.push_back({.code = character.code, .run = index});
            // A tab is as wide as a blank.
            codes_ += character.code == U'\t' ? U' ' : character.code;
        }
    }
    shaped_.resize(glyphs.size());
    resolveDirections();
    chooseFaces(runs);

    for (std::size_t first = 0; first < glyphs.size();) {
        std::size_t end = first + 1;
        const auto sameStretch = [&](std::size_t index) {
            return glyphs[index].run == glyphs[first].run && faces_[index] == faces_[first] &&
                   glyphs[index].level == glyphs[first].level;
        };
        while (end < glyphs.size() && sameStretch(end)) ++end;
        if (faces_[first]) shapeStretch(*runs[glyphs[first].run].font, first, end);
        first = end;
    }
}

void TextLayout::resolveDirections() {
    for (std::size_t first = 0; first < codes_.size();) {
        std::size_t end = first;
        while (end < codes_.size() && !endsParagraph(codes_[end])) ++end;
        end = std::min(end + 1, codes_.size());  // the separator belongs to its paragraph
        resolveLevels(std::u32string_view(codes_).substr(first, end - first), levels_);
        for (std::size_t index = first; index < end; ++index) glyphs[index].level = levels_[index - first];
        first = end;
    }
}

void TextLayout::chooseFaces(std::span<const TextRun> runs) {
    faces_.assign(glyphs.size(), nullptr);
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        Font* font = runs[glyphs[index].run].font;
        const char32_t code = codes_[index];
        if (!font || isControl(code)) continue;
        const bool sameRun = index > 0 && glyphs[index - 1].run == glyphs[index].run;
        // A mark or a joiner is shaped with what it belongs to.
        if (sameRun && faces_[index - 1] && continuesCluster(code)) {
            faces_[index] = faces_[index - 1];
            continue;
        }
        // A character that asks to be a picture, or that a joiner ties to a picture, is taken from the colour face.
        const bool asksForPicture = index + 1 < codes_.size() && codes_[index + 1] == kPictureSelector;
        const bool joinsPicture = sameRun && index > 1 && codes_[index - 1] == kJoiner && faces_[index - 1] &&
                                  faces_[index - 1] == font->pictureFace();
        if (asksForPicture || joinsPicture) {
            const FontFace* pictures = font->pictureFace();
            if (pictures && pictures->glyphIndex(code) != 0) {
                faces_[index] = pictures;
                continue;
            }
        }
        faces_[index] = font->glyph(code).face;
    }
}

void TextLayout::shapeStretch(Font& font, std::size_t first, std::size_t end) {
    const FontFace& face = *faces_[first];
    const bool rightToLeft = glyphs[first].level % 2 == 1;
    // Shaped word by word, a word taking the blanks after it, since words recur and their shapes are kept.
    for (std::size_t word = first; word < end;) {
        std::size_t wordEnd = word;
        while (wordEnd < end && codes_[wordEnd] != U' ') ++wordEnd;
        while (wordEnd < end && codes_[wordEnd] == U' ') ++wordEnd;
        const std::span<const ShapedGlyph> shapes =
            font.shaped(face, std::u32string_view(codes_).substr(word, wordEnd - word), rightToLeft);

        for (std::size_t index = word; index < wordEnd; ++index) glyphs[index].startsCluster = false;
        for (std::size_t piece = 0; piece < shapes.size();) {
            std::size_t pieceEnd = piece + 1;
            while (pieceEnd < shapes.size() && shapes[pieceEnd].cluster == shapes[piece].cluster) ++pieceEnd;
            keepCluster(word + shapes[piece].cluster, shapes.subspan(piece, pieceEnd - piece), font);
            piece = pieceEnd;
        }
        // Characters before the first that shaping kept, such as a lone joiner, are a cluster with nothing to show.
        glyphs[word].startsCluster = true;
        word = wordEnd;
    }
}

void TextLayout::keepCluster(std::size_t character, std::span<const ShapedGlyph> shapes, Font& font) {
    const FontFace& face = *faces_[character];
    glyphs[character].startsCluster = true;
    Shaped& shaped = shaped_[character];
    shaped.firstPiece = static_cast<std::uint32_t>(pieces_.size());
    const bool missing =
        std::any_of(shapes.begin(), shapes.end(), [](const ShapedGlyph& shape) { return shape.index == 0; });
    if (missing) {
        // One empty box for the whole cluster, however many of its characters the face lacks.
        font.noteMissing(codes_[character]);
        const float advance = face.advance(0);
        pieces_.push_back({.glyph = {&face, 0, advance}, .advance = advance});
        shaped.advance = advance;
    } else {
        for (const ShapedGlyph& shape : shapes) {
            pieces_.push_back({.glyph = {&face, shape.index, shape.advance},
                               .advance = shape.advance,
                               .xOffset = shape.xOffset,
                               .yOffset = shape.yOffset});
            shaped.advance += shape.advance;
        }
    }
    shaped.pieceCount = static_cast<std::uint32_t>(pieces_.size()) - shaped.firstPiece;
}

const TextLine& TextLayout::lineOf(std::size_t index) const {
    const auto line = std::partition_point(lines.begin(), lines.end() - 1,
                                           [index](const TextLine& candidate) { return candidate.end <= index; });
    return *line;
}

}  // namespace kingdom
