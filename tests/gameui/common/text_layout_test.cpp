/*
 * Checks how text is fitted, wrapped and animated, in three groups that share one fixture. Fitting
 * tests shrink or scale a text to a width or height and check the size at which it stops. Wrapping
 * tests follow text from tokens to lines, by estimated or by measured widths. Effect tests let
 * frames pass and watch letters appear or take their places. Limits are mostly taken from
 * widthOf() or from a text's own width, so that expected sizes and breaks do not depend on the
 * font's exact measures.
 */
#include <algorithm>

#include "base/string_tools.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/scroll_view.h"
#include "gameui/common/text_effects.h"
#include "gameui/common/text_fitting.h"
#include "gameui/common/text_wrap.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pointwise;

constexpr std::string_view kSentence = "The king rides out at dawn with all his knights";

using TextFittingTest = ToolkitTest;
using TextWrapTest = ToolkitTest;
using TextEffectsTest = ToolkitTest;

TEST_F(TextFittingTest, ShrinkingStopsAtTheFirstSizeThatFits) {
    Text& text = addText(kSentence);
    // A limit equal to the width counts as fitting, so the size stays at 24.
    setMaxWidthForText(&text, text.width());
    EXPECT_EQ(text.fontSize(), 24);
    EXPECT_EQ(text.verticalAlignment(), VAlign::Top);
    // The last argument is the size to start from: the text goes to 30 and shrinks to 28, above
    // the 24 it had.
    setMaxWidthForText(&text, widthOf(kSentence, 28), 30);
    EXPECT_EQ(text.fontSize(), 28);
    EXPECT_EQ(text.verticalAlignment(), VAlign::Center);
    // No size can meet a negative limit; shrinking has to stop at 1 instead of running on.
    setMaxWidthForText(&text, -1);
    EXPECT_EQ(text.fontSize(), 1);

    Text& small = addText("Gold", 20);
    Text& large = addText("Gems", 30);
    // The limit is missed by a single unit, yet both texts end at one common size, a step below
    // the smaller of the two.
    setMaxWidthForTextDouble(&small, &large, small.width() + large.width() - 1);
    EXPECT_EQ(small.fontSize(), 19);
    EXPECT_EQ(large.fontSize(), 19);

    Button button;
    // The title is kept 10 narrower than the button, hence the 10 added to its width at size 15.
    button.setContentSize({widthOf(kSentence, 15) + 10, 60});
    button.title().setStyle({});
    button.setTitleText(kSentence);
    setMaxWidthForButtom(&button);
    EXPECT_EQ(button.title().fontSize(), 15);

    EditBox box({200, 40});
    box.setPlaceholder(kSentence);
    setMaxWidthForTextField(&box, widthOf(kSentence, 16));
    EXPECT_EQ(box.placeholderFontSize(), 16);
}

TEST_F(TextFittingTest, ScalingLooksAtTheUnscaledWidth) {
    Text& text = addText("x", 24, {100, 30});
    // The text is 100 wide and fits 120, so it gets the scale asked for, although it then shows
    // 200 wide.
    setMaxWidthForText2(&text, 120, 2);
    EXPECT_EQ(text.scale(), 2);
    // 80 / 100 gives 0.8. Measuring the text at its present scale of 2 would give 0.4.
    setMaxWidthForText2(&text, 80, 1);
    EXPECT_FLOAT_EQ(text.scale(), 0.8f);
}

TEST_F(TextFittingTest, WrappingIntoABox) {
    Text& exact = addText("ab cd");
    // A line has to stay below the limit, so a text exactly as wide as the box is broken at its
    // space.
    setMaxFontSizeForText(&exact, exact.width(), 500);
    EXPECT_EQ(exact.string(), "ab\ncd");

    Text& word = addText("Chancellor");
    // A single word has no place to break, so only the size can give way.
    setMaxFontSizeForText(&word, widthOf("Chancellor", 18), 500);
    EXPECT_EQ(word.fontSize(), 18);

    Text& field = addText(kSentence, 40);
    setMaxFontSizeForText(&field, 200, 70);
    EXPECT_TRUE(field.width() < 200 && field.height() <= 70 && field.fontSize() > 12);
    // Breaks replace the spaces they fall on, so turning them back into spaces restores the
    // sentence.
    EXPECT_EQ(replaceAll(field.string(), "\n", " "), kSentence);
    setMaxFontSizeForText(&field, 0, 0);
    EXPECT_EQ(field.fontSize(), 1);
}

TEST_F(TextFittingTest, ShrinkingToAHeightEndsAtTwelve) {
    const auto shrunk = [&](float size, float height, std::string_view font = kToolkitFont) {
        Text& item = addText(kSentence, size, {200, height});
        item.setFontName(font);
        shrinkFontSize(&item);
        return item.fontSize();
    };
    // A text that fits keeps its size even below 12. One that does not ends at 12, so size 10 even
    // grows. With a font that cannot be found nothing is changed.
    EXPECT_EQ(shrunk(10, 500), 10);
    EXPECT_EQ(shrunk(10, 5), 12);
    EXPECT_EQ(shrunk(30, 5), 12);
    EXPECT_EQ(shrunk(30, 5, "absent.ttf"), 30);
    const float size = shrunk(30, 70);
    EXPECT_LE(testHeight(&addText(kSentence, size, {200, 1})), 70);
    // One size more would be too tall, so shrinking stopped at the largest size that fits and went
    // no further.
    EXPECT_GT(testHeight(&addText(kSentence, size + 1, {200, 1})), 70);
}

TEST_F(TextFittingTest, RowsAreCountedByTokens) {
    const Text& text = addText("");
    const float word = widthOf("mmmm");
    const struct {
        std::string_view content;
        float rowWidth;
        int rows;
    } cases[] = {{"", 100, 1},
                 {"a\n\nb", 100, 3},
                 {"mmmm", word / 2, 2},
                 {"i mmmm", word / 2, 3},
                 {"mmmm i", word * 0.8f, 2},
                 {"mmmm mmmm", word, 3},
                 {"mmmm mmmm", word * 3, 1},
                 {"mmmm", 0, 1}};
    for (const auto& [content, rowWidth, rows] : cases) {
        EXPECT_EQ(mCountTxtRowsByDec(&text, content, rowWidth), rows) << content << " in " << rowWidth;
    }
}

TEST_F(TextFittingTest, ATallTextGrowsScrollsOrTakesALineHeight) {
    Text& grown = addText("");
    // One short row would need less, but the last argument is the least height.
    EXPECT_EQ(setCountRowTxt(&grown, "a", 200, 1, 90), 90);
    const float height = setCountRowTxt(&grown, kSentence);
    EXPECT_EQ(grown.contentSize(), Size(200, height));
    // This text is as tall as its content, so it gets no scroll view and stays where it is.
    setTextOverHeightScroll(&grown);
    EXPECT_EQ(grown.parent(), &scene());

    Node& panel = scene().add();
    Text& tall = panel.addChild(cloneOf(grown));
    tall.setContentSize({200, 40});
    tall.setPosition(300, 500);
    // Taken before the call, since the text then moves into a scroll view that must cover exactly
    // this box, with the first line at its top.
    const Rect box = tall.worldBox();
    setTextOverHeightScroll(&tall);
    EXPECT_EQ(dynamic_cast<ScrollView&>(panel.childAt(0)).worldBox(), box);
    EXPECT_FLOAT_EQ(tall.worldBox().top(), box.top());
    // The drag goes far beyond the end; the text must stop with its lower edge on the box's.
    drag({300, 490}, {300, 900});
    EXPECT_FLOAT_EQ(tall.worldBox().y, box.y);

    createLableLineHeight(&grown, 50);
    const Text* label = scene().childByName<Text>("shrinkLabel");
    EXPECT_EQ(grown.string(), "");
    // From the first to the last glyph there is one line height fewer than there are lines.
    EXPECT_EQ(label->glyphRect(0).y - label->glyphRect(kSentence.size() - 1).y, 50.f * (label->lineCount() - 1));
}

TEST_F(TextFittingTest, PlacingUsesScaledSizes) {
    Text& leading = addText("", 24, {100, 40});
    leading.setPosition(200, 300);
    // Scaled, the text is 100 * 2 = 200 wide and 40 * 0.5 = 20 tall; the neighbours must be placed
    // by these numbers.
    leading.setScale(2, 0.5);
    Text& second = addText("", 24, {30, 10});
    Text& third = addText("");
    resetPosByText(&leading, &second);
    EXPECT_EQ(second.boundingBox(), Rect(340, 300, 30, 10));
    ControlAlign(&leading, {&second, &third}, 5);
    EXPECT_EQ(third.x(), 440);

    EXPECT_EQ(autoScale(2, 0.5), 2);
    // While it lives, this taller stage is the one autoScale reads, and the second factor counts:
    // 1500 / 1334 * 0.5 is about 0.562. On the fixture's stage the first factor came back
    // unchanged.
    const Stage tall({750, 1500});
    EXPECT_FLOAT_EQ(autoScale(1, 0.5), 1500.f / 1334 * 0.5f);
}

TEST_F(TextWrapTest, Tokens) {
    // A run of spaces is one token, and a leading space is preceded by an empty one. At the end a
    // single space turns into an empty token, while two disappear.
    const std::pair<std::string_view, Tokens> cases[] = {
        {"", {}}, {"a  b c", {"a", "  ", "b", " ", "c"}}, {" a", {"", " ", "a"}}, {"a ", {"a", ""}}, {"a  ", {"a"}}};
    for (const auto& [text, tokens] : cases) EXPECT_EQ(subStr(text), tokens) << text;
    // Here a space is a token of its own each time, with an empty word between two of them.
    EXPECT_THAT(getRichLabelFormatContentToArr("a  b"), ElementsAre("a", " ", "", " ", "b"));
}

TEST_F(TextWrapTest, LinesAreFilledByEstimatedWidths) {
    const FontWidths widths = getTTfWidth(24);
    EXPECT_GT(widths.tWidth, 0);
    EXPECT_EQ(getCurStrWidth("iW m", widths), 2 * widths.xWidth + widths.dWidth + widths.tWidth);

    const float two = getCurStrWidth("ab cd", widths);
    // "ab cd" just fits. The space after it does not and is dropped at the break, so `str`, which
    // joins the lines without a separator, reads "ab cdef".
    EXPECT_THAT(getAutoStr(subStr("ab cd ef"), 24, two)->strTable, ElementsAre("ab cd", "ef"));
    EXPECT_EQ(getAutoStr(subStr("ab cd ef"), 24, two)->str, "ab cdef");
    // One unit less and "cd" moves down, but the space before it had fitted and stays at the end
    // of its line.
    EXPECT_THAT(getAutoStr(subStr("ab cd"), 24, two - 1)->strTable, ElementsAre("ab ", "cd"));
    EXPECT_THAT(getAutoStr({}, 24, two)->strTable, IsEmpty());
    // A word wider than the line yields no result at all and one line in the log, whereas no
    // tokens yield an empty table.
    EXPECT_FALSE(getAutoStr(subStr("a abcdefgh"), 24, two));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("won't hold a single word")));
}

TEST_F(TextWrapTest, RichLinesBreakWhereTheyWouldReachTheLimit) {
    const auto wrapped = [](std::string_view text, float limit) {
        return getRichLabelFormatContent(text, 24, 0, limit, "def");
    };
    const float word = widthOf("mm");
    EXPECT_EQ(wrapped("mm mm", 3 * word), "mm mm");
    // Two words and a space pass the limit, so the second goes down. With room for barely one word
    // it is the space that is moved, and it then opens the new line.
    EXPECT_EQ(wrapped("mm mm", 2 * word + 1), "mm \nmm");
    EXPECT_EQ(wrapped("mm i", word + 1), "mm\n i");
    // Reaching the limit is already too much, even for the first word, so the text begins with a
    // break. A longer word is moved down whole, not split.
    EXPECT_EQ(wrapped("mm", word), "\nmm");
    EXPECT_EQ(wrapped("mmmmm", 2 * word), "\nmmmmm");
    EXPECT_EQ(wrapped("<img src=x>", 1000), "&lt;img src=x&gt;");

    writePicture("face.png", Image(50, 10));
    const std::string face = "<img src='face.png' scale=0.5 />";
    // Each picture is 50 * 0.5 = 25 wide. Two take 50; the third would reach 75 and goes to the
    // next line.
    EXPECT_EQ(getRichLabelFormatContentByArr({face, face, face}, 24, 0, 75), face + face + "\n" + face);

    // Widths kept from text to text wrap as measuring afresh does; each token is measured once, up to a bound.
    TokenWidths measured;
    const Tokens tokens{face, " ", "mm", " ", face, face};
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(getRichLabelFormatContentByArr(tokens, 24, 0, 75, "def", &measured),
                  getRichLabelFormatContentByArr(tokens, 24, 0, 75, "def"));
    }
    // Six tokens, but only three different ones: the picture, the space and "mm".
    EXPECT_EQ(measured.known.size(), 3u);
    Tokens many;
    for (std::size_t index = 0; index < TokenWidths::kMostKept; ++index) many.push_back(std::to_string(index));
    // These tokens are all new and would alone fill the store, which already holds three; it must
    // stop at its bound.
    getRichLabelFormatContentByArr(many, 24, 0, 75, "def", &measured);
    EXPECT_EQ(measured.known.size(), TokenWidths::kMostKept);
}

TEST_F(TextWrapTest, CountingCharacters) {
    const struct {
        std::string_view text;
        int width;
        std::string_view broken;
    } cases[] = {{"abc", 3, "abc"},     {"abcdefg", 3, "abc\ndef\ng"}, {"王国", 2, "\n王\n国"},
                 {"éя😀a", 6, "éя\n😀a"}, {"ab", 0, "\na\nb"},           {"a\xE7", 9, "a\xE7"}};
    for (const auto& [text, width, broken] : cases) EXPECT_EQ(setLinefeed(text, width), broken);

    // This is the toolkit's own strlen, not the C one, which would give 9 bytes: the last two
    // characters count 2 each.
    EXPECT_EQ(strlen("ab王😀"), 6);
    // Bytes that form no valid character are kept as characters of their own, so nothing is lost.
    EXPECT_THAT(stringToChar_("a😀\x80\xE7").first, ElementsAre("a", "😀", "\x80", "\xE7"));
    EXPECT_THAT(mSplitFirstChar("王a"), testing::Pair("王", "a"));
    EXPECT_THAT(mSplitFirstChar("\xF0"), testing::Pair("\xF0", ""));

    std::string code = getCharNum(2, 6);
    // The order of digits and letters is not fixed; sorting puts the digits first for the pattern.
    std::sort(code.begin(), code.end());
    EXPECT_THAT(code, testing::MatchesRegex("[0-9]{2}[a-z]{4}"));
    // Nine digits do not fit into three characters, so the length wins.
    EXPECT_THAT(getCharNum(9, 3), testing::MatchesRegex("[0-9]{3}"));
}

TEST_F(TextEffectsTest, LettersFadeInUntilATap) {
    Widget& box = scene().add<Widget>();
    box.setContentSize({300, 100});
    box.setPosition(300, 300);
    createText(&box, {.strTable = {"a b", "cd"}, .fontSize = 20}, 2);
    ASSERT_EQ(box.childCount(), 4);
    // The space makes no node, only a gap of 10, half the font size. Lines go down by the font
    // size: 100 - 20 = 80, then 60.
    EXPECT_EQ(box.childAt(1).position(), Vec2(box.childAt(0).width() + 10, 80));
    EXPECT_EQ(box.childAt(2).position(), Vec2(0, 60));

    wait(1.1);
    tap(box);
    wait(2);
    // The tap brings the letter already begun to full opacity and keeps the third from starting,
    // even two seconds later.
    EXPECT_EQ(box.childAt(1).opacity(), 255);
    EXPECT_EQ(box.childAt(2).opacity(), 0);
}

TEST_F(TextEffectsTest, TheTypewriterAddsWholeCharacters) {
    Text& label = addText("");
    int ends = 0;
    flashText(&label, "a王b", 0.2, [&] { ++ends; });
    std::vector<std::string> shown;
    for (int turn = 0; turn < 3; ++turn) {
        step(3);
        shown.push_back(label.string());
    }
    EXPECT_THAT(shown, ElementsAre("a", "a王", "a王b"));
    // The end is reported some time after the last character appears, not together with it.
    EXPECT_EQ(ends, 0);
    step(30);
    EXPECT_EQ(ends, 1);

    flashText(&label, kSentence, 0.05);
    step(2);
    EXPECT_EQ(label.string(), "Th");
    // Finishing early shows the whole text from the next frame on.
    flashTextEd(&label);
    step();
    EXPECT_EQ(label.string(), kSentence);

    // The text ends in the middle of a character and the callback removes the label itself; the
    // effect must survive both.
    flashText(&label, "a\xF0\x9F", 0, [&] { label.removeFromParent(); });
    const Weak<Text> watched = &label;
    step(3);
    EXPECT_FALSE(watched);
}

TEST_F(TextEffectsTest, LettersStandOnAnArcWhereTheLocaleHasOne) {
    Node& node = scene().add();
    const auto placesOf = [&](std::string_view text) {
        // A new call replaces the letters of the last one, so the list holds x, y and rotation of
        // this text's nodes only.
        createAcrLabel(&node, text, {.verticalShift = 7});
        std::vector<float> places;
        for (const Node* letter : node.children())
            places.insert(places.end(), {letter->x(), letter->y(), letter->rotation()});
        return places;
    };
    const auto areAt = [](std::vector<float> places) { return Pointwise(FloatNear(0.01f), places); };
    // The locale at the start has no arc, so the word stays in one piece at the origin.
    EXPECT_THAT(placesOf("King"), areAt({0, 0, 0}));

    catalog.texts().setLocale(*findLocale("zh_cn"));
    EXPECT_THAT(placesOf("王"), areAt({210, -50, 0}));
    EXPECT_EQ(node.position(), Vec2());
    // Neighbouring letters stand 32 apart, and the heights rise towards the middle and fall again.
    EXPECT_THAT(placesOf("一二三四五"),
                areAt({-22, -18, -2.16, 10, -2, 0, 42, -2, 1.08, 74, -18, 2.16, 106, -50, 3.24}));
    EXPECT_THAT(placesOf("一二三四"), areAt({-137, -50, -2.16, -105, -12.5, -1.08, -73, 0, 0, -41, -12.5, 1.08}));
    // Four letters also shift and turn the node itself, which a single letter left at the origin.
    EXPECT_EQ(node.position(), Vec2(32, 14));
    EXPECT_EQ(node.rotation(), 5);
}

}  // namespace
}  // namespace kingdom::UICommon
