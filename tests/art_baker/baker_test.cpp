/*
 * Writes small art sources into a temporary folder, bakes them and checks the files that come out,
 * the counts and the faults reported. Each bake replaces the manifest but leaves the output and
 * the index in place, so a later bake in the same test builds on the earlier ones. Results are
 * judged as text, as single pixels of a baked picture, or by letting the engine load and draw
 * them. The expression language is also tried alone, without baking.
 */
#include "art_baker/baker.h"

#include <filesystem>

#include "art_baker/bitmap.h"
#include "art_baker/expression.h"
#include "base/file_io.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "support/engine/stage_test.h"

namespace kingdom::art {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The same values that the fixture's palette gives to $red and $blue.
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

/// Bakes into the folder that the engine searches first.
class BakerTest : public StageTest {
protected:
    BakerTest() : StageTest({100, 100}) {
        dir.write("art/palette.art", "@let red=#ff0000 blue=#0000ff");
        dir.write("art/box.svg",
                  "@param w h a=$red x=0 y=0\n"
                  R"(<rect x="$x" y="$y" width="$w" height="$h" fill="$a"/>)");
    }

    BakeReport bake(std::string_view manifest) {
        dir.write("art/main.art", manifest);
        return bakeArt(dir.path("art"), dir.path(), dir.path("index"));
    }

    Color baked(std::string_view path, int x, int y) {
        const Pixel found = Bitmap::fromFile(dir.path(path)).at(x, y);
        return {found.red, found.green, found.blue, found.alpha};
    }
};

TEST(ArtExpression, Values) {
    const Scope scope{nullptr, {{"id", "7"}, {"list", "a,b,c"}}};
    // With id 7, 8/4/2 groups from the left to 1, so the sum is 1 + 14 - 1 = 14. The remainder
    // takes the divisor's sign: -7 % 3 is 2, not the -1 of C++. pick counts from 1 and wraps
    // round, so item 7 of three is the first, a, and item 0 the last, c; a further argument
    // extends the list, making d the fourth. In mix, .2 of 255 is 51, hex 33.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"hero$id.png", "hero7.png"},
        {"${1 + 2*id - 8/4/2}", "14"},
        {"${-id % 3} ${-(id-7)}", "2 0"},
        {"${id >= 7 && !(id == 8) ? 'yes' : 'no'}", "yes"},
        {"${id < 3 ? 1 : id < 8 ? 2 : 3}", "2"},
        {"${pick(id, list)} ${pick(4, list, 'd')} ${pick(0, list)}", "a d c"},
        {"${mix(#000, #fff, .2)} ${hue(#ff0000, 120)} ${alpha(#102030, .5)}", "#333333 #00ff00 #10203080"},
        {"${pad(id, 3)} ${char('abc', len('ab'))}", "007 b"},
    };
    for (const auto& [text, expected] : cases) {
        Gradients gradients;
        EXPECT_EQ(substitute(text, scope, gradients), expected);
    }
}

TEST_F(BakerTest, LoopsTablesAndIncludesGiveEachPathItsOwnFile) {
    // Two rows times the ids 4, 5 and 9 make six files. n counts the rounds, so id 9 has n 3 and
    // takes the @else branch. The include doubles side from 20 to 40, and inner prints its own
    // default for a, because the includer's a is not handed down. The comma after "$a" is gone
    // from the result.
    const BakeReport report = bake(R"(
        @table kind side
        | big 20
        | small 10
        @for n id in 4..5,9
        text $kind/$id.json #outer *
        @end
        @end
        @define outer
        @param n side a=kept
        @if n == 1
        ["first",
        @elif n == 2
        ["second",
        @else
        ["later",
        @end
        @include #inner side=${side*2}
        ]
        @end
        @define inner
        @param side a=own
        $side, "$a",
        @end)");
    EXPECT_THAT(report.errors, IsEmpty());
    EXPECT_EQ(report.baked, 6);
    EXPECT_EQ(readFile(dir.path("big/4.json")), R"(["first",40,"own"])");
    EXPECT_EQ(readFile(dir.path("big/5.json")), R"(["second",40,"own"])");
    EXPECT_EQ(readFile(dir.path("small/9.json")), R"(["later",20,"own"])");
}

TEST_F(BakerTest, ViewsGradientsAndCutsReachThePixels) {
    // The view shows 10 x 10 units from 100,100 on 20 x 20 pixels, two pixels to a unit, so a box
    // from x=105 begins at pixel 10.
    const BakeReport report = bake(R"svg(
        picture view.png 20x20:100,100,10,10 box.svg x=105 y=100
        picture photo.jpg 16x16 box.svg a=$blue
        picture cut.png 100x100 #cut
        @define cut
        <rect width="100" height="100" fill="${down(red,.2,red,.8,blue,blue)}"/>
        <keep><circle cx="50" cy="50" r="50"/></keep>
        @place 90 90 1 box.svg w=10 h=10
        @end)svg");
    ASSERT_THAT(report.errors, IsEmpty());
    EXPECT_EQ(baked("view.png", 9, 19).a, 0);
    EXPECT_THAT(baked("view.png", 10, 19), IsColor(kRed));
    EXPECT_THAT(baked("cut.png", 50, 5), IsColor(kRed));
    EXPECT_THAT(baked("cut.png", 50, 95), IsColor(kBlue));
    // (5, 5) lies about 64 from the centre, outside the circle of 50, and is cut. (95, 95) is as
    // far out but stays red, since its box is placed after the keep.
    EXPECT_EQ(baked("cut.png", 5, 5).a, 0);
    EXPECT_THAT(baked("cut.png", 95, 95), IsColor(kRed));
    // FF D8 are the bytes that open a JPEG.
    EXPECT_TRUE(readFile(dir.path("photo.jpg"))->starts_with("\xFF\xD8"));
}

TEST_F(BakerTest, TheEngineShowsPackedPartsWhereTheyWereDrawn) {
    const BakeReport report = bake(R"(
        sheet icons.plist
        part a/red.png 10x10 box.svg
        part a/blue.png 30x20 box.svg a=$blue
        atlas man.atlas
        part body 100x100 box.svg x=10 y=70 w=20 h=30
        part head 50x50:0,0,100,100 box.svg x=60 y=20 w=20 h=20 a=$blue
        text man.json #man
        @define man
        {"origin": [0, 100], "slots": ["body", "head"], "animations": [{"name": "standby", "duration": 1}]}
        @end)");
    ASSERT_THAT(report.errors, IsEmpty());
    scene().addChild(SkeletonAnimation::create("man.json", "man.atlas"));
    ASSERT_TRUE(director.spriteFrames().addSheet("icons.plist"));
    Sprite& icon = scene().add<Sprite>(*director.spriteFrames().find("a/blue.png"));
    icon.setPosition(80, 20);

    const Image drawn = pixels();
    EXPECT_EQ(icon.contentSize(), Size(30, 20));
    EXPECT_THAT(drawn.colorAt({80, 20}), IsColor(kBlue));
    // Sources measure y downwards and the stage upwards. The body's box, y 70 to 100, therefore
    // stands at 0 to 30, and the head's, 20 to 40, at 60 to 80, in full size although it was baked
    // at half scale. The samples lie just inside an edge, and (82, 77) just outside.
    EXPECT_THAT(drawn.colorAt({28, 28}), IsColor(kRed));
    EXPECT_THAT(drawn.colorAt({77, 77}), IsColor(kBlue));
    EXPECT_THAT(drawn.colorAt({82, 77}), IsColor(kBlack));
}

TEST_F(BakerTest, OnlyWhatChangedOrWasLostIsBakedAndWhatIsUnwantedGoes) {
    const std::string kept = "picture red.png 4x4 box.svg\npicture blue.png 4x4 box.svg a=$blue\n";
    EXPECT_EQ(bake(kept + "sound click.mp3 notes=C5").baked, 3);
    EXPECT_EQ(bake(kept + "sound click.mp3 notes=D5").baked, 1);
    EXPECT_EQ(bake(kept).baked, 0);
    EXPECT_FALSE(isFile(dir.path("click.mp3")));

    std::filesystem::remove(dir.path("red.png"));
    EXPECT_EQ(bake(kept).baked, 1);
    // red keeps its value, so the changed palette file alone does not cause red.png to be baked
    // again.
    dir.write("art/palette.art", "@let red=#ff0000 blue=#000080");
    EXPECT_EQ(bake(kept).baked, 1);
    EXPECT_THAT(baked("blue.png", 1, 1), IsColor(Color(0, 0, 128)));
}

TEST_F(BakerTest, AFaultIsToldOnceWithItsFileAndLine) {
    // The place is where the fault lies, not where it was asked for: a bad fill is told for the
    // second line of box.svg, not for main.art. The loop over nine ids meets the same fault in
    // each picture and must still tell it once.
    const struct {
        std::string_view manifest, body, place, told;
    } faults[] = {
        {"picture a.png 4x4 absent.svg", "", "main.art:1", "absent.svg"},
        {"picture a.png 4 box.svg", "", "main.art:1", "no size"},
        {"picture ../a.png 4x4 box.svg", "", "main.art:1", "plain"},
        {"picture a.png 4x4 box.svg colour=$red", "", "main.art:1", "no parameter \"colour\""},
        {"picture a.png 4x4 box.svg\n\natlas a.atlas", "", "main.art:3", "main.art:1 already"},
        {"# note\n@for id in 1..3", "", "main.art:2", "no @end"},
        {"@table a b\n| 1\n@end", "", "main.art:2", "2 cells"},
        {"sound a.mp3 notes=H9", "", "main.art:1", "H9"},
        {"picture a.png 4x4 box.svg a=red", "", "box.svg:2", "fill=\"red\""},
        {"@for id in 1..9\npicture $id.png 4x4 t.svg\n@end", "<g/>\n<g x='$id'/>", "t.svg:2", "\"id\""},
        {"picture a.png 4x4 t.svg", "<g>\n<text/>\n</g>", "t.svg:2", "<text>"},
        {"picture a.png 4x4 t.svg", "<g/>\n<g x=1/>\n<g/>", "t.svg:2", "malformed SVG"},
        {"picture a.png 4x4 t.svg", "${1 +}", "t.svg:1", "expected a value"},
        {"picture a.png 4x4 t.svg", "@include t.svg", "t.svg:1", "without end"},
        {"text a.json t.svg", "[1,\n2 3,\n4]", "t.svg:2", "malformed JSON"},
    };
    for (const auto& fault : faults) {
        dir.write("art/t.svg", fault.body);
        // The second run must not take the failed file for a finished one.
        for (int run = 0; run < 2; ++run) {
            EXPECT_THAT(bake(fault.manifest).errors,
                        ElementsAre(AllOf(HasSubstr(std::string(fault.place) + ": "), HasSubstr(fault.told))));
        }
    }
}

}  // namespace
}  // namespace kingdom::art
