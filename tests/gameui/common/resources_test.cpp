/*
 * Checks how pictures, sprite sheets and effects are loaded by path, and above all what happens
 * when a load fails. Images and sprites are hidden by a failed load and shown by the next good
 * one, unless the screen had hidden them itself; buttons stay visible, and icons fall back to a
 * default picture. Tests write files into the test's own directory, call a loader, then look at
 * the widget and at the log. The log keeps lines apart from the list of missing files, and some
 * tests depend on that difference.
 */
#include "gameui/common/resources.h"

#include "engine/animation/animation_library.h"
#include "engine/animation/particle_system.h"
#include "engine/files.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "gameui/figures/art_paths.h"
#include "support/engine/huge_pictures.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using ResourcesTest = ToolkitTest;

constexpr std::string_view kCoin = "assetsRes/res/ui/icon/coin.png";
constexpr std::string_view kGem = "assetsRes/res/ui/icon/gem.png";

TEST_F(ResourcesTest, AMissingFileHidesAnImageUntilTheNextGoodOne) {
    ImageView image(kCoin);
    loadExternalTexture(&image, "none.png");
    // The second failure finds the image already hidden by the first and must not take that for
    // the screen's doing, or the good load below would leave it hidden.
    loadExternalTexture(&image, "none.png");
    EXPECT_FALSE(image.isVisible());
    EXPECT_EQ(image.texturePath(), kCoin);
    EXPECT_THAT(log.lines(), testing::Contains("Texture file none.png does not exist").Times(2));
    loadExternalTexture(&image, kGem);
    EXPECT_TRUE(image.isVisible());
    EXPECT_EQ(image.texturePath(), kGem);

    image.setVisible(false);
    // Here the image was hidden before the failure, so the failure has nothing to undo and the
    // good load leaves it hidden.
    loadExternalTexture(&image, "none.png");
    loadExternalTexture(&image, kCoin);
    EXPECT_FALSE(image.isVisible()) << "the screen hid it";

    Button button(kCoin);
    // A button has to stay usable without its picture, so it is not hidden.
    loadExternalTextureNormal(&button, "none.png");
    EXPECT_TRUE(button.isVisible());
    EXPECT_EQ(getThingIcon("none.png")->texturePath(), "assetsRes/res/material/material63.png");
}

TEST_F(ResourcesTest, APictureThatCannotBeDecodedIsTakenForAMissingOne) {
    // The file exists, so a check for existence alone would let it through; only decoding finds
    // the fault.
    dir.write("huge.png", huge::png());
    ImageView image(kCoin);
    loadExternalTexture(&image, "huge.png");
    EXPECT_FALSE(image.isVisible());
    EXPECT_EQ(image.texturePath(), kCoin);
    EXPECT_EQ(getThingIcon("huge.png")->texturePath(), getDefaultIconUrl());
    // A frame that the package lacks, of one's own, gives way to the default frame.
    dir.write("assetsRes/res/user/newFrame/7.png", huge::png());
    EXPECT_EQ(getUserFrame(ArtId(7)), "assetsRes/res/user/newFrame/0.png");
    EXPECT_THAT(log.lines(), testing::Contains(testing::HasSubstr("Picture huge.png cannot be decoded: it declares")));
}

TEST_F(ResourcesTest, APictureForAnIdThatIsNoneHidesAsAMissingOneButMissesNothing) {
    // A server that sends 0 or 2.5 for a hero is at fault, not the game's art: a strict run must not fail on it.
    const std::string path = getServantFullIconUrl(0);
    ImageView image(kCoin);
    loadExternalTexture(&image, path);
    EXPECT_FALSE(image.isVisible());
    // The failure is logged like any other, but it is not entered in the list of missing files.
    EXPECT_THAT(log.lines(), testing::Contains("Texture file " + path + " does not exist"));
    EXPECT_THAT(log.missing(), testing::IsEmpty());
    // Setting the texture directly follows the same rule as the loader: it reports failure by its
    // result and adds nothing to the list.
    EXPECT_FALSE(Sprite().setTexture(path));
    EXPECT_THAT(log.missing(), testing::IsEmpty());

    // An ordinary path that leads nowhere does enter the list, which shows that the empty list
    // above comes from the id and not from a list that is never filled.
    loadExternalTexture(&image, "none.png");
    EXPECT_THAT(log.missing(), testing::ElementsAre("Texture file none.png does not exist"));
}

TEST_F(ResourcesTest, OnlyTheToolkitsOwnHidingIsUndoneByAGoodLoad) {
    ImageView image(kCoin);
    loadExternalTexture(&image, "none.png");
    // Hiding an image that is already hidden changes nothing, so the hiding still counts as the
    // failed load's.
    image.setVisible(false);
    loadExternalTexture(&image, kGem);
    EXPECT_TRUE(image.isVisible()) << "hidden by the failed load first";
    // Being shown by the screen ends the earlier hiding; the next failure hides the image afresh.
    image.setVisible(true);
    loadExternalTexture(&image, "none.png");
    EXPECT_FALSE(image.isVisible()) << "shown again by the screen, hidden again by the next failure";

    Sprite sprite(kCoin);
    spriteLoadExternalTexture(&sprite, "none.png");
    EXPECT_FALSE(sprite.isVisible());
    spriteLoadExternalTexture(&sprite, kGem);
    EXPECT_TRUE(sprite.isVisible());
    EXPECT_EQ(sprite.texture()->name(), kGem);
    sprite.setVisible(false);
    spriteLoadExternalTexture(&sprite, kCoin);
    EXPECT_FALSE(sprite.isVisible()) << "the screen hid it";

    Button button(kCoin);
    loadExternalTexturePressed(&button, "none.png");
    loadExternalTextureNormal(&button, "none.png");
    EXPECT_TRUE(button.isVisible());
    EXPECT_THAT(log.lines(), testing::Contains("Texture file none.png does not exist").Times(4));
}

TEST_F(ResourcesTest, FindsBaseNamesAndLastMatches) {
    // The name runs from the last slash to the last dot. In "a.b/light" the last dot comes before
    // the slash, which gives an empty name; with no dot at all there is no result.
    EXPECT_EQ(getPnameByPathM("res/eff/a.b/light.ExportJson"), "light");
    EXPECT_EQ(getPnameByPathM("light.tar.gz"), "light.tar");
    EXPECT_EQ(getPnameByPathM("a.b/light"), "");
    EXPECT_EQ(getPnameByPathM("res/light"), std::nullopt);

    using Span = std::pair<std::size_t, std::size_t>;
    // Positions count from 1 and include both ends. Matches are sought from the left without
    // overlap: "aa" is found in "aaa" at 1 to 2, and the single letter left over cannot make a
    // match at 2 to 3.
    EXPECT_EQ(stringFindLastM("a.b.c", "[.]"), Span(4, 4));
    EXPECT_EQ(stringFindLastM("aaa", "aa"), Span(1, 2));
    // The three give nothing for different reasons: "/" does not occur, "x*" matches only the
    // empty string here, and "[" is not a valid pattern.
    for (const char* pattern : {"/", "x*", "["}) EXPECT_EQ(stringFindLastM("abc", pattern), std::nullopt) << pattern;
}

TEST_F(ResourcesTest, DroppedFramesComeBackFromTheirNotedSheet) {
    // The sheet does not exist yet, so nothing can be noted about its frames.
    cacheSpritePlist("sheet.plist");
    writePicture("sheet.png", Image(8, 8, kWhite));
    writeFile("sheet.plist", R"(<plist><dict><key>frames</key><dict>
        <key>one</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict></dict></plist>)");
    // Writing the files afterwards is not enough: checkFrame looks only among noted sheets, so the
    // sheet has to be noted again before the frame can be found.
    checkFrame("one");
    EXPECT_FALSE(director.spriteFrames().find("one"));

    cacheSpritePlist("sheet.plist");
    checkFrame("one");
    EXPECT_TRUE(director.spriteFrames().find("one"));
}

TEST_F(ResourcesTest, AnEffectListReplacesTheChildren) {
    director.animations().addFile("armature/shouzhi.ExportJson");
    writePicture("assetsRes/res/animation/particle/spark.png", Image(4, 4, kWhite));
    dir.write("assetsRes/res/animation/particle/dots.plist",
              *director.files().read("assetsRes/particle/zjm_lizidiandian.plist", FileKind::Animation));
    Node& box = scene().add();
    // Without a name there is no particle effect to add.
    EXPECT_FALSE(addLizi(&box));

    // Type 1 is an animation and type 2 a particle effect. The unknown name is skipped, so four
    // entries give three children. The parsed value lives only until this statement ends, so
    // effects must not refer to it later.
    addEff(&box, parseValue(R"({"eff": [
        {"nType": 1, "name": "shouzhi", "loop": false, "x": 5, "y": 6, "Opacity": 50, "color": 1, "rgb": [1, 2, 3]},
        {"nType": 1, "name": "unknown"},
        {"nType": 2, "name": "dots", "glew": ["GL_SRC_ALPHA", "GL_ONE"], "scaleY": 2},
        {"nType": 2, "name": "dots", "glew": [1, 0]}]})")
                     .view());
    ASSERT_EQ(box.childCount(), 3u);
    const auto& hand = dynamic_cast<FrameAnimation&>(box.childAt(0));
    EXPECT_FALSE(hand.isLooping());
    EXPECT_EQ(hand.position(), Vec2(5, 6));
    // Opacity is given in percent: 50 becomes 127 of 255.
    EXPECT_EQ(hand.displayedColor(), Color(1, 2, 3, 127));
    // Blend factors may be names or plain numbers; the next particle effect gives them as numbers.
    EXPECT_EQ(box.childAt(1).blend(), kAdditiveBlend);
    EXPECT_EQ(box.childAt(1).scaleY(), 2);
    EXPECT_EQ(box.childAt(2).blend(), (Blend{1, 0}));

    // A call without a list still removes the old children.
    addEff(&box);
    EXPECT_EQ(box.childCount(), 0u);
}

TEST_F(ResourcesTest, PausesTheAnimationsBelowANode) {
    auto& hand = scene().add().addChild(createHandEff());
    Node& holder = scene().add();
    // The name matters: the skeleton below this node is paused, while the same one hung directly
    // on the scene plays on.
    holder.setName("skeletonNode");
    auto& held = holder.addChild(createSpine("assetsRes/effect/water/", "an_nvshui", "an_nvshui"));
    auto& loose = scene().addChild(createSpine({}, "water/an_nvshui", "an_nvshui"));

    // False means "do not pause", so both go on playing.
    ctrlNodeAnimateChildPause(&scene(), false);
    EXPECT_TRUE(hand.isPlaying() && held.isPlaying());
    ctrlNodeAnimateChildPause(&scene(), true);
    EXPECT_FALSE(hand.isPlaying() || held.isPlaying());
    EXPECT_TRUE(loose.isPlaying());
}

}  // namespace
}  // namespace kingdom::UICommon
