/*
 * Draws small pictures with the shader effects and compares single pixels of the result.
 * addSquare() lays out a 100 x 100 picture so that its pixels and the scene's coordinates agree,
 * which lets a test name the exact pixel inside or just outside the shape. An effect is set on the
 * sprite, and pixel() then reads what is drawn.
 */
#include "gameui/common/shader_effects.h"

#include "engine/animation/animation_library.h"
#include "engine/animation/frame_animation.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "support/engine/stage_test.h"

namespace kingdom::UICommon {
namespace {

class ShaderEffectsTest : public StageTest {
protected:
    /// 100 x 100 at the origin, transparent but for a square from 40 to 60.
    template <class Picture = Sprite>
    Picture& addSquare(Color color) {
        Image image(100, 100);
        // Index 45, for instance, gives x 40 + 5 and y 40 + 2. The square spans 40 to 59 both
        // ways, so it lies the same whether rows count from the top or the bottom.
        for (int index = 0; index < 400; ++index) image.at(40 + index % 20, 40 + index / 20) = color;
        Picture& picture = scene().add<Picture>();
        picture.setFrame(std::make_shared<Texture>(std::move(image)));
        picture.setPosition(50, 50);
        return picture;
    }
};

TEST_F(ShaderEffectsTest, GreyAndItsWayBackIgnoreTheTint) {
    // Red weighs 0.4 in the grey: 128 * 0.4 is 51. Had the blue tint been applied, white would
    // come out blue and the dark red black.
    for (const auto& [color, grey] : {std::pair{kWhite, kWhite}, {{128, 0, 0}, {51, 51, 51}}}) {
        ImageView& image = addSquare<ImageView>(color);
        image.setColor({0, 0, 255});
        setSpriteGray(&image, true);
        EXPECT_THAT(pixel({50, 50}), IsColor(grey));
        setSpriteGray(&image, false);
        EXPECT_THAT(pixel({50, 50}), IsColor(color));
    }
}

TEST_F(ShaderEffectsTest, TheBlurIsTheMeanOfFourDiagonalTaps) {
    Sprite& sprite = addSquare(kWhite);
    setShader(&sprite, 3);
    // Only the tap at (40, 40) hits the square: 255 / 4 is 64. Beside the edge at (60, 50) two of
    // the four taps hit, and at 38 none reaches it.
    EXPECT_THAT(pixel({39, 39}), IsColor(Color(64, 64, 64)));
    EXPECT_THAT(pixel({60, 50}), IsColor(Color(128, 128, 128)));
    EXPECT_THAT(pixel({38, 50}), IsColor(kBlack));

    sprite.setOpacity(128);
    setShader(&sprite, 0);
    EXPECT_THAT(pixel({39, 50}), IsColor(kBlack));
    EXPECT_THAT(pixel({40, 50}), IsColor(Color(128, 128, 128)));
}

TEST_F(ShaderEffectsTest, TheOutlineLiesRoundTheShape) {
    Sprite& sprite = addSquare({0, 0, 255});
    setSpriteContour(&sprite);
    // The default outline covers the pixel next to the edge but not the third one out. With 0.05
    // of a picture 100 wide the third pixel, at 62, is covered too.
    EXPECT_THAT(pixel({39, 50}), IsColor(Color(255, 255, 0)));
    EXPECT_THAT(pixel({37, 50}), IsColor(kBlack));
    EXPECT_THAT(pixel({40, 50}), IsColor(Color(0, 0, 255)));
    setSpriteContour(&sprite, {255, 0, 0}, 0.05f);
    EXPECT_THAT(pixel({50, 62}), IsColor(Color(255, 0, 0)));
}

TEST_F(ShaderEffectsTest, ABrokenProgramLeavesThePictureAsItWas) {
    dir.write("gameui/outline.fsh", "no program");
    Sprite& sprite = addSquare({255, 0, 0});
    setSpriteGray(&sprite, true);
    setSpriteContour(&sprite);
    // Still grey, 255 * 0.4 = 102: the outline that fails to build leaves the earlier effect in
    // place.
    EXPECT_THAT(pixel({50, 50}), IsColor(Color(102, 102, 102)));
}

TEST_F(ShaderEffectsTest, RatiosScaleTheChannelsOfAnAnimation) {
    director.animations().addFile("armature/shouzhi.ExportJson");
    FrameAnimation& hand = scene().addChild(FrameAnimation::create("shouzhi"));
    hand.setPosition(200, 200);
    const Vec2 palm{255, 150};
    const Color plain = pixel(palm);
    // Without green to begin with, setting green to zero would prove nothing.
    ASSERT_GT(plain.g, 100);
    setSpineColor(&hand, 0.5, 0);
    EXPECT_THAT(pixel(palm), IsColor(Color(plain.r / 2, 0, plain.b)));
}

}  // namespace
}  // namespace kingdom::UICommon
