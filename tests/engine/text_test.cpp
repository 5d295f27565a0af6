/*
 * Checks how text is cut into lines, measured, turned into glyph quads and drawn. The line-break
 * tests work on strings alone and compare pieces or boundaries. The others put widgets on a small
 * stage and then either look for pixels of a known colour or read the quads and batches of the
 * draw list. Fonts, the glyph atlas, the scene and the log are reached through the fixture, so
 * within a test the order matters: change a widget, draw again, then compare. Expected values come
 * from simple arithmetic on the sizes given or from getting the same result in a second way.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "base/utf8.h"
#include "engine/backend/marks.h"
#include "engine/render/draw_list.h"
#include "engine/scene/shapes.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/line_break.h"
#include "engine/ui/bitmap_text.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/rich_text.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Fill, outline and shadow get colours far apart, so that `inkOf` can find each of them in one
// picture.
constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};

// The stage is 300 by 200, so the position (150, 100) used in many tests is its middle.
class TextTest : public StageTest {
protected:
    TextTest() : StageTest({300, 200}) {}

    /// The lines of `text` in a width that just holds `widest`.
    std::vector<std::string> wrap(std::string_view text, std::string_view widest) {
        // The first build has no wrap width and only measures `widest`. The same run then takes
        // `text`, so both are measured in the same font and size.
        TextRun run{widest, &director.fonts().font(""), 20};
        TextLayout layout;
        layout.build({&run, 1}, {});
        run.text = text;
        // `layout.width` is read into the options before the call starts, so the layout can be
        // rebuilt from its own earlier width.
        layout.build({&run, 1}, {.wrapWidth = layout.width});

        std::vector<std::string> lines;
        for (const TextLine& line : layout.lines) {
            // A line's `first` and `end` count code points, not bytes, so the text is decoded
            // before it is cut and encoded again for comparing.
            lines.push_back(utf8::encode(utf8::decode(text).substr(line.first, line.end - line.first)));
        }
        return lines;
    }

    /// The box round the drawn pixels of that colour.
    Rect inkOf(Color color) {
        // Draws the stage anew on each call, so a change made to a widget just before is seen.
        // Coordinates run as in the scene, with y upwards, so boxes can be compared with node
        // positions.
        const Image image = pixels();
        std::optional<Rect> ink;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // The first matching pixel starts the box and later ones widen it. Without a match
                // the result is an empty `Rect`, which tests use to show that a colour is absent.
                if (isNear(image.colorAt({x, y}), color)) ink = ink.value_or(Rect(x, y, 1, 1)).united({x, y, 1, 1});
            }
        }
        return ink.value_or(Rect{});
    }
};

TEST_F(TextTest, WrapsWhereTheScriptAllows) {
    // The blank at the line end does not count against the width: "one two " stands in a width
    // measured for "one two".
    EXPECT_THAT(wrap("one two three", "one two"), ElementsAre("one two ", "three"));
    // A line feed stays at the end of the line it closes, and one that ends the text leaves an
    // empty last line.
    EXPECT_THAT(wrap("a\n\nb\n", "wide"), ElementsAre("a\n", "\n", "b\n", ""));
    EXPECT_THAT(wrap("well-known", "well-kno"), ElementsAre("well-", "known"));
    // A word with no place to break is cut between clusters once the width is full: eight letters
    // in a width of three give 3, 3 and 2.
    EXPECT_THAT(wrap("oooooooo", "ooo"), ElementsAre("ooo", "ooo", "oo"));
    // "non" alone would fit on the first line, but the blank before "!" is no place to break, so
    // "non !" moves down together.
    EXPECT_THAT(wrap("oui non !", "oui non"), ElementsAre("oui ", "non !"));
    EXPECT_THAT(wrap("天下英雄会", "天下英"), ElementsAre("天下英", "雄会"));
    // The full stop may not start a line, so it takes 英 down with it although 英 would still fit.
    // In the next case an opening bracket may not end a line, so it moves to the second.
    EXPECT_THAT(wrap("天下英。雄", "天下英"), ElementsAre("天下", "英。雄"));
    EXPECT_THAT(wrap("天下（英雄", "天下英"), ElementsAre("天下", "（英雄"));
    EXPECT_THAT(wrap("우리 왕국의", "우리 왕국"), ElementsAre("우리 ", "왕국의"));
    EXPECT_THAT(wrap("👨‍👩‍👧👨‍👩‍👧", "👨"),
                ElementsAre("👨‍👩‍👧", "👨‍👩‍👧"));
    // The width is one letter short of the path, which forces a break; it falls after the last
    // slash, not inside the file name. The expected line goes through the same function so that it
    // holds whatever that adds to the string.
    EXPECT_THAT(wrap(breakableAfterSlashes("/a/bb/ccc.json"), "/a/bb/ccc.jso"),
                ElementsAre(breakableAfterSlashes("/a/bb/"), "ccc.json"));
}

/// `text` cut wherever `findLineBreaks` lets a line end, or wherever any cut is allowed with `clusters`.
std::vector<std::string> piecesOf(std::string_view text, bool clusters = false) {
    const std::u32string codes = utf8::decode(text);
    std::vector<segments::Boundary> breaks;
    findLineBreaks(codes, breaks);
    // The kinds of boundary are ordered by strength, and `>=` relies on it: asking for clusters
    // also cuts where a line may end, while asking for lines skips mere cluster boundaries.
    const segments::Boundary cut = clusters ? segments::Boundary::Cluster : segments::Boundary::Line;
    std::vector<std::string> pieces;
    for (std::size_t index = 0; index < codes.size(); ++index) {
        // `breaks[index]` tells what lies before the character at `index`. The first character
        // opens a piece whatever its entry says, so `pieces.back()` is there to append to; an
        // empty text gives no pieces.
        if (index == 0 || breaks[index] >= cut) pieces.emplace_back();
        utf8::append(pieces.back(), codes[index]);
    }
    return pieces;
}

TEST(LineBreaks, EndLinesBetweenWordsOfEveryScript) {
    // A hyphen ends a piece between letters, but not between digits nor before a number, hence
    // "well-" beside "10-20 " and "-5". U+FFFC, which stands for an object in the text, may be
    // parted from letters on both sides, yet still holds a closing mark that follows it.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"well-known 10-20 -5", {"well-", "known ", "10-20 ", "-5"}},
        {"100 % (oui) non !", {"100 % ", "(oui) ", "non !"}},
        {"天下英。雄ー「王」", {"天", "下", "英。", "雄ー", "「王」"}},
        {"우리 왕국의", {"우리 ", "왕국의"}},
        {"สวัสดีครับ", {"สวัสดี", "ครับ"}},  // by a dictionary of Thai words, as it has no blanks
        {"مرحبا 2024 بالعالم", {"مرحبا ", "2024 ", "بالعالم"}},
        {"שלום, עולם", {"שלום, ", "עולם"}},
        {"Vie\u0323\u0302t Nam", {"Vie\u0323\u0302t ", "Nam"}},
        {"a\uFFFCb \uFFFC。", {"a", "\uFFFC", "b ", "\uFFFC。"}},
        {"👨‍👩‍👧👍🏽🇩🇪🇫🇷❤️", {"👨‍👩‍👧", "👍🏽", "🇩🇪", "🇫🇷", "❤️"}},
        // A closing mark after a line end still starts a line.
        {"a\n}\r\n)", {"a\n", "}\r\n", ")"}},
    };
    for (const auto& [text, pieces] : cases) EXPECT_EQ(piecesOf(text), pieces) << text;
}

TEST(LineBreaks, CutALongWordOnlyBetweenClusters) {
    // Vowel signs and accents stay with their letter, and a carriage return with its line feed.
    // Regional indicators pair up from the left, so of three the first two make a flag and the
    // third stands alone.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ab\r\n", {"a", "b", "\r\n"}},
        {"Vie\u0323\u0302t", {"V", "i", "e\u0323\u0302", "t"}},
        {"किताब", {"कि", "ता", "ब"}},
        {"👨‍👩‍👧🇩🇪🇩", {"👨‍👩‍👧", "🇩🇪", "🇩"}},
        {"a\u0301\u0301\r\n", {"a\u0301\u0301", "\r\n"}},
    };
    for (const auto& [text, clusters] : cases) EXPECT_EQ(piecesOf(text, true), clusters) << text;
}

TEST(LineBreaks, AShortenedTextGivesUpMarksBeforeLetters) {
    const std::string acute = "\u0301";
    const auto times = [](const std::string& piece, int count) {
        std::string pieces;
        for (int each = 0; each < count; ++each) pieces += piece;
        return pieces;
    };
    // The limit of 24 counts code points. An "a" with 30 accents and "bc" is 33 long and loses
    // nine accents: 1 + 21 + 2 = 24. With just three accents on the "a" and 21 letters after it,
    // 25 in all, it is the last letter that goes and the accents stay.
    const std::pair<std::string, std::string> cases[] = {
        {"a" + times(acute, 30) + "bc", "a" + times(acute, 21) + "bc"},
        {"नमस्ते किताब", "नमस्ते किताब"},
        {"Jose\u0301 Mari\u0301a", "Jose\u0301 Mari\u0301a"},
        {times("n", 30), times("n", 24)},
        {"e\u0323\u0302" + times("t", 22), "e\u0323\u0302" + times("t", 21)},
        // Marks that spell a word stay: without them the whole name would be misspelt to make room for its last
        // letters.
        {"สมชาย ใจดีมีสุขสันต์วงศ์ไทย", "สมชาย ใจดีมีสุขสันต์วงศ์"},
        {"a" + times(acute, 3) + times("b", 21), "a" + times(acute, 3) + times("b", 20)},
        // The letter at the cut keeps as many of its marks as fit.
        {times("n", 23) + "z" + times(acute, 30), times("n", 23) + "z"},
        {times("n", 20) + "z" + times(acute, 30), times("n", 20) + "z" + times(acute, 3)},
    };
    // Texts within the limit, such as the Hindi one, must come back unchanged.
    for (const auto& [text, shortened] : cases) EXPECT_EQ(segments::wholeLetters(text, 24), shortened) << text;
}

/// `text`'s boundaries as the iterators find them, as the quick path does where it takes the whole text, and as
/// the two together do word by word.
struct BothWays {
    std::vector<segments::Boundary> full;
    std::vector<segments::Boundary> quick;
    std::vector<segments::Boundary> mixed;
    // Tells whether the quick path took the text; `quick` is compared with the others only where
    // this is true.
    bool quickly = false;

    explicit BothWays(std::u32string_view text) {
        segments::findBoundariesInFull(text, full);
        quickly = segments::findBoundariesQuickly(text, quick);
        // This call has to work for texts of every kind, so `mixed` is compared with `full` even
        // where the quick path refuses the whole text.
        segments::findBoundaries(text, mixed);
    }
};

TEST(LineBreaks, AreFoundQuicklyAsTheIteratorsFindThem) {
    // One or two of each class the quick path knows, and one it leaves to the iterators.
    const std::u32string alphabet = U"aж\u05E91 中-\t\u00A0,.!(（}、)\"$%/々ー\n\u200B\u060C\u0645ừ😀\u0301";
    // A smaller set for texts of four. Its 11 characters give 11 * 11 * 11 * 11 = 14641 texts,
    // where the full alphabet would give hundreds of thousands.
    const std::u32string_view few = U"a1 -(）\"%/\u05E9\u200B";
    std::size_t quick = 0;
    std::size_t all = 0;
    const auto check = [&](std::u32string_view text) {
        const BothWays both(text);
        ++all;
        EXPECT_EQ(both.mixed, both.full) << utf8::encode(std::u32string(text));
        // A refusal by the quick path is no failure here, as the iterators then do the work.
        if (!both.quickly) return;
        ++quick;
        EXPECT_EQ(both.quick, both.full) << utf8::encode(std::u32string(text));
    };
    for (const char32_t first : alphabet) {
        for (const char32_t second : alphabet) {
            for (const char32_t third : alphabet) check(std::u32string{first, second, third});
        }
    }
    for (const char32_t first : few) {
        for (const char32_t second : few) {
            for (const char32_t third : few) {
                for (const char32_t fourth : few) check(std::u32string{first, second, third, fourth});
            }
        }
    }
    // The comparison above is skipped for refused texts, so a quick path that took hardly anything
    // would pass unnoticed without this count.
    EXPECT_GT(quick, all / 2) << "most texts are taken quickly";

    // Every character the quick path takes, between others.
    for (char32_t code = 1; code < 0x30000; ++code) {
        // Puts the character after a letter, beside itself, on both sides of a blank, around a
        // digit and before an opening bracket, so its effect on each of these neighbours shows.
        // The loop covers planes 0 to 2 from U+0001.
        const std::u32string text{U'a', code, code, U' ', code, U'1', code, U'('};
        const BothWays both(text);
        // The code is reported as a number, since many of these characters cannot be printed or
        // encoded, surrogates among them.
        EXPECT_EQ(both.mixed, both.full) << "U+" << std::hex << static_cast<std::uint32_t>(code);
        if (both.quickly) {
            EXPECT_EQ(both.quick, both.full) << "U+" << std::hex << static_cast<std::uint32_t>(code);
        }
    }
    EXPECT_FALSE(BothWays(U"สวัสดีครับ").quickly) << "Thai needs the dictionary";
    // Here signs and brackets stand next to emoji, Thai, Hebrew and flags, with blanks between, so
    // that what lies before a blank can matter to a word found the other way.
    for (const std::u32string_view text : {U"( 👍🏽 -a สวัสดีครับ (-b ,c", U"😀 ( -a",
                                           U"  \u0301a ( -x 🇩🇪🇫🇷 1.5 a.5 $(5 ש-ש\t\u0301"}) {
        const BothWays both(text);
        EXPECT_EQ(both.mixed, both.full) << utf8::encode(std::u32string(text));
    }
    // A plain sentence of Cyrillic and Chinese with their punctuation has to be taken whole by the
    // quick path.
    EXPECT_TRUE(BothWays(U"Кто идёт на турнир? 今晚谁来赴我的宴会，城门口见。").quickly);
}

TEST_F(TextTest, EndsALineAtEveryLineEnd) {
    // A carriage return and the line feed after it end one line; a line end that ends the text leaves an empty line.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a\nb\rc\r\nd", {"a\n", "b\r", "c\r\n", "d"}},
        {"a\vb\fc\u0085d", {"a\v", "b\f", "c\u0085", "d"}},
        {"a\u2028b\u2029c\r\n", {"a\u2028", "b\u2029", "c\r\n", ""}},
    };
    for (const auto& [text, lines] : cases) {
        const TextRun run{text, &director.fonts().font(""), 20};
        TextLayout layout;
        // No wrap width is given, so only the line ends in the text can start a new line.
        layout.build({&run, 1}, {});
        std::vector<std::string> shown;
        for (const TextLine& line : layout.lines) {
            shown.push_back(utf8::encode(utf8::decode(text).substr(line.first, line.end - line.first)));
        }
        EXPECT_EQ(shown, lines) << text;
        // None of them draws anything, nor takes room: each line is as wide as its letter.
        EXPECT_EQ(layout.drawn.size(), lines.size() - (lines.back().empty() ? 1 : 0)) << text;
        EXPECT_LT(layout.width, 15) << text;
    }
}

TEST_F(TextTest, AParagraphThatReadsFromTheRightIsAlignedToItsStartWhereItAsks) {
    constexpr float kBox = 200;
    // Four lines: two of Hebrew, then two of Latin.
    auto& text =
        scene().add<Text>("שלום שלום שלום שלום שלום\nhello hello hello hello hello", TextStyle{.fontSize = 20});
    // The width makes each paragraph wrap into two lines, and the height of 0 leaves room for all
    // four.
    text.setContentSize({kBox, 0});
    ASSERT_EQ(text.lineCount(), 4u);
    // Five words of four letters and the four blanks between them take the indices 0 to 23. The
    // line feed is 24, so the Latin paragraph starts at 25.
    const std::size_t hebrewEnd = 23;  // the last letter of the second line, at its left
    const std::size_t latin = 25;
    const auto leftOfSecondLine = [&] { return text.glyphRect(hebrewEnd).x; };
    // Until it is asked for, the Hebrew paragraph stands at the left of the box like a Latin one.
    EXPECT_NEAR(leftOfSecondLine(), 0, 0.5f);

    text.setAlignedToStart(true);
    EXPECT_NEAR(text.glyphRect(0).right(), kBox, 1);
    // With the line pushed to the right edge, its left end lies at the width it leaves empty.
    // Centring halves that gap, which the last check uses.
    const float spare = leftOfSecondLine();
    EXPECT_GT(spare, 20);
    // The start of a Latin line is the left, so the same setting leaves it where it was.
    EXPECT_NEAR(text.glyphRect(latin).x, 0, 0.5f);

    // Centred, it stays centred.
    text.setHorizontalAlignment(HAlign::Center);
    EXPECT_NEAR(leftOfSecondLine(), spare / 2, 1);
}

TEST_F(TextTest, IsMeasuredAfterEachChange) {
    Text text("Long live the king", {.font = "assetsRes/xtzt.ttf", .fontSize = 20});
    const float width = text.width();
    // A line is 1.2 times the font size high: 24 at 20, and 48 at 40 further down.
    EXPECT_EQ(text.height(), 24);
    text.setFontSize(40);
    EXPECT_NEAR(text.width(), 2 * width, 2);

    // At size 40 the text is about 2 * `width` long, so a box of 1.5 * `width` takes two lines of
    // 48, 96 in all. A height of 0 grows with the text and cannot overflow, while the 50 set next
    // is too low for both lines.
    text.setContentSize({width * 1.5f, 0});
    EXPECT_EQ(text.contentSize(), Size(width * 1.5f, 96));
    EXPECT_FALSE(text.overflows());
    text.setContentSize({width * 1.5f, 50});
    EXPECT_TRUE(text.overflows());

    text.setContentSize({});
    text.setString(" ");
    // A blank draws nothing but still has an advance, unlike the empty string, which measures zero
    // both ways.
    EXPECT_GT(text.width(), 0);
    text.setString("");
    EXPECT_EQ(text.contentSize(), Size());
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(TextTest, FitShrinksOnlyAsFarAsEachTextNeeds) {
    Text text("Königreichsverwaltung", {.fontSize = 30});
    text.setFit(Size(200, 0));
    // The lower bound matters as much as the upper one: the word must be shrunk until it fits, but
    // not much further.
    EXPECT_THAT(text.width(), testing::AllOf(testing::Gt(185), testing::Le(200)));
    text.setFit(Size(200, 200));
    EXPECT_EQ(text.lineCount(), 1u) << "a word is shrunk rather than split";
    text.setString("Reich");
    // The shorter word fits at 30. The drawn size is worked out anew from the size that was set,
    // not from the one the longer word was shrunk to.
    EXPECT_EQ(text.drawnFontSize(), 30);

    text.setFit(Size(20, 0));
    // Even "Reich" does not fit in 20, and shrinking stops at 15, half of the size set. The text
    // then reports that it overflows instead of getting smaller still.
    EXPECT_EQ(text.drawnFontSize(), 15);
    EXPECT_TRUE(text.overflows());
}

TEST_F(TextTest, HasGlyphsForEveryLocaleAndReportsOthersOnce) {
    for (const char* font : {"", "assetsRes/ttf/Cardo-Bold.ttf", "serif", "serif bold"}) {
        // Making the text is enough for its glyphs to be looked up, so a character missing from a
        // font and its fallbacks would leave a line in the log.
        Text("Größe ñ œ ĳ żółć ąę ção Ёж İğış Việt Nam ữ ặ 왕국 简体 繁體 ★ … ×", {.font = font});
    }
    EXPECT_THAT(log.lines(), IsEmpty());

    Text("\U0010FFFD\U0010FFFD");
    // A byte that is not UTF-8 becomes U+FFFD in the stored string, and the text stays usable.
    EXPECT_EQ(Text("a\xFF").string(), "a\uFFFD");
    dir.write("broken.ttf", "no font");
    EXPECT_GT(Text("a", {.font = "broken.ttf"}).width(), 0);
    // One line for each cause, in the order of the statements above. The character without a glyph
    // occurs twice but is reported once, and a font that cannot be read is replaced, as the width
    // above zero shows.
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("U+10FFFD"), HasSubstr("UTF-8"), HasSubstr("broken.ttf")));
}

TEST_F(TextTest, DrawsEmojiInTheirOwnColoursAtTheSizeOfTheLine) {
    const Glyph& emoji = director.fonts().font("").glyph(U'😀');
    ASSERT_TRUE(emoji.face && emoji.face->isColored());
    // Index 0 is the glyph a font shows for characters it lacks.
    EXPECT_NE(emoji.index, 0u);

    constexpr float kSize = 40;
    // Blue text colour makes the check below meaningful: a glyph drawn as a plain tinted shape
    // would come out blue, not yellow.
    auto& text = scene().add<Text>("😀", TextStyle{.fontSize = kSize, .color = kBlue});
    text.setPosition(150, 100);
    const Image image = pixels();
    std::optional<Rect> ink;
    int yellow = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color pixel = image.colorAt({x, y});
            // The corner pixel serves as the background colour, since the emoji in the middle does
            // not reach it.
            if (pixel == image.colorAt({0, 0})) continue;
            ink = ink.value_or(Rect(x, y, 1, 1)).united({x, y, 1, 1});
            yellow += pixel.r > 200 && pixel.g > 150 && pixel.b < 100;
        }
    }
    ASSERT_TRUE(ink);
    EXPECT_GT(yellow, 100);  // the face, not a blue box
    // About an em, as a letter is, and within its line and its advance.
    EXPECT_GT(std::min(ink->width, ink->height), 0.9f * kSize);
    EXPECT_LE(ink->height, kSize * (Font::kAscent + Font::kDescent));
    EXPECT_LE(ink->width, text.width());
    // The skin tone joins the hand into a single glyph, so it must add no advance of its own.
    EXPECT_EQ(Text("👍🏽", {.fontSize = kSize}).width(), Text("👍", {.fontSize = kSize}).width());
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(TextTest, DrawsTheRegionalFormOfACharacter) {
    const auto drawnIn = [this](std::string_view locale) {
        // The locale is set before the text is made, so that its glyph is looked up for that
        // locale. The character is one code point that Chinese regions write differently.
        director.fonts().setLocale(locale);
        Text text("骨", {.fontSize = 60});
        return director.capture(text, text.contentRect())->pixels;
    };
    const auto simplified = drawnIn("zh_cn");
    EXPECT_FALSE(drawnIn("zh_tw") == simplified);
    // A locale that is not Chinese gets the simplified form here.
    EXPECT_TRUE(drawnIn("en") == simplified);
}

TEST_F(TextTest, DrawsFillOutlineShadowAndGlyphColours) {
    auto& text = scene().add<Text>("HH", TextStyle{.fontSize = 80, .color = kRed});
    text.setPosition(150, 100);
    const Rect fill = inkOf(kRed);
    ASSERT_FALSE(fill.isEmpty());
    EXPECT_LT(fill.center().distanceTo({150, 100}), 6);

    text.setOutline(kGreen, 4);
    EXPECT_EQ(inkOf(kRed), fill);
    // An outline of 4 reaches that far beyond the fill on each side, so the box starts 4 earlier
    // and is 8 wider and higher. The red box stays the same because the fill is drawn over the
    // outline.
    EXPECT_EQ(inkOf(kGreen), Rect(fill.x - 4, fill.y - 4, fill.width + 8, fill.height + 8));
    text.setOutline(kGreen, 0);
    // The shadow is moved 70 down so that the letters drawn above it do not hide part of its ink;
    // its box is then exactly the fill's, shifted.
    text.setShadow(kBlue, {20, -70});
    EXPECT_EQ(inkOf(kBlue), Rect(fill.origin() + Vec2(20, -70), fill.size()));

    text.setGlyphColor(1, kGreen);
    EXPECT_LT(inkOf(kRed).right(), 150);
    EXPECT_GT(inkOf(kGreen).x, 150);
    // Colours sit on the vertices, so the shadow and two differently coloured glyphs still go into
    // one batch.
    EXPECT_EQ(director.buildDrawList().batches().size(), 1u);

    // Setting the string drops the glyph colours, even when the string is the same, so no green
    // may be left.
    text.setString("HH");
    text.setContentSize({300, 200});
    text.setHorizontalAlignment(HAlign::Right);
    text.setVerticalAlignment(VAlign::Bottom);
    EXPECT_TRUE(inkOf(kGreen).isEmpty());
    EXPECT_NEAR(inkOf(kRed).right(), 295, 5);
    // The letters stand on the baseline, with the room for descenders between them and the bottom
    // of the box.
    EXPECT_NEAR(inkOf(kRed).y, 20, 2);
}

TEST_F(TextTest, ALabelMovedAsOneDropsTheGlyphsOutOfViewAsATintedOneDoes) {
    struct Drawn {
        std::vector<Vec2> corners;
        std::size_t batches;
    };
    const auto draw = [&](Color tint) {
        const DrawList& list = director.buildDrawList();
        Drawn drawn{{}, list.batches().size()};
        for (const Quad& quad : list.quads()) {
            for (const Vertex& vertex : quad) drawn.corners.push_back(vertex.position);
        }
        EXPECT_THAT(list.quads(), testing::Each(testing::Each(testing::Field(&Vertex::color, tint))));
        return drawn;
    };
    Text& label = scene().add<Text>("WWW");
    label.setAnchor({});
    // With the anchor at the corner, the three equal glyphs start at 300 - w/2, 300 - w/6 and 300
    // + w/6 for a label of width w. The second straddles the right edge of the stage and the third
    // lies beyond it.
    label.setPosition(300 - label.width() / 2, 10.4f);  // the last glyph out of view, the first two in it

    const Drawn moved = draw(kWhite);
    // One step away from white is enough to count as a tint, and the corners and the glyphs
    // dropped must not depend on it.
    label.setColor({255, 255, 254});
    const Drawn tinted = draw({255, 255, 254});
    EXPECT_EQ(moved.corners.size(), 2u * 4);
    EXPECT_EQ(moved.corners, tinted.corners);
    EXPECT_EQ(moved.batches, 1u);
}

TEST_F(TextTest, SurvivesTheAtlasStartingAfresh) {
    scene().add<Text>("K", TextStyle{.fontSize = 80, .color = kRed}).setPosition(150, 100);
    const Rect ink = inkOf(kRed);
    const std::uint32_t generation = director.glyphs().generation();
    // Asks for new large glyphs until the atlas runs out of room and starts afresh, which its
    // generation shows. The pictures the label was drawn from are gone by then, so the next draw
    // must fetch them again.
    for (char32_t code = U'一'; director.glyphs().generation() == generation; ++code) {
        director.glyphs().picture(director.fonts().font("").glyph(code), 190, 0);
    }
    EXPECT_EQ(inkOf(kRed), ink);
}

TEST_F(TextTest, TheAtlasKeepsEachPictureOfAFaceAndSizingTillItStartsAfresh) {
    GlyphAtlas& atlas = director.glyphs();
    Font& font = director.fonts().font("");
    // Glyphs far apart in their face and of another face, asked in turn, in sizes that differ in each step.
    const std::vector<Glyph> glyphs{font.glyph(U'A'), font.glyph(U'B'), font.glyph(U'王'), font.glyph(U'😀')};
    const std::vector<GlyphAtlas::Sizing> sizings{GlyphAtlas::sizingOf(20, 0), GlyphAtlas::sizingOf(21, 0),
                                                  GlyphAtlas::sizingOf(20, 2), GlyphAtlas::sizingOf(20, 0, 3)};
    std::map<std::pair<std::size_t, std::size_t>, const GlyphPicture*> made;
    // The rectangle is copied, not referenced, because it is compared again after the atlas has
    // started afresh. Asking for this picture here also means the loop below has to find it a
    // second time.
    const Rect first = atlas.picture(glyphs[0], sizings[0]).rect;
    std::set<std::pair<const Texture*, std::vector<float>>> places;
    for (std::size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
        for (std::size_t sizing = 0; sizing < sizings.size(); ++sizing) {
            const GlyphPicture& picture = atlas.picture(glyphs[glyph], sizings[sizing]);
            made[{glyph, sizing}] = &picture;
            const Rect& region = picture.frame.region;
            places.insert({picture.frame.texture.get(), {region.x, region.y, region.width, region.height}});
        }
    }
    // Four glyphs in four sizings must give 16 different places; two pictures sharing a page and
    // region would make the set smaller.
    EXPECT_EQ(places.size(), glyphs.size() * sizings.size());
    const std::uint32_t generation = atlas.generation();
    for (const auto& [key, picture] : made) {
        // Compares addresses: within one generation a picture keeps its place in memory while
        // others are added, so a reference to it stays good.
        EXPECT_EQ(&atlas.picture(glyphs[key.first], sizings[key.second]), picture);
    }

    // The picture whose packing starts the atlas afresh is found again as it was made.
    const GlyphAtlas::Sizing large = GlyphAtlas::sizingOf(190, 0);
    char32_t code = U'一';
    const GlyphPicture* last = nullptr;
    for (; atlas.generation() == generation; ++code) last = &atlas.picture(font.glyph(code), large);
    // The loop steps `code` once more after the picture that starts the atlas afresh, so that
    // picture belongs to `code - 1`.
    EXPECT_EQ(&atlas.picture(font.glyph(code - 1), large), last);
    const GlyphPicture& again = atlas.picture(glyphs[0], sizings[0]);
    EXPECT_EQ(&atlas.picture(glyphs[0], sizings[0]), &again);
    EXPECT_EQ(again.rect, first);
}

/// Labels of large glyphs, more than a page of the atlas holds, on a stage wide enough to show them whole.
class GlyphMeshTest : public StageTest {
protected:
    static constexpr float kSize = 190;
    // At most about 48 * 190 = 9120 wide, the label fits the stage of 10000 even from x = 10, so
    // no glyph is dropped for being out of view.
    static constexpr std::size_t kGlyphs = 48;

    GlyphMeshTest() : StageTest({10000, 600}) {}

    struct Drawn {
        const Texture* page;
        std::array<Vec2, 4> uv;
        Color color;

        // Compares the page by address and the corners exactly, so the same region on another page
        // counts as different.
        bool operator==(const Drawn&) const = default;
    };
    /// Each quad's page, the corners of its region and its colour, in drawing order.
    std::vector<Drawn> drawn() {
        const DrawList& list = director.buildDrawList();
        std::vector<Drawn> result;
        for (std::size_t batch = 0; batch < list.batches().size(); ++batch) {
            for (const Quad& quad : list.quadsOf(batch)) {
                result.push_back({list.batches()[batch].material.texture,
                                  {quad[0].uv, quad[1].uv, quad[2].uv, quad[3].uv},
                                  quad[0].color});
            }
        }
        return result;
    }
    /// What each glyph of `text` is drawn from, as the atlas gives it, in `color`.
    std::vector<Drawn> picturesOf(std::u32string_view text, Color color) {
        std::vector<Drawn> result;
        for (const char32_t code : text) {
            const GlyphPicture& picture = director.glyphs().picture(director.fonts().font("").glyph(code), kSize, 0);
            const Rect uv = DrawList::uvOf(*picture.frame.texture, picture.frame.region);
            result.push_back({picture.frame.texture.get(),
                              {{{uv.x, uv.top()}, {uv.right(), uv.top()}, {uv.right(), uv.y}, uv.origin()}},
                              color});
        }
        return result;
    }
};

TEST_F(GlyphMeshTest, ALabelThatFillsAPageDrawsEachGlyphFromItsOwnPageMovedScaledTintedOrTurned) {
    std::u32string codes;
    // Consecutive characters are all different, so each needs a picture of its own and the atlas
    // fills up.
    for (char32_t code = U'山'; codes.size() < kGlyphs; ++code) codes += code;
    auto& label = scene().add<Text>(utf8::encode(codes), TextStyle{.fontSize = kSize});
    label.setAnchor({});
    const std::vector<Drawn> pictures = picturesOf(codes, kWhite);
    // The first and the last glyph must lie on different pages, or the test would not show that a
    // label can draw from more than one.
    ASSERT_NE(pictures.front().page, pictures.back().page);

    struct Case {
        const char* how;
        Vec2 scale;
        float rotation;
        Color tint;
    };
    for (const Case& at : {Case{"moved", {1, 1}, 0, kWhite}, Case{"scaled", {0.5f, 0.5f}, 0, kWhite},
                           Case{"tinted", {1, 1}, 0, {255, 255, 254}}, Case{"turned", {1, 1}, 1, kRed}}) {
        SCOPED_TRACE(at.how);
        // Each case sets position, scale, rotation and colour, so nothing is left over from the
        // case before.
        label.setPosition(10, 200);
        label.setScale(at.scale.x, at.scale.y);
        label.setRotation(at.rotation);
        label.setColor(at.tint);
        std::vector<Drawn> expected = pictures;
        // Only the colour may change: moving, scaling or turning the label must leave the page and
        // region of each glyph alone.
        for (Drawn& picture : expected) picture.color = at.tint;
        EXPECT_EQ(drawn(), expected);
    }
}

TEST_F(TextTest, AClearGlyphShapesAStencilWhereItStands) {
    const auto cornersOf = [](const QuadRange& quads) {
        std::vector<Vec2> corners;
        for (const Quad& quad : quads) corners.push_back(quad[0].position);
        return corners;
    };
    auto text = std::make_unique<Text>("HHH", TextStyle{.fontSize = 40});
    // The clipping node takes over the text below, and this reference is what lets the test change
    // it afterwards.
    Text& shape = *text;
    shape.setPosition(150, 100);
    scene().add<ClippingNode>(std::move(text)).add<ColorLayer>(kWhite);
    // The stencil is drawn before what it clips, so its glyphs are in the first batch.
    const std::vector<Vec2> seen = cornersOf(director.buildDrawList().quadsOf(0));
    ASSERT_EQ(seen.size(), 3u);

    shape.setGlyphColor(1, {0, 0, 0, 0});
    // A glyph with no opacity would leave nothing to see as plain text, but in a stencil its shape
    // still counts, so its quad must stay.
    EXPECT_EQ(cornersOf(director.buildDrawList().quadsOf(0)), seen);
    shape.setScale(1, 1.5f);
    // Scaling moves the corners, so only their number is compared.
    EXPECT_EQ(cornersOf(director.buildDrawList().quadsOf(0)).size(), 3u);
}

TEST_F(TextTest, RichTextFlowsRunsAndPicturesAsOneParagraph) {
    writePicture("dot.png", Image(20, 40, kBlue));
    auto& rich = scene().add<RichText>();
    rich.setAnchor(kAnchorBottomLeft);
    rich.setElements({{"HH ", {.fontSize = 50, .color = kRed}},
                      {.image = "dot.png", .imageScale = 2},
                      {"HH", {.fontSize = 50, .color = kGreen}}});
    // The picture is 20 by 40 drawn at twice its size, and its 80 is higher than a line of text at
    // 50, so it sets the height of the line.
    EXPECT_EQ(rich.height(), 80);
    EXPECT_NEAR(inkOf(kBlue).width, 40, 1);
    EXPECT_LT(inkOf(kRed).right(), inkOf(kBlue).x);
    EXPECT_LT(inkOf(kBlue).right(), inkOf(kGreen).x);

    // Five less than the full width pushes the last run to a second line: 80 for the first line
    // and 50 * 1.2 = 60 for the second make 140.
    rich.setMaxWidth(rich.width() - 5);
    EXPECT_EQ(rich.height(), 140);
    EXPECT_LT(inkOf(kGreen).top(), inkOf(kBlue).y);
    // Neither the picture nor the wrapped line end adds a character to the shown text.
    EXPECT_EQ(rich.shownText(), "HH HH");
}

TEST_F(TextTest, ARichTextThatReadsFromTheRightStandsWithItsPicturesAtItsStartWhereItAsks) {
    constexpr float kBox = 250;
    writePicture("dot.png", Image(20, 20, kBlue));
    auto& rich = scene().add<RichText>();
    rich.setAnchor(kAnchorBottomLeft);
    rich.setElements({{"שלום ", {.fontSize = 30, .color = kRed}}, {.image = "dot.png"}});
    rich.setContentSize({kBox, 0});
    const Rect words = inkOf(kRed);
    const Rect dot = inkOf(kBlue);
    ASSERT_LT(dot.right(), words.x);
    EXPECT_NEAR(dot.x, 0, 1);

    // The picture, read last, stands at the left end of the line, which moves to the right with the words.
    rich.setAlignedToStart(true);
    EXPECT_NEAR(inkOf(kRed).right(), kBox, 3);
    // The words show how far the line moved, and the picture must have moved by the same amount,
    // so the two stay together.
    const float moved = inkOf(kRed).x - words.x;
    EXPECT_GT(moved, 50);
    EXPECT_NEAR(inkOf(kBlue).x, dot.x + moved, 1);
}

TEST_F(TextTest, EachRunOfARichTextDrawsAtItsOwnSizeAndOutline) {
    // One paragraph of runs whose pictures differ in size and outline, and a last run in the first run's style
    // again, each to be drawn as a text of that style alone would be.
    const TextStyle small{.fontSize = 30, .color = kRed, .outlineSize = 2, .outlineColor = kBlue};
    const TextStyle large{.fontSize = 60, .color = kGreen, .outlineSize = 6, .outlineColor = kBlue};
    auto& rich = scene().add<RichText>();
    rich.setAnchor(kAnchorBottomLeft);
    rich.setPosition(10, 20);
    rich.setElements({{"H", small}, {"H", large}});
    const Rect red = inkOf(kRed);
    const Rect green = inkOf(kGreen);
    const Rect blue = inkOf(kBlue);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_NEAR(green.height, 2 * red.height, 2);
    // The larger run is both the highest and the last, so the top and right edges of the blue ink
    // come from its outline of 6, not from the 2 of the smaller run.
    EXPECT_NEAR(blue.top(), green.top() + 6, 1);
    EXPECT_NEAR(blue.right(), green.right() + 6, 1);

    // In the other order the larger run is at the left, so now the left edge of the blue ink shows
    // its outline. The smaller run must keep its size as well.
    rich.setElements({{"H", large}, {"H", small}});
    EXPECT_NEAR(inkOf(kRed).height, red.height, 1);
    EXPECT_NEAR(inkOf(kBlue).x, inkOf(kGreen).x - 6, 1);
}

TEST_F(TextTest, AnOutlineOrShadowOfOneRunIsDrawnWhereverThatRunStands) {
    // Only one run of the two draws the layer, first or last: the layer's ink is that run's glyph's alone.
    const TextStyle plain{.fontSize = 40, .color = kRed};
    const TextStyle outlined{.fontSize = 40, .color = kGreen, .outlineSize = 3, .outlineColor = kBlue};
    const TextStyle shadowed{.fontSize = 40, .color = kGreen, .shadowOffset = {3, -3}, .shadowColor = kBlue};
    struct Case {
        const char* what;
        TextStyle layered;
        bool layeredFirst;
    };
    const Case cases[] = {
        {"outline last", outlined, false},
        {"outline first", outlined, true},
        {"shadow last", shadowed, false},
        {"shadow first", shadowed, true},
    };
    auto& rich = scene().add<RichText>();
    rich.setAnchor(kAnchorBottomLeft);
    rich.setPosition(10, 20);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        rich.setElements(test.layeredFirst ? std::vector<RichElement>{{"H", test.layered}, {"H", plain}}
                                           : std::vector<RichElement>{{"H", plain}, {"H", test.layered}});
        const Rect plainInk = inkOf(kRed);
        const Rect layeredInk = inkOf(kGreen);
        const Rect layer = inkOf(kBlue);
        ASSERT_FALSE(plainInk.isEmpty());
        // An empty box would pass the intersection check below without a layer having been drawn.
        ASSERT_FALSE(layer.isEmpty());
        EXPECT_NEAR(layer.center().x, layeredInk.center().x, 4);  // a shadow lies 3 to the right
        EXPECT_TRUE(layer.intersection(plainInk).isEmpty());
    }
}

TEST_F(TextTest, TextWidgetsMadeReadyToDrawBuildTheirVisibleGlyphsThenAndNoneAsTheyAreDrawn) {
    Node& row = scene().add<Node>();
    row.add<Text>("Ready");
    row.add<RichText>().setElements({{"rich ", {.fontSize = 20}}, {"runs", {.fontSize = 30, .color = kRed}}});
    row.add<EditBox>(Size(200, 40)).setPlaceholder("Say something");
    row.add<Button>().setTitleText("Send");
    Text& hidden = row.add<Text>("Hidden");
    hidden.setVisible(false);

    // The counter goes on from earlier work, so only the difference from this value says anything.
    const std::uint64_t first = GlyphMesh::builtSoFar();
    row.makeReadyToDraw();
    // Four are built: the text, the rich text, the placeholder of the edit box and the title of
    // the button. The hidden label is left out, and drawing then finds the four ready.
    EXPECT_EQ(GlyphMesh::builtSoFar() - first, 4u);
    director.buildDrawList();
    EXPECT_EQ(GlyphMesh::builtSoFar() - first, 4u);
    hidden.setVisible(true);
    director.buildDrawList();
    // Shown only now, the last label was not made ready and is built while it is drawn, as the
    // fifth.
    EXPECT_EQ(GlyphMesh::builtSoFar() - first, 5u);
}

TEST_F(TextTest, AWidgetChangedAfterItWasMadeReadyDrawsAsOneMadeWithTheChange) {
    const auto drawn = [&] {
        const DrawList& list = director.buildDrawList();
        std::vector<std::tuple<const Texture*, Vec2, Vec2, Color>> corners;
        for (std::size_t batch = 0; batch < list.batches().size(); ++batch) {
            for (const Quad& quad : list.quadsOf(batch)) {
                for (const Vertex& vertex : quad) {
                    corners.emplace_back(list.batches()[batch].material.texture, vertex.position, vertex.uv,
                                         vertex.color);
                }
            }
        }
        return corners;
    };
    // Each change drawn after the widget was made ready, and drawn by a widget made with it and never drawn before.
    const auto expectDrawnAsMadeWith = [&](const char* what, auto make, auto change) {
        SCOPED_TRACE(what);
        std::unique_ptr ready = make();
        ready->setPosition(150, 100);
        ready->makeReadyToDraw();
        // The glyphs are already built at this point, so a change that failed to renew them would
        // show up as a different drawing.
        change(*ready);
        scene().addChild(std::move(ready));
        const auto changed = drawn();
        // Two empty drawings would be equal, so the comparison needs something to have been drawn.
        ASSERT_FALSE(changed.empty());
        // Only one of the two widgets may be in the scene at a time, or the corners of both would
        // be collected.
        scene().removeAllChildren();
        std::unique_ptr fresh = make();
        fresh->setPosition(150, 100);
        change(*fresh);
        scene().addChild(std::move(fresh));
        EXPECT_EQ(drawn(), changed);
        scene().removeAllChildren();
    };
    const auto label = [] { return std::make_unique<Text>("Ready", TextStyle{.fontSize = 30}); };
    // The lambdas capture nothing, so they convert to plain function pointers and can share one
    // array.
    const std::pair<const char*, void (*)(Text&)> changes[] = {
        {"text", [](Text& text) { text.setString("Changed"); }},
        {"colour", [](Text& text) { text.setTextColor(kRed); }},
        {"glyph colour", [](Text& text) { text.setGlyphColor(2, kGreen); }},
        {"outline", [](Text& text) { text.setOutline(kBlue, 3); }},
        {"box and alignment",
         [](Text& text) {
             text.setContentSize({200, 80});
             text.setHorizontalAlignment(HAlign::Right);
         }},
        {"drawn size", [](Text& text) { text.setFit(Size(50, 0)); }},
    };
    for (const auto& [what, change] : changes) expectDrawnAsMadeWith(what, label, change);

    expectDrawnAsMadeWith(
        "rich text's runs",
        [] {
            auto rich = std::make_unique<RichText>();
            rich->setElements({{"rich", {.fontSize = 20}}});
            return rich;
        },
        [](RichText& rich) {
            rich.setElements({{"rich ", {.fontSize = 20}}, {"runs", {.color = kRed}}});
        });
    expectDrawnAsMadeWith(
        "edit box's text over its placeholder",
        [] {
            auto box = std::make_unique<EditBox>(Size(200, 40));
            box->setPlaceholder("Say something");
            return box;
        },
        [](EditBox& box) { box.setText("Hello"); });
}

TEST_F(TextTest, BitmapTextDrawsTheGlyphsOfItsFont) {
    Image page(20, 10, kRed);
    // The left half of the page stays red for "1" and the right half turns green for "2", so each
    // glyph can be found by its colour.
    for (int row = 0; row < 10; ++row) std::fill_n(&page.at(10, row), 10, kGreen);
    writePicture("f/page.png", page);
    // The ids 49 and 50 are the codes of "1" and "2". The question mark is left out on purpose of
    // the test below.
    dir.write("f/digits.fnt",
              "common lineHeight=14\npage id=0 file=\"page.png\"\n"
              "char id=49 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12\n"
              "char id=50 x=10 y=0 width=10 height=10 xoffset=1 yoffset=4 xadvance=12\n");
    auto& text = scene().add<BitmapText>("1?2", "f/digits.fnt");
    text.setAnchor(kAnchorBottomLeft);
    // Two advances of 12 make 24; the missing "?" takes no room.
    EXPECT_EQ(text.contentSize(), Size(24, 14));
    // Offsets count down from the top of the 14 high line, so the red glyph ends at 14 - 0 - 10 =
    // 4 and the green one at 14 - 4 - 10 = 0. The green one starts at 12 + 1 = 13.
    EXPECT_EQ(inkOf(kRed), Rect(0, 4, 10, 10));
    EXPECT_EQ(inkOf(kGreen), Rect(13, 0, 10, 10));

    EXPECT_GT(BitmapText("-120", "fonts/yellow.fnt").width(), 0);
    // A file that is no font description is reported once, and the text can still be given another
    // string.
    BitmapText("1", "f/page.png").setString("2");
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("U+003F"), HasSubstr("f/page.png")));
}

}  // namespace
}  // namespace kingdom
