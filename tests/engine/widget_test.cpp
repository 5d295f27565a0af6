/*
 * Drives widgets on a 300 by 300 stage with simulated touches, keys and typed text, then checks
 * the callbacks that ran, the text held and the pixels drawn. Widgets stand at the stage's middle,
 * so their edges and the points sampled follow from their sizes, with y growing upwards. The caret
 * is found by comparing pictures: one taken while editing against one taken without, so that the
 * caret alone differs.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/progress.h"
#include "engine/ui/text.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr float kEditPadding = 8;  // between an edit box's side and its text

class WidgetTest : public StageTest {
protected:
    // Both pictures are plain squares of 100, so a centred widget that shows one covers 100 to 200
    // on both axes.
    WidgetTest() : StageTest({300, 300}) {
        writePicture("red.png", Image(100, 100, kRed));
        writePicture("green.png", Image(100, 100, kGreen));
    }

    template <class T, class... Args>
    T& centred(Args... args) {
        T& widget = scene().add<T>(args...);
        widget.setPosition(150, 150);
        return widget;
    }

    /// The leftmost and rightmost columns about the stage's middle line where `shown` differs from `plain`.
    static std::pair<int, int> columnsChanged(const Image& shown, const Image& plain) {
        // Two pictures that do not differ leave this pair as it is, with its first above its
        // second.
        std::pair<int, int> columns{INT_MAX, INT_MIN};
        for (int x = 0; x < 300; ++x) {
            for (int y = 135; y < 165; ++y) {
                const Vec2 point{static_cast<float>(x), static_cast<float>(y)};
                // Differences within 40 are passed over, so slight changes in shade do not count
                // as drawn columns.
                if (isNear(shown.colorAt(point), plain.colorAt(point), 40)) continue;
                columns = {std::min(columns.first, x), std::max(columns.second, x)};
            }
        }
        return columns;
    }
};

TEST_F(WidgetTest, ClicksOnlyOnAReleaseInsideAnEnabledWidget) {
    int below = 0;
    // This button lies under the red one at the same place, and its count tells whether a touch
    // passed through.
    centred<Button>("green.png").onClick([&] { ++below; });
    auto& button = centred<Button>("red.png");
    int clicks = 0;
    std::vector<TouchPhase> phases;
    button.onClick([&] { ++clicks; });
    button.onTouch([&](TouchPhase phase) { phases.push_back(phase); });

    tap(button);
    input().touchBegan({150, 150});
    EXPECT_TRUE(button.isHighlighted());
    input().touchMoved({10, 10});
    EXPECT_FALSE(button.isHighlighted());
    input().touchEnded({10, 10});
    using enum TouchPhase;
    EXPECT_THAT(phases, ElementsAre(Began, Ended, Began, Moved, Cancelled));

    // A button disabled between press and release does not click, so the count stays at the one
    // from the first tap.
    input().touchBegan({150, 150});
    button.setEnabled(false);
    input().touchEnded({150, 150});
    EXPECT_EQ(std::pair(clicks, below), std::pair(1, 0));

    button.setEnabled(true);
    // The tap now reaches both buttons, so each count rises by one.
    button.setSwallowTouches(false);
    tap(button);
    EXPECT_EQ(std::pair(clicks, below), std::pair(2, 1));

    // The touch callback hears the release before the click is given out, and a button removed
    // there gets no click: the count stays at 2.
    button.onTouch([&](TouchPhase phase) { phase == Ended ? button.removeFromParent() : void(); });
    tap(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ButtonShowsItsStateAndAClonedOneWorksAlone) {
    auto& button = centred<Button>("red.png");
    button.setTitleText("Go");
    button.loadTexturePressed("green.png");
    // This fails the test if it ever runs, whether from the cancelled press or from the tap on the
    // copy.
    button.onClick([] { ADD_FAILURE(); });
    input().touchBegan({150, 150});
    // The point is near the picture's corner, clear of the title in the middle.
    EXPECT_THAT(pixel({110, 110}), IsColor(kGreen));
    input().touchCancelled();
    EXPECT_THAT(pixel({110, 110}), IsColor(kRed));

    Button& copy = scene().addChild(cloneOf(button));
    // The original leaves the scene before the copy is used, so the copy must work without it.
    button.removeFromParent();
    step();
    copy.onClick([&] { copy.setEnabled(false); });
    tap(copy);
    // The click has disabled the copy, which is then drawn in grey: the red picture's unequal red
    // and green come out equal.
    EXPECT_EQ(pixel({110, 110}).r, pixel({110, 110}).g);
    EXPECT_EQ(copy.shownText(), "Go");
}

TEST_F(WidgetTest, ImageKeepsASetSizeAndItsSlicedCorners) {
    Image framed(30, 30, kRed);
    // Only the middle square of 10 by 10 turns green, which leaves a red border 10 wide on all
    // sides.
    for (int row = 10; row < 20; ++row) std::fill_n(&framed.at(10, row), 10, kGreen);
    writePicture("framed.png", framed);

    auto& image = centred<ImageView>("red.png");
    EXPECT_EQ(image.contentSize(), Size(100, 100));
    image.setContentSize({300, 300});
    image.loadTexture("framed.png");
    // A failed load logs the file's name and leaves the former picture in place, as the red pixel
    // below shows.
    EXPECT_FALSE(image.loadTexture("absent.png"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("absent.png")));
    // Without insets the whole picture is stretched tenfold, so 50 falls on the picture's 5,
    // inside its red border.
    EXPECT_THAT(pixel({50, 50}), IsColor(kRed));

    // With insets the border keeps its width of 10 and the centre alone stretches, over 10 to 290.
    // So 50 is now green, and 295 is still in the border.
    image.setCapInsets(Rect(10, 10, 10, 10));
    EXPECT_THAT(pixel({50, 50}), IsColor(kGreen));
    EXPECT_THAT(pixel({295, 150}), IsColor(kRed));
    image.setUsesPictureSize(true);
    EXPECT_EQ(image.contentSize(), Size(30, 30));
}

TEST_F(WidgetTest, CheckBoxTogglesOnATap) {
    auto& box = centred<CheckBox>();
    box.loadTexture("red.png");
    box.loadTextureMark("green.png");
    std::vector<bool> changes;
    box.onChange([&](bool selected) { changes.push_back(selected); });
    tap(box);
    EXPECT_THAT(pixel({150, 150}), IsColor(kGreen));
    tap(box);
    EXPECT_THAT(pixel({150, 150}), IsColor(kRed));
    EXPECT_THAT(changes, ElementsAre(true, false));
}

TEST_F(WidgetTest, BarAndRingShowTheirShare) {
    const auto isFilled = [this](Vec2 point) { return isNear(pixel(point), kRed); };
    auto& bar = centred<LoadingBar>("red.png");
    // The bar runs from 100 to 200, so 30 percent ends at 130, between the two points sampled.
    // Reversed, it fills from the right down to 170.
    bar.setPercent(30);
    EXPECT_TRUE(isFilled({128, 150}) && !isFilled({132, 150}));
    bar.setReversed(true);
    EXPECT_TRUE(isFilled({172, 150}) && !isFilled({168, 150}));
    // What is not a number counts as 0. The bar stays under the ring added next, so it must be
    // empty for the ring's open part to read as unfilled.
    bar.setPercent(std::nan(""));
    EXPECT_EQ(bar.percent(), 0);

    auto& ring = centred<RadialProgress>("red.png");
    ring.setPercent(30);
    // 30 percent is 108 degrees clockwise from the top. The point (190, 142) lies at about 101
    // degrees and is filled, while (190, 130) lies at about 117 and is not. The point near the
    // corner shows that the sweep covers the whole square, not a circle within it.
    EXPECT_TRUE(isFilled({197, 197}) && isFilled({190, 142}) && !isFilled({190, 130}) && !isFilled({110, 190}));
    ring.setReversed(true);
    EXPECT_TRUE(isFilled({110, 142}) && !isFilled({190, 190}));
}

TEST_F(WidgetTest, EditBoxEditsByCharacterWithinItsLimit) {
    auto& box = centred<EditBox>(Size(200, 40));
    box.setPlaceholder("Name");
    box.setMaxLength(5);
    std::vector<EditEvent> events;
    box.onEdit([&](EditEvent event) { events.push_back(event); });
    // Nothing has the focus yet, so the typed text is dropped and the placeholder stays.
    input().textTyped("unheard");
    EXPECT_EQ(box.shownText(), "Name");

    tap(box);
    input().textTyped("Ж\n\u0085b");  // neither line end is typed
    input().keyPressed(Key::Left);
    // Text being composed is shown at the caret but is not yet part of the box's text, and no
    // change is reported for it.
    input().textComposed("wang");
    EXPECT_EQ(box.shownText(), "Жwangb");
    EXPECT_EQ(box.text(), "Жb");
    // Typing takes the place of the composed text. Two characters are there and the limit is 5, so
    // three of these four go in.
    input().textTyped("王国万岁");
    EXPECT_EQ(box.text(), "Ж王国万b");
    input().keyPressed(Key::Backspace);
    input().keyPressed(Key::Enter);
    EXPECT_EQ(box.text(), "Ж王国b");
    using enum EditEvent;
    // The three changes are the two typings and the Backspace; moving the caret and composing
    // report none.
    EXPECT_THAT(events, ElementsAre(Began, Changed, Changed, Changed, Return, Ended));

    events.clear();
    // The box's text starts at 58, so a tap at 52 puts the caret before the first character, which
    // Delete then takes.
    tap({52, 150});
    input().keyPressed(Key::Delete);
    input().textComposed("lost");
    // A tap outside ends the editing, and the unfinished composition is dropped without a change
    // reported.
    tap({10, 10});
    EXPECT_EQ(box.shownText(), "王国b");
    EXPECT_THAT(events, ElementsAre(Began, Changed, Ended));
}

TEST_F(WidgetTest, EditBoxMovesAndDeletesByWhatReadsAsOneCharacter) {
    auto& box = centred<EditBox>(Size(280, 40));
    tap(box);
    // The family is five code points, the flag two and the accented letter two, yet each is
    // stepped over and deleted as one.
    input().textTyped("👨‍👩‍👧🇩🇪e\u0301");
    input().keyPressed(Key::Backspace);
    EXPECT_EQ(box.text(), "👨‍👩‍👧🇩🇪");
    input().keyPressed(Key::Left);
    input().keyPressed(Key::Backspace);
    EXPECT_EQ(box.text(), "🇩🇪");
    input().keyPressed(Key::Right);
    input().textTyped("x");
    input().keyPressed(Key::Home);
    input().keyPressed(Key::Delete);
    EXPECT_EQ(box.text(), "x");

    // The limit counts code points, and what would pass it is left out whole.
    box.setMaxLength(5);
    // The family would bring the length to 7, so none of it is kept.
    box.setText("ab👨‍👩‍👧");
    EXPECT_EQ(box.text(), "ab");
    // Three code points are left: the first flag takes two, and the second no longer fits.
    input().textTyped("🇩🇪🇫🇷");
    EXPECT_EQ(box.text(), "ab🇩🇪");
    // One code point is left, but the letter is not put in without its accent. The accent alone,
    // typed next, does fit.
    input().textTyped("e\u0301");
    EXPECT_EQ(box.text(), "ab🇩🇪");
    input().textTyped("\u0301");
    EXPECT_EQ(box.text(), "ab🇩🇪\u0301");

    // A tap places the caret between clusters only: after the flag, not between its two letters.
    box.setText("🇩🇪🇩🇪");
    const float letter = Text("🇩", box.style()).width();
    // The tap falls 1.4 letters into the text. A caret set before the first flag would leave
    // Backspace nothing to take, and both flags would remain.
    tap({150 - box.width() / 2 + kEditPadding + 1.4f * letter, 150});
    input().keyPressed(Key::Backspace);
    EXPECT_EQ(box.text(), "🇩🇪");
}

TEST_F(WidgetTest, EditBoxCaretStandsWhereTheNextCharacterGoes) {
    auto& box = centred<EditBox>(Size(280, 60));
    box.setStyle({.fontSize = 30, .color = kRed});
    const Image empty = pixels();
    const struct {
        const char* text;
        bool rightToLeft;
    } cases[] = {{"שלום", true}, {"مرحبا", true}, {"Salut", false}, {"שלום ", true}, {"Salut ", false}};
    for (const auto& [text, rightToLeft] : cases) {
        box.setText(text);
        box.beginEditing();
        const Image atEnd = pixels();
        input().keyPressed(Key::Home);
        const Image atStart = pixels();
        input().keyPressed(Key::Right);
        const Image afterFirst = pixels();
        box.endEditing();
        // With editing ended the caret is gone, so comparing the three pictures above with this
        // one yields the caret's columns alone.
        const Image plain = pixels();

        const auto [left, right] = columnsChanged(plain, empty);
        const auto end = columnsChanged(atEnd, plain);
        const auto start = columnsChanged(atStart, plain);
        const auto second = columnsChanged(afterFirst, plain);
        // Text that reads from the right ends at its leftmost drawn column and starts at its
        // rightmost.
        const int last = rightToLeft ? left : right;
        const int first = rightToLeft ? right : left;
        // After a blank, which draws nothing, the caret stands a blank's width past the drawn end.
        if (std::string_view(text).ends_with(' ')) {
            EXPECT_GT(rightToLeft ? last - end.first : end.first - last, 3)
                << text << " ends at " << last << ", its caret at " << end.first;
        } else {
            EXPECT_LE(std::abs(end.first - last), 3) << text << " ends at " << last << ", its caret at " << end.first;
        }
        EXPECT_LE(std::abs(start.first - first), 3)
            << text << " starts at " << first << ", its caret at " << start.first;
        // After one character the caret has moved inward from the first, toward the end.
        EXPECT_GT(rightToLeft ? start.first - second.first : second.first - start.first, 5) << text;
    }
}

TEST_F(WidgetTest, EditBoxSetsWordsThatReadFromTheRightFromItsRightAndScrollsToTheirEnd) {
    auto& box = centred<EditBox>(Size(280, 60));
    box.setStyle({.fontSize = 30, .color = kRed});
    const Image empty = pixels();
    const auto inkColumns = [&empty](const Image& shown) { return columnsChanged(shown, empty); };
    // The box covers 10 to 290, which leaves 18 to 282 for the text.
    constexpr int kLeft = 150 - 140 + static_cast<int>(kEditPadding);
    constexpr int kRight = 150 + 140 - static_cast<int>(kEditPadding);
    box.setText("Salut");
    EXPECT_LE(std::abs(inkColumns(pixels()).first - kLeft), 3);
    box.setText("שלום");
    EXPECT_LE(std::abs(inkColumns(pixels()).second - kRight), 3);

    // Too long for the box, it shows its end, at the left, where the caret stands.
    box.setText("שלום שלום שלום שלום שלום שלום שלום");
    box.beginEditing();
    const Image editing = pixels();
    box.endEditing();
    EXPECT_LE(std::abs(inkColumns(editing).first - kLeft), 3);
}

TEST_F(WidgetTest, EditBoxCaretAfterAWrappedLineThatReadsFromTheRightStartsTheNext) {
    constexpr float kWidth = 280;
    constexpr float kPadding = 8;
    auto& box = centred<EditBox>(Size(kWidth, 200));
    box.setStyle({.fontSize = 30, .color = kRed});
    constexpr std::string_view kText = "שלום שלום שלום שלום שלום שלום";
    box.setText(kText);
    const Image plain = pixels();
    // Where the first line ends, as the box lays the text out in its width less its padding.
    const TextRun run{.text = kText, .font = &director.fonts().font(""), .size = 30};
    TextLayout layout;
    layout.build({&run, 1}, {.wrapWidth = kWidth - 2 * kPadding});
    // The steps below need a second line for the caret to land on.
    ASSERT_EQ(layout.lines.size(), 2u);

    box.beginEditing();
    input().keyPressed(Key::Home);
    // Each letter and blank here is one code point and one caret step, so the line's end index is
    // also the number of presses.
    for (std::size_t index = 0; index < layout.lines[0].end; ++index) input().keyPressed(Key::Right);
    const Image shown = pixels();
    box.endEditing();
    int highest = INT_MIN;
    int left = INT_MAX;
    // The whole stage is searched, as columnsChanged looks only at a band about the middle and
    // could miss a caret on either line.
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < 300; ++y) {
            const Vec2 point{static_cast<float>(x), static_cast<float>(y)};
            if (isNear(shown.colorAt(point), plain.colorAt(point), 40)) continue;
            highest = std::max(highest, y);
            left = std::min(left, x);
        }
    }
    // On the second line, below the box's middle, at its start, where the next letter will go: the line stands at
    // the right of the box, as its paragraph reads from the right.
    EXPECT_LE(highest, 150 + 3);
    EXPECT_NEAR(left, 150 + kWidth / 2 - kPadding, 3);
}

TEST_F(WidgetTest, EditBoxKeepsTheEndOfALongTextInViewAndInsideItself) {
    auto& box = centred<EditBox>(Size(100, 40));
    box.setStyle({.fontSize = 30, .color = kRed});
    box.beginEditing();
    // The blanks alone are wider than the box, so the blocks come into view only if the text
    // scrolls to its end.
    input().textTyped("                        ██");
    EXPECT_THAT(pixel({182, 150}), IsColor(kRed));
    EXPECT_THAT(pixel({120, 150}), IsColor(kBlack));
    input().textTyped("██████████");
    // The box's left side is at 100, so text scrolled out past it must be cut off there.
    EXPECT_THAT(pixel({90, 150}), IsColor(kBlack));

    // The box leaves the scene from within its own callback, and must not keep the focus
    // afterwards.
    box.onEdit([&](EditEvent) { box.removeFromParent(); });
    input().keyPressed(Key::Enter);
    step();
    EXPECT_EQ(input().focus(), nullptr);
}

}  // namespace
}  // namespace kingdom
