#include "engine/text/text_layout.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/backend/bidi.h"
#include "engine/backend/emoji.h"
#include "engine/text/line_break.h"

namespace kingdom {

namespace {

using segments::Boundary;

/// What shaping and placing work in. Texts are laid out one at a time, on the one thread that draws, so every
/// layout shares it and none allocates it anew.
struct Scratch {
    std::u32string codes;    ///< the characters of every run, a tab as a blank
    std::u32string written;  ///< the same with their tabs, for the bidirectional algorithm
    std::vector<std::uint32_t> runs;
    std::vector<const FontFace*> faces;
    std::vector<std::uint8_t> levels;
    std::vector<std::size_t> order;
};
Scratch scratch;

/// A text must fit a box of its own measured width, whatever the rounding.
constexpr float kTolerance = 0.01f;

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kNextLine = 0x85;
constexpr char32_t kParagraphSeparator = 0x2029;

/// Line ends and the other controls: they end a stretch of shaping and show nothing.
bool isControl(char32_t code) {
    constexpr char32_t kLineSeparator = 0x2028;  // and the paragraph separator after it
    if (code < U' ') return code != U'\t';
    return (code >= 0x7F && code <= 0x9F) || (code | 1) == (kLineSeparator | 1);
}

/// Joiners, variation selectors and tags show nothing themselves: they tell the face what to show.
bool onlySteers(char32_t code) {
    const auto within = [code](char32_t first, char32_t last) { return code >= first && code <= last; };
    return code == kJoiner || within(0xFE00, 0xFE0F) || within(0xE0020, 0xE007F) || within(0xE0100, 0xE01EF);
}

/// The line ends that also end a paragraph for the bidirectional algorithm; the others (a vertical tab, a form feed,
/// a line separator) end only a line of it.
bool endsParagraph(char32_t code) {
    return code == U'\n' || code == U'\r' || code == kNextLine || code == kParagraphSeparator;
}

/// The end of the line end at `index`: a carriage return takes the line feed after it.
std::size_t afterLineEnd(std::u32string_view codes, std::size_t index) {
    return index + (codes[index] == U'\r' && index + 1 < codes.size() && codes[index + 1] == U'\n' ? 2 : 1);
}

/// Blanks and line ends at the end of a line stand after its text in the direction of its paragraph.
bool hangsAtEnd(char32_t code) {
    return isBreakingSpace(code) || endsLine(code);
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

/// Finds where lines may end, once for a text: only a text that is wider than its wrap width needs it.
void findBreaks(TextLayout& layout) {
    if (layout.breaks.size() == layout.glyphs.size()) return;
    thread_local std::u32string codes;
    codes.resize(layout.glyphs.size());
    std::ranges::transform(layout.glyphs, codes.begin(), &PlacedGlyph::code);
    findLineBreaks(codes, layout.breaks);
}

/// Where the line that starts at `first` ends when the cluster at `overflowing` does not fit: at the last place
/// before it where a line may end, or else between its last two clusters; `first` where there is neither, as a
/// cluster wider than the whole line stays whole and overflows it.
std::size_t endOfFullLine(TextLayout& layout, std::size_t first, std::size_t overflowing) {
    findBreaks(layout);
    std::size_t lastCluster = first;
    for (std::size_t index = overflowing; index > first; --index) {
        if (!layout.glyphs[index].startsCluster) continue;
        if (layout.breaks[index] == Boundary::Line) return index;
        if (layout.breaks[index] != Boundary::Inside) lastCluster = std::max(lastCluster, index);
    }
    if (lastCluster > first) layout.splitsWord = true;
    return lastCluster;
}

/// Places the glyphs of the line that starts at `first` and gives its end.
std::size_t fillLine(TextLayout& layout, std::size_t first, const TextFlow& flow) {
    std::vector<PlacedGlyph>& glyphs = layout.glyphs;
    float x = 0;
    for (std::size_t index = first; index < glyphs.size(); ++index) {
        PlacedGlyph& glyph = glyphs[index];
        glyph.x = x;
        // A line end is a control, which takes no room.
        if (glyph.advance <= 0) {
            if (!endsLine(glyph.code)) continue;
            const bool pair = glyph.code == U'\r' && index + 1 < glyphs.size() && glyphs[index + 1].code == U'\n';
            if (pair) glyphs[index + 1].x = x;
            return index + (pair ? 2 : 1);
        }
        // A shaped cluster (a conjunct, a ligature) may hold several of the breaker's; a line ends only between them.
        if (flow.wrapWidth > 0 && index > first && glyph.startsCluster && !isBreakingSpace(glyph.code) &&
            x + glyph.advance > flow.wrapWidth + kTolerance) {
            if (const std::size_t end = endOfFullLine(layout, first, index); end > first) return end;
        }
        x += glyph.advance + flow.charSpacing;
    }
    return glyphs.size();
}

/// How far the line's pen goes, in the text's order, up to the last character that takes room and `counts`.
float reachOf(const TextLayout& layout, const TextLine& line, auto counts) {
    for (std::size_t index = line.end; index > line.first; --index) {
        const PlacedGlyph& glyph = layout.glyphs[index - 1];
        if (glyph.advance > 0 && counts(glyph)) return glyph.x + glyph.advance;
    }
    return 0;
}

/// The line's width leaves out the blanks that hang past its end: those of a wrapped line, or past the wrap width.
float widthOf(const TextLayout& layout, const TextLine& line, const TextFlow& flow) {
    const bool wrapped = line.end < layout.glyphs.size() && !endsLine(layout.glyphs[line.end - 1].code);
    return reachOf(layout, line, [&](const PlacedGlyph& glyph) {
        return !isBreakingSpace(glyph.code) ||
               (!wrapped && (flow.wrapWidth <= 0 || glyph.x + glyph.advance <= flow.wrapWidth));
    });
}

}  // namespace

void TextLayout::build(std::span<const TextRun> runs, const TextFlow& flow) {
    if (!isShaped(runs)) shape(runs);
    lines.clear();
    drawn.clear();
    drawn.reserve(pieces_.size());
    width = height = 0;
    splitsWord = false;

    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        PlacedGlyph& glyph = glyphs[index];
        const TextRun& run = runs[glyph.run];
        glyph.advance = !glyph.startsCluster ? 0 : run.font ? shaped_[index].advance * run.size : run.boxWidth;
        glyph.level = levels_[index].own;
    }
    for (std::size_t first = 0; first < glyphs.size(); first = lines.back().end) {
        addLine({.first = first, .end = fillLine(*this, first, flow)}, runs, flow);
    }
    if (!glyphs.empty() && endsLine(glyphs.back().code)) {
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
    // What ends a line takes the level of its paragraph, whatever stands about it, and so stands at its end: the
    // left one where the paragraph reads right to left.
    for (std::size_t index = textEnd; index < line.end; ++index) glyphs[index].level = levels_[index].paragraph;
    const auto first = glyphs.begin() + static_cast<std::ptrdiff_t>(line.first);
    const bool turns = std::any_of(first, glyphs.begin() + static_cast<std::ptrdiff_t>(line.end),
                                   [](const PlacedGlyph& glyph) { return glyph.level > 0; });
    line.firstDrawn = drawn.size();
    float x = 0;
    if (!turns) {
        // Left to right throughout, so the clusters are seen in the text's order.
        for (std::size_t index = line.first; index < line.end; ++index) {
            if (glyphs[index].startsCluster) x = placeCluster(index, line.end, x, runs, charSpacing);
        }
    } else {
        // Blanks that hang past the width of a line that reads right to left hang past its left, so its text still
        // begins at the width.
        if (levels_[line.first].paragraph % 2 == 1) {
            x = line.width - reachOf(*this, line, [](const PlacedGlyph&) { return true; });
        }
        scratch.order.clear();
        for (std::size_t index = line.first; index < line.end; ++index) {
            if (glyphs[index].startsCluster) scratch.order.push_back(index);
        }
        reverseByLevels(scratch.order, glyphs);
        for (const std::size_t index : scratch.order) x = placeCluster(index, line.end, x, runs, charSpacing);
    }
    line.endDrawn = drawn.size();
}

float TextLayout::placeCluster(std::size_t index, std::size_t lineEnd, float x, std::span<const TextRun> runs,
                               float charSpacing) {
    const PlacedGlyph& glyph = glyphs[index];
    for (std::size_t member = index; member < lineEnd && (member == index || !glyphs[member].startsCluster); ++member) {
        glyphs[member].x = x;
    }
    const float size = runs[glyph.run].size;
    const Shaped& shaped = shaped_[index];
    float pen = x;
    for (const Piece& piece : std::span(pieces_).subspan(shaped.firstPiece, shaped.pieceCount)) {
        drawn.push_back({.glyph = {piece.face, piece.index, piece.advance},
                         .character = static_cast<std::uint32_t>(index),
                         .x = pen + piece.xOffset * size,
                         .y = piece.yOffset * size});
        pen += piece.advance * size;
    }
    return glyph.advance > 0 ? x + glyph.advance + charSpacing : x;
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
    scratch.codes.clear();
    scratch.runs.clear();
    keyText_.clear();
    keyRuns_.clear();
    keyRuns_.reserve(runs.size());
    for (std::uint32_t index = 0; index < runs.size(); ++index) {
        const TextRun& run = runs[index];
        keyRuns_.push_back({run.font, run.font ? run.text.size() : 0});
        if (!run.font) {
            scratch.codes += kInlineObject;
            scratch.runs.push_back(index);
            continue;
        }
        keyText_ += run.text;
        keyGeneration_ = run.font->generation();
        for (std::size_t offset = 0; offset < run.text.size();) {
            const utf8::Character character = utf8::decode(run.text, offset);
            offset += character.size;
            scratch.codes += character.code;
            scratch.runs.push_back(index);
        }
    }

    glyphs.clear();
    breaks.clear();
    glyphs.reserve(scratch.codes.size());
    for (std::size_t index = 0; index < scratch.codes.size(); ++index) {
        glyphs.push_back({.code = scratch.codes[index], .run = scratch.runs[index]});
        // A tab is as wide as a blank.
        if (scratch.codes[index] == U'\t') scratch.codes[index] = U' ';
    }
    shaped_.assign(glyphs.size(), {});
    levels_.assign(glyphs.size(), {});
    pieces_.clear();
    pieces_.reserve(glyphs.size());
    resolveDirections();
    chooseFaces(runs);

    for (std::size_t first = 0; first < glyphs.size();) {
        std::size_t end = first + 1;
        const auto sameStretch = [&](std::size_t index) {
            return glyphs[index].run == glyphs[first].run && scratch.faces[index] == scratch.faces[first] &&
                   glyphs[index].level == glyphs[first].level;
        };
        while (end < glyphs.size() && sameStretch(end)) ++end;
        if (scratch.faces[first]) shapeStretch(*runs[glyphs[first].run].font, first, end);
        first = end;
    }
}

void TextLayout::resolveDirections() {
    if (!mayRunRightToLeft(scratch.codes)) return;  // as most texts are, and every level is 0 already
    // The algorithm reads the text as it was written: to it a tab separates segments, whose levels it sets apart.
    std::u32string& codes = scratch.written;
    codes.resize(glyphs.size());
    std::ranges::transform(glyphs, codes.begin(), &PlacedGlyph::code);
    for (std::size_t first = 0; first < codes.size();) {
        std::size_t end = first;
        while (end < codes.size() && !endsParagraph(codes[end])) ++end;
        // The separator belongs to its paragraph.
        end = end < codes.size() ? afterLineEnd(codes, end) : end;
        const std::uint8_t paragraphLevel =
            resolveLevels(std::u32string_view(codes).substr(first, end - first), scratch.levels);
        for (std::size_t index = first; index < end; ++index) {
            glyphs[index].level = scratch.levels[index - first];
            levels_[index] = {glyphs[index].level, paragraphLevel};
        }
        first = end;
    }
}

void TextLayout::chooseFaces(std::span<const TextRun> runs) {
    scratch.faces.assign(glyphs.size(), nullptr);
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        Font* font = runs[glyphs[index].run].font;
        const char32_t code = scratch.codes[index];
        if (!font || isControl(code)) continue;
        const bool sameRun = index > 0 && glyphs[index - 1].run == glyphs[index].run;
        // A mark or a joiner is shaped with what it belongs to, unless that face lacks a mark that another has.
        const FontFace* previous = sameRun ? scratch.faces[index - 1] : nullptr;
        if (previous && continuesCluster(code) && (onlySteers(code) || previous->glyphIndex(code) != 0)) {
            scratch.faces[index] = scratch.faces[index - 1];
            continue;
        }
        // A character that the one after it asks to be a picture (a selector, a skin tone), or that a joiner ties to
        // a picture, is taken from the colour face; one asked to be a letter from the faces of letters.
        // After the last character stands the string's terminator, which asks nothing.
        const emoji::Asked asked = emoji::askedBy(code, scratch.codes[index + 1]);
        const bool joinsPicture = previous && scratch.codes[index - 1] == kJoiner && previous == font->pictureFace();
        if (asked == emoji::Asked::Picture || joinsPicture) {
            const FontFace* pictures = font->pictureFace();
            if (pictures && pictures->glyphIndex(code) != 0) {
                scratch.faces[index] = pictures;
                continue;
            }
        }
        scratch.faces[index] = asked == emoji::Asked::Letter ? font->letterFace(code) : font->glyph(code).face;
    }
}

void TextLayout::shapeStretch(Font& font, std::size_t first, std::size_t end) {
    const FontFace& face = *scratch.faces[first];
    const bool rightToLeft = glyphs[first].level % 2 == 1;
    // Shaped word by word, a word taking the blanks after it, since words recur and their shapes are kept.
    for (std::size_t word = first; word < end;) {
        std::size_t wordEnd = word;
        while (wordEnd < end && scratch.codes[wordEnd] != U' ') ++wordEnd;
        while (wordEnd < end && scratch.codes[wordEnd] == U' ') ++wordEnd;
        const std::span<const ShapedGlyph> shapes =
            font.shaped(face, std::u32string_view(scratch.codes).substr(word, wordEnd - word), rightToLeft);
        keepWord(word, wordEnd, face, shapes, font);
        word = wordEnd;
    }
}

void TextLayout::keepWord(std::size_t first, std::size_t end, const FontFace& face, std::span<const ShapedGlyph> shapes,
                          Font& font) {
    for (std::size_t index = first; index < end; ++index) glyphs[index].startsCluster = false;
    // Characters before the first that shaping kept, such as a lone joiner, are a cluster with nothing to show.
    glyphs[first].startsCluster = true;

    const auto base = static_cast<std::uint32_t>(pieces_.size());
    pieces_.resize(base + shapes.size());
    bool missing = false;
    for (std::uint32_t index = 0; index < shapes.size(); ++index) {
        const ShapedGlyph& shape = shapes[index];
        pieces_[base + index] = {&face, shape.index, shape.advance, shape.xOffset, shape.yOffset};
        const std::size_t character = first + shape.cluster;
        Shaped& cluster = shaped_[character];
        if (!glyphs[character].startsCluster || cluster.pieceCount == 0) {
            glyphs[character].startsCluster = true;
            cluster = {.firstPiece = base + index};
        }
        cluster.advance += shape.advance;
        ++cluster.pieceCount;
        missing |= shape.index == 0;
    }
    if (missing) [[unlikely]] {
        for (std::size_t index = first; index < end; ++index) markMissing(index, end, font);
    }
}

void TextLayout::markMissing(std::size_t character, std::size_t wordEnd, Font& font) {
    Shaped& cluster = shaped_[character];
    const auto pieces = std::span(pieces_).subspan(cluster.firstPiece, cluster.pieceCount);
    if (!glyphs[character].startsCluster ||
        std::none_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.index == 0; })) {
        return;
    }
    // One empty box for the whole cluster, however many of its characters the face lacks.
    const FontFace& face = *pieces[0].face;
    std::size_t end = character + 1;
    while (end < wordEnd && !glyphs[end].startsCluster) ++end;
    const auto codes = std::u32string_view(scratch.codes).substr(character, end - character);
    const auto lacking =
        std::find_if(codes.begin(), codes.end(), [&face](char32_t code) { return face.glyphIndex(code) == 0; });
    font.noteMissing(lacking != codes.end() ? *lacking : codes.front());
    cluster.advance = face.advance(0);
    cluster.pieceCount = 1;
    pieces[0] = {&face, 0, cluster.advance};
}

const TextLine& TextLayout::lineOf(std::size_t index) const {
    const auto line = std::partition_point(lines.begin(), lines.end() - 1,
                                           [index](const TextLine& candidate) { return candidate.end <= index; });
    return *line;
}

}  // namespace kingdom
