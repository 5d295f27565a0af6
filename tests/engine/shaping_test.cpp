#include <algorithm>

#include "base/utf8.h"
#include "engine/text/text_layout.h"
#include "engine/ui/text.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr float kSize = 20;

class ShapingTest : public StageTest {
protected:
    ShapingTest() : StageTest({300, 200}) {}

    const TextLayout& layOut(std::string_view text, float size = kSize, float wrapWidth = 0) {
        const TextRun run{.text = text, .font = &director.fonts().font(""), .size = size};
        layout_.build({&run, 1}, {.wrapWidth = wrapWidth});
        return layout_;
    }

    /// The characters that the drawn glyphs show, from left to right.
    std::vector<std::uint32_t> seenOrder(std::string_view text) {
        std::vector<DrawnGlyph> drawn = layOut(text).drawn;
        std::stable_sort(drawn.begin(), drawn.end(),
                         [](const DrawnGlyph& a, const DrawnGlyph& b) { return a.x < b.x; });
        std::vector<std::uint32_t> characters;
        for (const DrawnGlyph& glyph : drawn) characters.push_back(glyph.character);
        return characters;
    }

    /// Where the character stands, by its position in the text.
    float xOf(std::string_view text, char32_t code) {
        const std::u32string characters = utf8::decode(text);
        const std::size_t index = characters.find(code);
        EXPECT_NE(index, std::u32string::npos);
        return layOut(text).glyphs[index].x;
    }

    TextLayout layout_;
};

TEST_F(ShapingTest, EmojiSequencesAreOnePictureAFaceWide) {
    const float face = layOut("😀").width;
    ASSERT_GT(face, 0.9f * kSize);
    // Pictures by default outside the planes of pictographs too, with a skin tone after a character that takes one,
    // and within a sequence joined to one.
    for (const char* sequence : {"👨‍👩‍👧", "🧙‍♂️", "👍🏽", "🇩🇪", "❤️", "1️⃣", "⌚", "☕",
                                 "⚽", "⭐", "✋🏻", "✌🏾", "⛹🏻‍♂️"}) {
        SCOPED_TRACE(sequence);
        const TextLayout& layout = layOut(sequence);
        ASSERT_EQ(layout.drawn.size(), 1u);
        EXPECT_TRUE(layout.drawn[0].glyph.face->isColored());
        EXPECT_NE(layout.drawn[0].glyph.index, 0u);
        EXPECT_NEAR(layout.width, face, 0.1f * face);
        // One cluster: no line breaks inside it, and a caret stands before or after it.
        EXPECT_EQ(std::count_if(layout.glyphs.begin(), layout.glyphs.end(),
                                [](const PlacedGlyph& glyph) { return glyph.startsCluster; }),
                  1);
    }
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ShapingTest, ACharacterIsALetterWhereItIsOneByDefaultOrAsksToBeOne) {
    // The copyright sign, a smiling face and a heart without a selector; a grinning face and a watch that ask for
    // their letters.
    for (const char* letter : {"©", "☺", "❤", "😀\uFE0E", "⌚\uFE0E"}) {
        SCOPED_TRACE(letter);
        const TextLayout& layout = layOut(letter);
        ASSERT_EQ(layout.drawn.size(), 1u);
        EXPECT_FALSE(layout.drawn[0].glyph.face->isColored());
        EXPECT_NE(layout.drawn[0].glyph.index, 0u);
    }
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ShapingTest, AHeartThatAsksToBeAPictureIsDrawnInItsOwnRed) {
    auto& text = scene().add<Text>("❤️", TextStyle{.fontSize = 40, .color = {0, 0, 255}});
    text.setPosition(150, 100);
    const Image image = pixels();
    int red = 0;
    int blue = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color pixel = image.colorAt({x, y});
            red += pixel.r > 180 && pixel.g < 90 && pixel.b < 90;
            blue += pixel.b > 180 && pixel.r < 90 && pixel.g < 90;
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_EQ(blue, 0);
}

TEST_F(ShapingTest, RightToLeftScriptsAreSeenBackwardsAndArabicJoins) {
    EXPECT_THAT(seenOrder("שלום"), ElementsAre(3, 2, 1, 0));
    EXPECT_THAT(seenOrder("مرحبا"), ElementsAre(4, 3, 2, 1, 0));

    // Each letter of the word takes its joined form, not the one it has alone.
    const std::u32string word = U"مرحبا";
    const std::vector<DrawnGlyph> joined = layOut(utf8::encode(word)).drawn;
    for (const DrawnGlyph& glyph : joined) {
        SCOPED_TRACE(glyph.character);
        const std::uint32_t alone = layOut(utf8::encode(word.substr(glyph.character, 1))).drawn.at(0).glyph.index;
        EXPECT_NE(glyph.glyph.index, alone);
        EXPECT_NE(glyph.glyph.index, 0u);
    }
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ShapingTest, NumbersAndLatinInsideArabicKeepTheirOrder) {
    constexpr std::string_view kSentence = "وصل 25 فارسًا من Camelot اليوم";
    EXPECT_LT(xOf(kSentence, U'2'), xOf(kSentence, U'5'));
    EXPECT_LT(xOf(kSentence, U'C'), xOf(kSentence, U't'));
    // The paragraph reads from the right: its first word is rightmost, its last leftmost.
    EXPECT_GT(xOf(kSentence, U'و'), xOf(kSentence, U'5'));
    EXPECT_GT(xOf(kSentence, U'C'), xOf(kSentence, U'ي'));
    EXPECT_EQ(layOut(kSentence).width, layOut(kSentence).lines[0].width);

    // Two words of two scripts that read from the right: the first stands to the right of the second.
    EXPECT_GT(xOf("مرحبا שלום", U'م'), xOf("مرحبا שלום", U'ש'));

    // A paragraph whose first strong letter is Latin reads from the left, even with Arabic in it.
    EXPECT_EQ(xOf("Hi مرحبا", U'H'), 0);
    EXPECT_GT(xOf("Hi مرحبا", U'م'), xOf("Hi مرحبا", U'ا'));

    // Wrapped, the first words come on the first line, which begins at the right.
    const TextLayout& wrapped = layOut("مرحبا مرحبا مرحبا", kSize, layOut("مرحبا مرحبا").width + 1);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].end, 12u);
    EXPECT_GT(wrapped.glyphs[0].x, wrapped.glyphs[6].x);
    EXPECT_NEAR(wrapped.glyphs[0].x + wrapped.glyphs[0].advance, wrapped.lines[0].width, 0.01f);
}

TEST_F(ShapingTest, ATabSeparatesSegmentsForDirection) {
    // The brackets after the tab read from the right about the Arabic digit, which reads so; the digit before the
    // tab stands apart, at the start of a paragraph that reads from the left.
    EXPECT_THAT(seenOrder("١\t(٢)"), ElementsAre(0, 1, 4, 3, 2));
}

TEST_F(ShapingTest, BlanksThatEndALineStandAtTheEndTheParagraphReadsTo) {
    // A paragraph that reads from the right ends at the left: its last blank is there, and the text after it.
    const TextLayout& hebrew = layOut("שלום ");
    EXPECT_EQ(hebrew.glyphs[4].x, 0);
    EXPECT_GE(hebrew.glyphs[3].x, hebrew.glyphs[4].advance - 0.01f);
    EXPECT_NEAR(hebrew.glyphs[0].x + hebrew.glyphs[0].advance, hebrew.width, 0.01f);

    // Wrapped, the blank that ends the first line hangs past its left, outside the line's width.
    const TextLayout& wrapped = layOut("مرحبا مرحبا مرحبا", kSize, layOut("مرحبا مرحبا").width + 1);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_LE(wrapped.glyphs[11].x + wrapped.glyphs[11].advance, 0.01f);
    EXPECT_NEAR(wrapped.glyphs[10].x, 0, 0.01f);

    // In a paragraph that reads from the left, the blank after a word that reads from the right hangs at the right.
    const TextLayout& mixed = layOut("Hi مرحبا مرحبا", kSize, layOut("Hi مرحبا").width + 1);
    ASSERT_EQ(mixed.lines.size(), 2u);
    EXPECT_GE(mixed.glyphs[8].x, mixed.lines[0].width - 0.01f);
}

TEST_F(ShapingTest, APictureInTextThatReadsFromTheRightStandsBetweenTheWordsItCameBetween) {
    Font& font = director.fonts().font("");
    constexpr float kPicture = 24;
    const TextRun runs[] = {{.text = "مرحبا ", .font = &font, .size = kSize},
                            {.boxWidth = kPicture, .boxHeight = kPicture},
                            {.text = " שלום", .font = &font, .size = kSize}};
    TextLayout layout;
    layout.build(runs, {});
    ASSERT_EQ(layout.glyphs.size(), 12u);
    const PlacedGlyph& picture = layout.glyphs[6];
    EXPECT_EQ(picture.advance, kPicture);
    // The first word is rightmost, then the picture, then the second word.
    EXPECT_GT(layout.glyphs[4].x, picture.x + kPicture - 0.01f);
    EXPECT_GT(picture.x, layout.glyphs[8].x + layout.glyphs[8].advance - 0.01f);
    EXPECT_NEAR(layout.glyphs[0].x + layout.glyphs[0].advance, layout.width, 0.01f);
}

TEST_F(ShapingTest, MarksStackNoFurtherThanAScriptStacksThem) {
    constexpr float kEm = 100;
    // The highest and the lowest ink of the drawn glyphs, in ems from the baseline.
    const auto reach = [&](std::string_view text) {
        std::pair<float, float> extremes{0, 0};
        for (const DrawnGlyph& drawn : layOut(text, kEm).drawn) {
            const GlyphBitmap ink = drawn.glyph.face->rasterise(drawn.glyph.index, kEm);
            extremes.first = std::max(extremes.first, (drawn.y + static_cast<float>(ink.top)) / kEm);
            extremes.second = std::min(extremes.second, (drawn.y + static_cast<float>(ink.top - ink.height)) / kEm);
        }
        return extremes;
    };
    std::u32string piled = U"a";
    for (char32_t mark = 0; mark < 15; ++mark) piled += {0x300 + mark, 0x316 + mark};
    const std::string letter = utf8::encode(piled);
    const auto [top, bottom] = reach(letter);
    EXPECT_LT(top, 1.35f);
    EXPECT_GT(bottom, -1.2f);
    const std::vector<DrawnGlyph> drawn = layOut(letter, kEm).drawn;
    EXPECT_GE(drawn.size(), 7u) << "the marks nearest to the letter stay";
    EXPECT_EQ(std::ranges::count_if(drawn, [](const DrawnGlyph& glyph) { return glyph.glyph.advance > 0; }), 1)
        << "and so does the letter";

    // Tibetan's stacks of three letters go deepest of all that is written, and keep their lowest letter.
    EXPECT_LT(reach("\u0f67\u0fa8\u0fb1\u0f71").second, -1);
}

TEST_F(ShapingTest, MarksStayOnTheirLetterAndConjunctsForm) {
    // "ệ" written as an "e" and two combining marks.
    const TextLayout& vietnamese = layOut("Vie\u0323\u0302t");
    ASSERT_EQ(vietnamese.glyphs.size(), 6u);
    EXPECT_FALSE(vietnamese.glyphs[3].startsCluster);
    EXPECT_FALSE(vietnamese.glyphs[4].startsCluster);
    EXPECT_EQ(vietnamese.glyphs[3].advance, 0);
    const PlacedGlyph& letter = vietnamese.glyphs[2];
    for (const DrawnGlyph& glyph : vietnamese.drawn) {
        if (glyph.character != 2) continue;
        EXPECT_GE(glyph.x, letter.x - 0.5f);
        EXPECT_LE(glyph.x, letter.x + letter.advance);
    }

    // A wrap never leaves a mark at the start of a line.
    const TextLayout& narrow = layOut("e\u0301e\u0301e\u0301", kSize, 1);
    for (const TextLine& line : narrow.lines) EXPECT_TRUE(narrow.glyphs[line.first].startsCluster);

    // Devanagari's half letters join the next into one glyph; Thai has its glyphs.
    const TextLayout& hindi = layOut("नमस्ते");
    EXPECT_LT(hindi.drawn.size(), hindi.glyphs.size());
    for (const char* text : {"नमस्ते", "ไทย สวัสดี"}) {
        for (const DrawnGlyph& glyph : layOut(text).drawn) EXPECT_NE(glyph.glyph.index, 0u) << text;
    }
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ShapingTest, ACharacterNoFontHasIsOneBoxForItsCluster) {
    const TextLayout& layout = layOut("a\U0010FFFD\u0301\u0301b");
    ASSERT_EQ(layout.drawn.size(), 3u);
    EXPECT_EQ(layout.drawn[1].glyph.index, 0u);
    EXPECT_GT(layout.glyphs[1].advance, 0);
    layOut("\U0010FFFD\U0010FFFD");
    EXPECT_THAT(log.missing(), ElementsAre(HasSubstr("U+10FFFD")));  // once, and not for its marks

    // A skin tone or a mark that the letter's face lacks is no box: it shows as itself, or not at all.
    log.clear();
    for (const DrawnGlyph& glyph : layOut("a🏽 今\u0301 a\u20E3").drawn) EXPECT_NE(glyph.glyph.index, 0u);
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ShapingTest, KeptShapesServeAnotherSizeButNotAnotherText) {
    const float small = layOut("Wave AV").width;
    EXPECT_NEAR(layOut("Wave AV", 2 * kSize).width, 2 * small, 0.01f);
    EXPECT_NEAR(layOut("Wave AV").width, small, 0.01f);
    // As long, but other letters.
    EXPECT_NE(layOut("iiii ii").width, small);
    EXPECT_EQ(layOut("iiii ii").drawn.size(), 7u);

    // A word too long to keep is shaped all the same, each time.
    const std::string longWord(60, 'o');
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(layOut(longWord).drawn.size(), 60u);
        EXPECT_NEAR(layOut(longWord).width, 60 * layOut("o").width, 0.1f);
    }

    // Kerning pulls a pair together, as the face asks.
    EXPECT_LT(layOut("AV").width, layOut("A").width + layOut("V").width);
}

}  // namespace
}  // namespace kingdom
