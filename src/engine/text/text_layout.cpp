#include "engine/text/text_layout.h"

#include <algorithm>

#include "base/utf8.h"
#include "engine/text/line_break.h"

namespace kingdom {

namespace {

using segments::Boundary;

/// A text must fit a box of its own measured width, whatever the rounding.
constexpr float kTolerance = 0.01f;

void appendGlyphs(std::vector<PlacedGlyph>& glyphs, const TextRun& run, std::uint32_t runIndex) {
    if (!run.font) {
        glyphs.push_back({.code = kInlineObject, .run = runIndex, .advance = run.boxWidth});
        return;
    }
    const std::size_t first = glyphs.size();
    for (std::size_t offset = 0; offset < run.text.size();) {
        const utf8::Character character = utf8::decode(run.text, offset);
        offset += character.size;
        const Glyph& glyph = run.font->glyph(character.code);
        if (glyph.face && glyphs.size() > first && glyphs.back().glyph.face == glyph.face) {
            glyphs.back().advance += glyph.face->kerning(glyphs.back().glyph.index, glyph.index) * run.size;
        }
        glyphs.push_back(
            {.code = character.code, .run = runIndex, .glyph = glyph, .advance = glyph.advance * run.size});
    }
}

void findBreaks(TextLayout& layout) {
    thread_local std::u32string codes;
    codes.clear();
    for (const PlacedGlyph& glyph : layout.glyphs) codes += glyph.code;
    findLineBreaks(codes, layout.breaks);
}

/// Places the glyphs of the line that starts at `first` and gives its end.
std::size_t fillLine(TextLayout& layout, std::size_t first, const TextFlow& flow) {
    std::vector<PlacedGlyph>& glyphs = layout.glyphs;
    std::size_t lastBreak = first;
    std::size_t lastCluster = first;
    float x = 0;
    for (std::size_t index = first; index < glyphs.size(); ++index) {
        PlacedGlyph& glyph = glyphs[index];
        glyph.x = x;
        if (glyph.code == U'\n') return index + 1;
        if (flow.wrapWidth > 0 && index > first) {
            if (layout.breaks[index] == Boundary::Line) lastBreak = index;
            if (layout.breaks[index] != Boundary::Inside) lastCluster = index;
            const bool takesRoom = glyph.advance > 0 && !isBreakingSpace(glyph.code);
            // A cluster wider than the whole line stays whole and overflows it.
            if (takesRoom && x + glyph.advance > flow.wrapWidth + kTolerance && lastCluster > first) {
                if (lastBreak > first) return lastBreak;
                layout.splitsWord = true;
                return lastCluster;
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

void addLine(TextLayout& layout, TextLine line, std::span<const TextRun> runs, const TextFlow& flow) {
    float fontSize = 0;
    float boxHeight = 0;
    // The empty line after a final line feed is as high as that line feed.
    for (std::size_t index = std::min(line.first, line.end - 1); index < line.end; ++index) {
        const TextRun& run = runs[layout.glyphs[index].run];
        fontSize = std::max(fontSize, run.size);
        boxHeight = std::max(boxHeight, run.boxHeight);
    }
    const float textHeight = fontSize * (Font::kAscent + Font::kDescent);
    line.width = widthOf(layout, line, flow);
    line.height = flow.lineHeight > 0 ? flow.lineHeight : std::max(textHeight, boxHeight);
    line.top = layout.lines.empty() ? 0 : layout.height + flow.lineSpacing;
    line.baseline = line.top + (line.height - textHeight) / 2 + fontSize * Font::kAscent;

    layout.width = std::max(layout.width, line.width);
    layout.height = line.top + line.height;
    layout.lines.push_back(line);
}

}  // namespace

void TextLayout::build(std::span<const TextRun> runs, const TextFlow& flow) {
    glyphs.clear();
    lines.clear();
    width = height = 0;
    splitsWord = false;

    for (std::uint32_t index = 0; index < runs.size(); ++index) appendGlyphs(glyphs, runs[index], index);
    if (flow.wrapWidth > 0) findBreaks(*this);
    for (std::size_t first = 0; first < glyphs.size(); first = lines.back().end) {
        addLine(*this, {.first = first, .end = fillLine(*this, first, flow)}, runs, flow);
    }
    if (!glyphs.empty() && glyphs.back().code == U'\n') {
        addLine(*this, {.first = glyphs.size(), .end = glyphs.size()}, runs, flow);
    }
}

const TextLine& TextLayout::lineOf(std::size_t index) const {
    const auto line = std::partition_point(lines.begin(), lines.end() - 1,
                                           [index](const TextLine& candidate) { return candidate.end <= index; });
    return *line;
}

}  // namespace kingdom
