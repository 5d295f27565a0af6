/*
 * Checks how text with colour codes, placeholders or run records becomes markup, coloured glyphs
 * or rich text elements. Some tests compare just the markup string; others put a label in the
 * scene and read back what it shows, glyph by glyph or element by element. Several builders
 * replace the node that the layout or an earlier call put there, so a pointer to the old one ends
 * with the next call.
 */
#include <numeric>

#include "engine/ui/scroll_view.h"
#include "gameui/common/markup_writers.h"
#include "gameui/common/rich_texts.h"
#include "gameui/common/text_colors.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};

using ColoredTextTest = ToolkitTest;

/// A letter for each glyph: r, g, k for black and . for any other.
std::string colorsOf(const Text& label) {
    std::string letters;
    for (std::size_t index = 0; index < label.glyphCount(); ++index) {
        const Color color = label.glyphColor(index);
        letters += color == kRed ? 'r' : color == kGreen ? 'g' : color == kBlack ? 'k' : '.';
    }
    return letters;
}

std::vector<std::string> textsOf(const RichRuns& runs) {
    std::vector<std::string> texts;
    for (const RichRun& run : runs) texts.push_back(run.str);
    return texts;
}

TEST_F(ColoredTextTest, ColorCodesBecomeBlocks) {
    // A code with no text behind it makes no block, and neighbours of one colour are not joined. A
    // hash that starts no code stays as typed, and so does a doubled one. A carriage return and a
    // line feed each become a break, so the pair gives two, while a typed backslash and n give
    // one.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"#A", ""},
        {"#Aone#n two", "<div fontcolor=#D9CBAF>one</div><div> two</div>"},
        {"#A#rx#ry", "<div fontcolor=#ff0000>x</div><div fontcolor=#ff0000>y</div>"},
        {"#1 ##A #", "<div>#1 ##A #</div>"},
        {"a\r\nb\\nc\\d", "<div>a\n\nb\nc\\d</div>"},
        {"<div fontSize=9>x</div>", "<div><div fontSize=9>x</div></div>"}};
    for (const auto& [text, markup] : cases) EXPECT_EQ(formatRichText(text), markup);
    // The colour holds more than a plain code, so it is dropped whole and the extra attribute
    // stays out of the markup.
    EXPECT_EQ(txts2html({{"x", "#12 fontSize=99"}}), "<div>x</div>");
}

TEST_F(ColoredTextTest, OnlyPlainNamesWithAPictureBecomeEmoticons) {
    const std::string heart = "<img src=assetsRes/res/friends/emotion/heart.png scale=1.0 />";
    EXPECT_EQ(formatRichText("[ [heart][no][heart]"), "<div>[ " + heart + "[no]" + heart + "</div>");

    // Each name gets a real picture first, so the name itself is the one reason left for it to
    // stay text.
    for (const std::string name : {"a b", "sub/a", "a..b", "a>b", "a'b"}) {
        writePicture("assetsRes/res/friends/emotion/" + name + ".png", Image(1, 1));
        EXPECT_EQ(formatRichText("[" + name + "]"), "<div>[" + name + "]</div>");
    }
    EXPECT_EQ(formatRichText("[[heart]]"), "<div>[[heart]]</div>");
}

TEST_F(ColoredTextTest, ChatTextIsShownAsTyped) {
    EXPECT_EQ(formatStrForChat("#A", Color{1, 171, 255}), "<div fontcolor=#01ABFF>#A</div>");
    EXPECT_EQ(formatStrForChat("", "#abcdef"), "<div fontcolor=#abcdef></div>");
    // Anything after the six digits makes the colour unfit, and the default #2C2C2C takes its
    // place.
    EXPECT_EQ(formatStrForChat("", "#000000><img src=x>"), "<div fontcolor=#2C2C2C></div>");

    Text& text = addText("", 30, {400, 50});
    text.setPosition(10, 20);
    // Weak, as the next call destroys the Text. The label takes over its centre, width and font
    // size.
    const Weak<Text> replaced = &text;
    RichLabel& label = *createReplaceReRichLabel(&scene(), &text);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(label.worldBox().center(), Vec2(10, 20));
    EXPECT_EQ(label.maxWidth(), 400);

    // Tags and entities in chat come out as the characters typed; just the emoticon splits off as
    // a second element.
    label.setString(formatStrForChat("</div><img src=x> &lt;[star]"));
    ASSERT_EQ(label.elements().size(), 2);
    EXPECT_EQ(label.elements()[0].text, "</div><img src=x> &lt;");
    EXPECT_EQ(label.elements()[0].style.fontSize, 30);
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ColoredTextTest, ColorsFromTexts) {
    // Digits are read in pairs and those after the third pair are ignored. A lone digit counts for
    // nothing, so #abc is ab = 171, then 0 and 0. An unreadable pair is skipped and later ones
    // move up: 1z2030 gives 32, 48, 0.
    const std::pair<std::string_view, Color> cases[] = {{"#0180fF", {1, 128, 255}}, {"0180FF20", {1, 128, 255}},
                                                        {"#abc", {171, 0, 0}},      {"1z2030", {32, 48, 0}},
                                                        {"-10203", {2, 3, 0}},      {"", kBlack}};
    for (const auto& [text, color] : cases) EXPECT_EQ(ConvertRGB(text), color) << text;

    addTexts(R"({"gold": "{['r']= 255 ,['g']= 200 ,['b']= 0 }", "word": "Gold"})");
    EXPECT_EQ(toColor("gold"), Color(255, 200, 0));
    // The text exists but holds no colour, so the given fallback is used.
    EXPECT_EQ(toColor("word", kRed), kRed);
    EXPECT_EQ(toColor("absent"), kGreen);

    Text& text = addText("as laid out");
    changeTextContent(&text, "absent");
    EXPECT_EQ(text.string(), "as laid out");
    changeTextContent(&text, "word");
    EXPECT_EQ(text.string(), "Gold");
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(ColoredTextTest, ArgumentsAreColoredWhereTheLabelShowsThem) {
    const struct {
        std::string_view text, shown, colors;
    } cases[] = {{"%s+%d", "王国+12", "rrkgg"},   {"<2>é<1><2>", "12.5é王国12.5", "ggggkrrgggg"},
                 {"5%% <1>", "5% 王国", "kkkrr"}, {"<3> <9> <1>", "<2> <9> 王国", "kkkkkkkkrr"},
                 {"<4><1>", "1%王国", "kkrr"},    {"<4><1>", "1%%王国", "kkkrr"}};
    // Argument n takes colour n, so <2> is green wherever it stands. The third and fourth
    // arguments have no colour and stay black, and the <2> that the third one inserts is not
    // filled in again. %d shows 12.5 as 12, and the fourth argument is matched whether the label
    // shows 1% or 1%%.
    for (const auto& [text, shown, colors] : cases) {
        Text& label = addText(shown);
        newTestChangeColor(&label, text, kBlack, {kRed, kGreen}, "王国", 12.5, "<2>", "1%%");
        EXPECT_EQ(colorsOf(label), colors) << text;
    }

    Text& boxed = addText("Win 7", 40, {200, 30});
    newTestChangeColor(&boxed, "Win <1>", {}, {kRed}, 7);
    EXPECT_EQ(colorsOf(boxed), "....r");
    EXPECT_LT(boxed.fontSize(), 30);
}

TEST_F(ColoredTextTest, TheOlderFormFillsThePlacesInTurn) {
    Text& label = addText("ab-c-d");
    std::vector<std::vector<std::size_t>> glyphs;
    // Attached before the call that reports to it. Here the order of the arguments decides, not
    // the numbers: "ab" fills <2> yet takes the first colour. The third argument has no colour, so
    // its glyph is not reported.
    label.attach<LetterListener>().getLetterFunc = [&](const auto& colored) { glyphs = colored; };
    testChangeColor(&label, "<2>-<1>-%s", kBlack, {kRed, kGreen}, "ab", "c", "d");
    EXPECT_EQ(colorsOf(label), "rrkgk.");
    EXPECT_THAT(glyphs, ElementsAre(ElementsAre(0, 1), ElementsAre(3)));
}

TEST_F(ColoredTextTest, PlaceholdersBecomeRuns) {
    const RichRuns entries{{"X", kRed, 30}, {"Y", kGreen, 30}};
    // A placeholder at the very start leaves an empty run before it, and one without an entry
    // stays as text. A two-digit number or a loose > keeps the whole text in one run, even where
    // <1> would fit.
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {{"a<2>b<1>c", {"a", "Y", "b", "X", "c"}},
                                                                           {"<1>", {"", "X"}},
                                                                           {"<7>", {"", "<7>"}},
                                                                           {"a<10><1>", {"a<10><1>"}},
                                                                           {">a<1>", {">a<1>"}}};
    for (const auto& [text, runs] : cases) EXPECT_EQ(textsOf(*testRichElement(text, kBlack, 20, entries)), runs);

    Text& label = addText("own");
    addRichElement(&label, testRichElement(std::nullopt, kBlack, 20, entries));
    EXPECT_EQ(label.string(), "own");
    // Run twice to show that the second text replaces the first instead of becoming another child.
    for (int turn = 0; turn < 2; ++turn)
        addRichElement(&label, testRichElement("a<1>", kBlack, 20, entries), Size{90, 40});
    const Rich& rich = *label.attachment<Rich>();
    EXPECT_EQ(label.string(), "");
    EXPECT_THAT(label.children(), ElementsAre(rich.text.get()));
    EXPECT_EQ(rich.str, "aX");
    EXPECT_EQ(rich.text->elements(), (std::vector{RET("a", 20, kBlack, ""), RET("X", 30, kRed, "")}));
}

TEST_F(ColoredTextTest, RichTextsHangFromTheTopOfTheirPanel) {
    ScrollView& panel = scene().add<ScrollView>();
    panel.setContentSize({120, 300});
    const std::vector elements{RET("several words "), RET("in a row")};
    const RichText* wrapped = createRichText(&panel, elements);
    EXPECT_EQ(wrapped->boundingBox(), panel.contentRect());
    EXPECT_GT(wrapped->lineCount(), 1);

    // This call replaces the wrapped text, which is why that one is checked above. The new one
    // keeps to a single line, centred at 120 / 2 = 60.
    const RichText* centred = createRichTextCenter(&panel, elements);
    EXPECT_EQ(centred->lineCount(), 1);
    EXPECT_EQ(centred->boundingBox().center().x, 60);
    EXPECT_EQ(panel.childCount(), 1);

    EXPECT_NEAR(createRichText2(&panel, elements, 9)->worldBox().top(), panel.worldBox().top() - 10, 0.01);
    EXPECT_FALSE(panel.isTouchEnabled());
}

TEST_F(ColoredTextTest, CustomRunsFallBackOnTheirRecord) {
    writePicture("coin.png", Image(8, 8));
    const auto rich =
        createCusRichText({.tabLabel = {{.content = "a "},
                                        {.content = "b ", .color = kGreen, .fontsize = 30, .flag = kRichShadow},
                                        {.type = CustomRun::Type::Sprite, .imgPath = "coin.png", .imgWidth = 20},
                                        {.content = "c"}},
                           .width = 300,
                           .fontsize = 20,
                           .flag = kRichOutline,
                           .color = "#ff0000",
                           .outlineSize = 2});
    // The space after "a" moves to the front of the next run. A run's own flag replaces the
    // record's, so "b" has a shadow and no outline; size and colour come from the record where a
    // run sets none.
    std::vector expected{RET("a", 20, kRed), RET(" b ", 30, kGreen), RichElement{}, RET("c", 20, kRed)};
    expected[0].style.outlineSize = 2;
    expected[0].style.outlineColor = kWhite;
    expected[1].style.shadowOffset = {2, -2};
    expected[2] = {.style = {.color = kRed}, .image = "coin.png", .imageSize = {20, 0}};
    expected[3].style = expected[0].style;
    EXPECT_EQ(rich->elements(), expected);
    EXPECT_EQ(rich->boundingBox().top(), 0);
}

TEST_F(ColoredTextTest, ABlurredShadowFadesOutBeyondTheHardOne) {
    // The opacity of each pixel in a row that cuts the shadow of a stroke.
    const auto profile = [this](float blur) {
        // The shadow is pushed 60 aside so that the captured row, from x = 50 to 100, cuts it and
        // not the letter.
        const CustomRun run{.content = "I", .flag = kRichShadow, .shadowOffset = {60, 0}, .shadowBlurRadius = blur};
        Node& rich = scene().addChild(createCusRichText({.tabLabel = {run}, .width = 120, .fontsize = 80}));
        const auto row = director.capture(rich, {50, 48, 50, 1});
        std::vector<int> opacities;
        for (int x = 0; x < row->width; ++x) opacities.push_back(row->at(x, 0).a);
        return opacities;
    };
    const auto hard = profile(0);
    const auto soft = profile(5);
    // A blur of 5 reaches about 5 pixels further on each side, so about 10 fewer pixels are empty.
    // The summed opacity stays nearly the same, because blurring spreads the shadow without adding
    // to it.
    EXPECT_NEAR(std::count(hard.begin(), hard.end(), 0) - std::count(soft.begin(), soft.end(), 0), 10, 2);
    EXPECT_NEAR(std::accumulate(soft.begin(), soft.end(), 0), std::accumulate(hard.begin(), hard.end(), 0), 20);
}

}  // namespace
}  // namespace kingdom::UICommon
