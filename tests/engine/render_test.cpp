#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "base/file_io.h"
#include "base/paths.h"
#include "base/temp_dir.h"
#include "engine/backend/image_file.h"
#include "engine/backend/window.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_rewrite.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"
#include "support/engine/huge_pictures.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};
constexpr int kSide = 100;

/// Red top left, green top right, blue bottom left, transparent bottom right.
Image quarters() {
    constexpr Color kColors[2][2] = {{kRed, kGreen}, {kBlue, kTransparent}};
    Image image(kSide, kSide);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column)
            image.at(column, row) = kColors[row * 2 / kSide][column * 2 / kSide];
    }
    return image;
}

class RenderTest : public StageTest {
protected:
    RenderTest() : StageTest({kSide, kSide}) { writePicture("art/quarters.png", quarters()); }

    static std::unique_ptr<Sprite> quartersSprite() {
        auto sprite = std::make_unique<Sprite>("art/quarters.png");
        sprite->setAnchor(kAnchorBottomLeft);
        return sprite;
    }

    /// The canvas as `cells` rows of letters from the top: a primary colour's initial, "w", "." for black, or "?".
    std::string picture(int cells = 2) {
        constexpr std::pair<Color, char> kLetters[] = {
            {kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}, {kWhite, 'w'}, {kBlack, '.'}};
        const Image image = pixels();
        const auto middle = [cells](int cell) { return (2 * cell + 1) * kSide / (2 * cells); };
        std::string text;
        for (int cell = 0; cell < cells * cells; ++cell) {
            if (cell > 0 && cell % cells == 0) text += ' ';
            text += '?';
            for (const auto& [color, letter] : kLetters) {
                if (isNear(image.at(middle(cell % cells), middle(cell / cells)), color)) text.back() = letter;
            }
        }
        return text;
    }
};

TEST_F(RenderTest, SpritesAreUprightFlipAndLieInZOrder) {
    Sprite& sprite = scene().addChild(quartersSprite());
    EXPECT_EQ(picture(), "rg b.");
    sprite.setFlippedX(true);
    sprite.addChild(std::make_unique<ColorLayer>(kWhite), -1);
    EXPECT_EQ(picture(), "gr wb");
    sprite.setVisible(false);
    EXPECT_EQ(picture(), ".. ..");
}

TEST_F(RenderTest, TintAndOpacityCascadeOnlyWhenSwitchedOn) {
    Node& parent = scene().add();
    parent.setColor({255, 128, 0});
    parent.setOpacity(128);
    const Node& layer = parent.add<ColorLayer>(kWhite);
    EXPECT_THAT(pixel({5, 5}), IsColor(kWhite));
    parent.setCascadeOpacity(true);
    EXPECT_THAT(pixel({5, 5}), IsColor(Color(128, 128, 128)));
    parent.setCascadeColor(true);
    EXPECT_THAT(pixel({5, 5}), IsColor(Color(128, 64, 0)));
    EXPECT_EQ(layer.displayedColor(), Color(255, 128, 0, 128));
}

TEST_F(RenderTest, BlendFactorsAndGray) {
    scene().add<ColorLayer>(Color(0, 0, 200));
    writePicture("veil.png", Image(2 * kSide, 2 * kSide, Color(200, 0, 0, 128).premultiplied()));
    Sprite& veil = scene().add<Sprite>("veil.png");
    EXPECT_THAT(pixel({5, 5}), IsColor(Color(100, 0, 100)));
    veil.setBlend(kAdditiveBlend);
    EXPECT_THAT(pixel({5, 5}), IsColor(Color(100, 0, 200)));
    veil.setBlend({12345, -1});
    veil.setGray(true);
    EXPECT_THAT(pixel({5, 5}), IsColor(Color(30, 30, 130)));
}

TEST_F(RenderTest, ShapesFillConcaveOutlinesAndDrawBorders) {
    auto& shape = scene().add<DrawNode>();
    shape.drawPolygon({{0, 0}, {0, 100}, {33, 100}, {33, 33}, {66, 33}, {66, 100}, {100, 100}, {100, 0}}, kRed);
    EXPECT_EQ(picture(3), "r.r r.r rrr");
    shape.clear();
    shape.drawCircle({50, 50}, 33, kRed, 8, kGreen);
    EXPECT_EQ(picture(3), ".g. grg .g.");
}

TEST_F(RenderTest, RectangleClipsNestAndTurn) {
    Node& outer = scene().add();
    outer.setContentSize({66, 100});
    outer.setClipping(true);
    Node& inner = outer.add();
    inner.setContentSize({100, 33});
    inner.setClipping(true);
    inner.add<ColorLayer>(kRed);
    outer.add<ColorLayer>(kGreen).setY(66);
    EXPECT_EQ(picture(3), "gg. ... rr.");

    outer.setClipping(false);
    inner.setContentSize({200, 10});
    inner.setAnchor({0, 0.5});
    inner.setRotation(-45);
    EXPECT_EQ(picture(3), "ggg .r. r..");
}

TEST_F(RenderTest, ALayerIsDrawnWhereItStandsToThePointWithinTheClipsAroundIt) {
    // The lower two thirds clip a column of bands, a third high each: red, green, and blue within a stencil of the
    // left 60 points, which its inverted twin fills in white elsewhere. Drawn as a layer or not, at rest or moved, the
    // canvas looks the same; a layer stands at the point nearest to where it is placed.
    Node& clip = scene().add();
    clip.setContentSize({kSide, 66});
    clip.setClipping(true);
    Node& column = clip.add();
    column.add<ColorLayer>(kRed, Size(kSide, 33));
    column.add<ColorLayer>(kGreen, Size(kSide, 33)).setY(33);
    for (const bool inverted : {false, true}) {
        auto& band = column.add<ClippingNode>(std::make_unique<ColorLayer>(kWhite, Size(60, 33)));
        band.setInverted(inverted);
        band.setY(66);
        band.add<ColorLayer>(inverted ? kWhite : kBlue, Size(kSide, 33));
    }
    const std::pair<float, std::string> places[] = {
        {0, "... ggg rrr"}, {-33, "... bbw ggg"}, {-33.4f, "... bbw ggg"}, {-66, "... ... bbw"}};
    for (const auto& [y, seen] : places) {
        column.setY(y);
        for (const bool layer : {false, true}) {
            column.setDrawnAsLayer(layer);
            EXPECT_EQ(picture(3), seen) << "at " << y << (layer ? ", as a layer" : "");
        }
    }
    // The clip around it moves, and the layer with it.
    column.setY(-33);
    clip.setX(33);
    EXPECT_EQ(picture(3), "... .bb .gg");
}

TEST_F(RenderTest, StencilsClipByPictureOrShapeNestAndLeaveNothingBehind) {
    auto& outer = scene().add<ClippingNode>(quartersSprite());
    outer.add<ColorLayer>(kWhite);
    EXPECT_EQ(picture(), "ww ww");
    outer.setAlphaThreshold(0);
    EXPECT_EQ(picture(), "ww w.");

    auto rightHalf = std::make_unique<DrawNode>();
    rightHalf->drawRect({50, 0, 50, 100}, kTransparent);
    auto& inner = outer.add<ClippingNode>(std::move(rightHalf));
    inner.add<ColorLayer>(kRed);
    EXPECT_EQ(picture(), "wr w.");
    inner.setInverted(true);
    EXPECT_EQ(picture(), "rw r.");

    auto& next = scene().addChild(cloneOf(outer));
    next.removeAllChildren();
    next.setInverted(true);
    next.add<ColorLayer>(kBlue);
    EXPECT_EQ(picture(), "rw rb");
}

TEST_F(RenderTest, ShadersHaveInputsOfTheirOwn) {
    constexpr std::string_view kPaint = R"(
        uniform vec2 redGreen;
        uniform float blue;
        void main() { gl_FragColor = vec4(redGreen, blue, 1.0); })";
    const auto addPainted = [&](float x) {
        auto& layer = scene().add<ColorLayer>(kWhite);
        layer.setX(x);
        layer.setShader(director.shaders().fromText("paint", kPaint));
        return layer.shader();
    };
    addPainted(0)->set("blue", 1);
    const auto right = addPainted(50);
    right->set("redGreen", {0, 1});
    right->set("undeclared", {0, 0});
    EXPECT_EQ(picture(), "bg bg");
    EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(RenderTest, BadShadersAreLoggedOnceAndDrawPlainly) {
    scene().addChild(quartersSprite()).setShader(director.shaders().fromText("broken", "void main( {"));
    dir.write("ok.vsh", kStandardVertexStage);
    dir.write("ok.fsh", "void main() { gl_FragColor = vec4(1.0); }");
    dir.write("bad.fsh", "nonsense");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(picture(), "rg b.");
        EXPECT_EQ(director.shaders().fromFiles("ok.vsh", "bad.fsh"), nullptr);
        EXPECT_EQ(director.shaders().fromFiles("ok.vsh", "gone.fsh"), nullptr);
        EXPECT_NE(director.shaders().fromFiles("ok.vsh", "ok.fsh"), nullptr);
    }
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("broken"), HasSubstr("bad.fsh"), HasSubstr("gone.fsh")));
}

TEST_F(RenderTest, ASubtreeIsCapturedInItsOwnCoordinates) {
    Node& figure = scene().add();
    figure.setPosition(-900, 40);
    figure.setScale(3);
    figure.addChild(quartersSprite());
    const Image image = director.capture(figure, {0, 0, kSide, kSide}).value();
    EXPECT_EQ(image.colorAt({25, 75}), kRed);
    EXPECT_EQ(image.colorAt({75, 25}), kTransparent);
    EXPECT_EQ(director.capture(figure, {75, 75, 1, 1}).value().colorAt({0, 0}), kGreen);
    EXPECT_FALSE(director.capture(figure, {}));
    EXPECT_FALSE(director.capture(figure, {0, 0, 1e9, 1}));
}

TEST_F(RenderTest, WritesToADrawnTextureShowAndScreenshotsHoldThem) {
    const auto texture = std::make_shared<Texture>(quarters());
    scene().add<Sprite>(SpriteFrame(texture)).setAnchor(kAnchorBottomLeft);
    EXPECT_EQ(picture(), "rg b.");
    texture->write(50, 50, Image(50, 50, kWhite));
    texture->write(0, 0, Image(50, 50, kBlue));
    EXPECT_EQ(picture(), "bg bw");

    ASSERT_TRUE(director.saveScreenshot(dir.path("shot.png")));
    EXPECT_EQ(readImage(dir.path("shot.png")).value().pixels, texture->image().pixels);
    EXPECT_FALSE(director.saveScreenshot(dir.path("no/such/folder.png")));
}

TEST_F(RenderTest, BadPicturesAreLoggedOnceAndLeaveTheSpriteAlone) {
    dir.write("text.png", "not a picture");
    dir.write("cut.png", readFile(dir.path("art/quarters.png")).value().substr(0, 60));
    Sprite& sprite = scene().addChild(quartersSprite());
    scene().add<Sprite>("cut.png");
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(sprite.setTexture("gone.png"));
        EXPECT_FALSE(sprite.setTexture("text.png"));
        EXPECT_EQ(picture(), "rg b.");
    }
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("gone.png"), HasSubstr("text.png"), HasSubstr("cut.png")));

    writePicture("gone.png", Image(3, 4));
    EXPECT_TRUE(sprite.setTexture("gone.png"));
    EXPECT_EQ(sprite.contentSize(), Size(3, 4));
}

TEST_F(RenderTest, AnOwnPictureThatCannotBeDecodedGivesWayToThePackagedOne) {
    const std::string path = "assetsRes/res/user/newFrame/0.png";
    const std::string packaged = readFile(packagedDataDir() + "/" + path).value();
    const Size packagedSize = TextureCache(director.files()).load(path)->size();
    for (const std::string& own : {packaged.substr(0, packaged.size() / 2), std::string(), std::string("{}")}) {
        log.clear();
        writeFile(path, own);
        const TexturePtr texture = TextureCache(director.files()).load(path);
        ASSERT_TRUE(texture) << own.size();
        EXPECT_EQ(texture->size(), packagedSize);
        EXPECT_FALSE(texture->image().isEmpty());
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(dir.path(path) + " is broken"))) << own.size();
        EXPECT_THAT(log.missing(), IsEmpty());
    }

    writePicture(path, Image(3, 4));
    EXPECT_EQ(TextureCache(director.files()).load(path)->size(), Size(3, 4));
}

TEST_F(RenderTest, APictureThatDeclaresTooManyPixelsIsSetAsideFromItsHeaderAlone) {
    const std::string declares = "declares 50000 x 50000 pixels, more than 8192 a side";
    const std::string unknown = "no PNG or JPEG";
    const struct {
        std::string_view format;
        std::string content;
        std::string fault;
    } cases[] = {
        {"PNG", huge::png(), declares},
        {"baseline JPEG", huge::jpeg(0xC0), declares},
        {"progressive JPEG", huge::jpeg(0xC2), declares},
        {"lossless JPEG", huge::jpeg(0xC3), declares},
        {"arithmetic JPEG", huge::jpeg(0xC9), declares},
        {"JPEG with a fill byte", huge::jpegBehindAFillByte(), declares},
        {"SVG", huge::svg(), unknown},
        {"GIF", huge::gif(), unknown},
        {"BMP", huge::bmp(), unknown},
    };
    const std::string packaged = "assetsRes/res/user/newFrame/0.png";
    const Size packagedSize = TextureCache(director.files()).load(packaged)->size();
    for (const auto& [format, content, fault] : cases) {
        SCOPED_TRACE(format);
        EXPECT_LT(content.size(), 50'000u);
        writeFile(packaged, content);
        writeFile("art/own.png", content);
        log.clear();

        const TexturePtr texture = TextureCache(director.files()).load(packaged);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->size(), packagedSize);
        EXPECT_FALSE(texture->image().isEmpty());
        // One of one's own that nothing stands behind shows nothing, as a missing one does.
        EXPECT_FALSE(TextureCache(director.files()).load("art/own.png"));
        EXPECT_FALSE(readImage(dir.path("art/own.png")));
        EXPECT_THAT(log.lines(), ElementsAre(AllOf(HasSubstr(dir.path(packaged) + " is broken"), HasSubstr(fault)),
                                             AllOf(HasSubstr("art/own.png cannot be decoded"), HasSubstr(fault))));
    }
}

TEST_F(RenderTest, AJpegsSizeIsReadFromItsHeader) {
    using namespace std::string_literals;
    const TempDir folder;
    const std::string path = folder.path() + "/head.jpg";
    const std::string start = "\xFF\xD8\xFF\xE0\0\4ab"s;
    ASSERT_TRUE(writeFileAtomically(path, start + "\xFF\xC0\0\x11\x08\x01\x02\0\x30"s));
    EXPECT_EQ(readImageHeader(path).size, Size(48, 258));
    ASSERT_TRUE(writeFileAtomically(path, start));
    EXPECT_EQ(readImageHeader(path).size, std::nullopt);
}

TEST_F(RenderTest, SheetsGiveNamedFramesAndBadOnesNone) {
    const auto sheet = [](std::string_view frame) {
        return "<plist><dict><key>frames</key><dict><key>top</key><dict><key>frame</key><string>" + std::string(frame) +
               "</string></dict></dict></dict></plist>";
    };
    SpriteFrameCache& frames = director.spriteFrames();
    for (const std::string& bad :
         {sheet("{{0,0},{1}}"), sheet("<"), std::string("<plist><dict><key>a</key></dict></plist>")}) {
        dir.write("art/quarters.plist", bad);
        EXPECT_FALSE(frames.addSheet("art/quarters.plist"));
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("art/quarters.plist")));
        log.clear();
    }

    dir.write("art/quarters.plist", sheet("{{0,0},{100,50}}"));
    EXPECT_THAT(frames.frameNames("art/quarters.plist"), ElementsAre("top"));
    EXPECT_EQ(frames.find("top"), nullptr);
    ASSERT_TRUE(frames.addSheet("art/quarters.plist"));
    EXPECT_TRUE(scene().addChild(quartersSprite()).setSpriteFrame("top"));
    EXPECT_EQ(picture(), ".. rg");
}

TEST_F(RenderTest, LikeSpritesShareOneBatchOfAnyLengthAndUnseenOnesAreDropped) {
    constexpr int kCount = 17000;  // more than one draw call holds
    for (int index = 1; index < kCount; ++index) scene().addChild(quartersSprite()).setScale(0.01);
    scene().addChild(quartersSprite()).setX(101);
    scene().addChild(quartersSprite()).setOpacity(0);
    scene().addChild(quartersSprite());
    const DrawList& list = director.buildDrawList();
    EXPECT_EQ(list.quads().size(), std::size_t{kCount});
    EXPECT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(picture(), "rg b.");
}

TEST(DrawListTest, EditsGiveTheListThatAddingItsQuadsInTheirNewOrderGives) {
    const auto first = std::make_shared<Texture>(Image(4, 4, kWhite));
    const auto second = std::make_shared<Texture>(Image(4, 4, kWhite));
    /// A picture of either texture, at `at` along; those of the list to edit stand at their index. One of `clip` 0 or
    /// more is drawn within that clip of the case, with those beside it of the same.
    struct Picture {
        char texture;
        float at;
        int clip = -1;
    };
    // Each in a colour of its own, so that a quad's looks that fell out of step with its corners would show.
    const auto add = [&](DrawList& list, Picture picture) {
        const Texture& texture = picture.texture == 'a' ? *first : *second;
        const Color color{static_cast<std::uint8_t>(picture.at), 255, 255, 255};
        list.addPlainPicture(texture, {0, 0, 1, 1}, Affine::translation({picture.at, 0}), {1, 1}, color);
    };
    const auto draw = [&](DrawList& list, const std::vector<Picture>& pictures, const std::vector<Rect>& clips) {
        int open = -1;
        for (const Picture& picture : pictures) {
            if (picture.clip != open) {
                if (open >= 0) list.popMask();
                if (picture.clip >= 0) list.pushClip(clips[static_cast<std::size_t>(picture.clip)]);
                open = picture.clip;
            }
            add(list, picture);
        }
        if (open >= 0) list.popMask();
    };
    /// Where pictures are dropped or added: `removed` from `at` of the list as it stood, `added` before it.
    struct Change {
        std::size_t at;
        std::size_t removed;
        std::vector<Picture> added;
    };
    /// The pictures from `from` to `to` of the list as it stood were within a clip that now stands at `now`, and
    /// stood at `was` where one is given.
    struct Moved {
        std::size_t from;
        std::size_t to;
        Rect now;
        std::optional<Rect> was = {};
    };
    struct Case {
        const char* edits;
        std::vector<Change> changes;
        std::vector<Moved> clips = {};
        /// The list to edit, of pictures of either texture; mostly five batches, a a a | b b | a a a | b | a a a.
        std::string textures = "aaabbaaabaaa";
        /// The changes are made that many times over, each time on the list that the last time left.
        int times = 1;
        /// Between times, a pass that began to edit the list gives up, and the list is drawn anew.
        bool drawnAnew = false;
        /// The room on one side runs out, so that the list is placed again.
        bool placedAgain = false;
    };
    // Twenty-four batches, for edits with many batches between them.
    const std::string longList = "aabbbabaabaabbbabaabaabbbabaabaabbbabaab";
    // Every clip stood here, narrower than the view; one that widens to the whole view leaves its pictures under the
    // view's mask, and their batches are one with those beside them of the same texture.
    const Rect wasClip{0, 0, 60, 100};
    const Rect wider{0, 0, 80, 100};
    const Rect whole{0, 0, 100, 100};
    const Case cases[] = {
        {"one dropped inside a batch, and one where a run of several batches ends inside one",
         {{1, 1, {}}, {6, 1, {}}}},
        {"a whole batch dropped, so that the two beside it are one", {{3, 2, {}}}},
        {"a batch split by another texture, and the lone one of it dropped", {{1, 0, {{'b', 50}}}, {8, 1, {}}}},
        {"added to the batch before, and at the end", {{3, 0, {{'a', 50}, {'a', 51}}}, {12, 0, {{'b', 52}}}}},
        {"the first dropped and one put in its place", {{0, 1, {{'b', 50}}}}},
        {"all but the last dropped", {{0, 11, {}}}},
        {"a batch split near the front, so that every batch after it goes on by two", {{1, 0, {{'b', 50}}}}},
        {"a whole batch dropped and then one split: the batches between go back", {{3, 2, {}}, {10, 0, {{'b', 50}}}}},
        {"one split and then a whole batch dropped: the batches between go on", {{1, 0, {{'b', 50}}}, {8, 1, {}}}},
        {"added before the first, of another texture", {{0, 0, {{'b', 50}}}}},
        {"the last dropped", {{11, 1, {}}}},
        {"added at the end of a batch, of its texture and then of the next one's",
         {{5, 0, {{'b', 50}}}, {8, 0, {{'b', 51}}}}},
        {"added and dropped at once at the start, at a batch's edge and within one",
         {{0, 1, {{'b', 50}}}, {3, 0, {{'a', 51}}}, {9, 2, {{'b', 52}, {'b', 53}}}}},
        {"far apart in a long list, each within a batch", {{3, 1, {}}, {23, 1, {}}, {37, 1, {}}}, {}, longList},
        {"far apart, a lone batch dropped early and one split late", {{5, 1, {}}, {33, 0, {{'a', 50}}}}, {}, longList},
        {"far apart, one split early and a lone batch dropped late", {{3, 0, {{'a', 50}}}, {35, 1, {}}}, {}, longList},
        {"a clip that moved within a batch, and none edited", {}, {{6, 7, wider}}},
        {"a clip that moved over the edge of two batches, after a drop", {{1, 1, {}}}, {{4, 7, wider}}},
        {"a clip that widened to the view, so that its batch and those beside it are one",
         {{1, 1, {}}},
         {{6, 7, whole}}},
        {"a clip that widened over the edge of two batches, and one added within it",
         {{5, 0, {{'a', 50, 0}}}},
         {{4, 7, whole}}},
        {"two clips that moved, with edits before, between and after them",
         {{0, 1, {}}, {4, 0, {{'b', 50}}}, {10, 1, {{'a', 51}}}},
         {{1, 3, wider}, {6, 9, whole}}},
        {"a clip that moved whose first and last pictures are dropped", {{2, 1, {}}, {8, 1, {}}}, {{2, 9, wider}}},
        {"two clips that moved beginning at one picture, the inner one listed after",
         {},
         {{2, 8, wider}, {2, 5, whole}}},
        {"a clip that moved ending where another begins, and one that holds no picture",
         {{0, 1, {}}},
         {{1, 4, whole}, {4, 4, wider}, {4, 7, wider}}},
        // As the round heads of a list's rows: each clip holds whole batches, and the run that holds them is kept
        // whole under their new masks where none of them then takes on the looks of a neighbour.
        {"clips over whole batches one after another, with edits at both ends of the run that holds them",
         {{0, 1, {}}, {11, 0, {{'b', 50}, {'b', 51}}}},
         {{3, 5, wider}, {5, 6, wider}, {8, 9, wider}, {9, 11, wider}}},
        {"a clip that widened to the view over a batch that is then one with the batch after it",
         {{0, 1, {}}},
         {{5, 6, whole}, {8, 9, wider}}},
        {"a clip that widened to the view over a batch that is then one with the batch before it",
         {{0, 1, {}}},
         {{3, 5, wider}, {7, 8, whole}}},
        // Two clips side by side that stood apart hold one batch each of one texture: widened to the view, the two
        // are one batch, though they lie next to each other and both took new masks.
        {"two clips side by side that stood apart, each over a batch of one texture, widened to the view",
         {{0, 1, {}}},
         {{5, 6, whole}, {6, 7, whole, wider}},
         "aaabbaabbaaa"},
        {"a clip that stood as the view did and moved over the start of a batch", {{0, 1, {}}}, {{5, 6, wider, whole}}},
        {"a clip that stood as the view did and moved over the end of a batch", {{0, 1, {}}}, {{7, 8, wider, whole}}},
        // a | b | a a a | b b | a a a b a: the first lone b dropped, its neighbours are one once their clip is the
        // view's, and so are the last batch and the one before the last lone b.
        {"the lone batches after the first and before the last dropped, within clips that widened to the view",
         {{1, 1, {}}, {10, 1, {}}},
         {{2, 5, whole}, {7, 12, whole}},
         "abaaabbaaaba"},
        // Each time a lone batch is put in place again, which merges and splits the batches beside it anew: the looks
        // of those that it leaves behind are gathered up now and then.
        {"a lone batch put in its own place again time after time", {{3, 1, {{'b', 50}}}}, {}, "aaabaaabaaa", 60},
        {"a lone batch put in the texture of those beside it: the batches after go back on quads that stay",
         {{6, 1, {{'a', 50}}}},
         {},
         longList},
        // The runs kept between the edits go up on one side of the longest and down on the other, some onto others.
        {"runs moved up and down on both sides of the one that stays, each onto the next",
         {{2, 0, {{'a', 50}, {'a', 51}, {'a', 52}, {'a', 53}, {'a', 54}, {'a', 55}}},
          {4, 1, {}},
          {8, 1, {}},
          {12, 1, {}},
          {28, 1, {}},
          {32, 1, {}},
          {36, 0, {{'b', 56}, {'b', 57}, {'b', 58}, {'b', 59}}}},
         {},
         longList},
        {"added at the front time after time, until the room before the list runs out",
         {{0, 0, {{'b', 50}, {'b', 51}}}},
         {},
         "aaabbaaabaaa",
         40,
         false,
         true},
        {"dropped at the front and added at the back time after time, until the room after the list runs out",
         {{0, 1, {}}, {12, 0, {{'a', 50}}}},
         {},
         "aaabbaaabaaa",
         80,
         false,
         true},
        {"a batch split near the front, with the list drawn anew between times",
         {{1, 0, {{'b', 50}}}},
         {},
         "aaabbaaabaaa",
         3,
         true},
    };
    // A list's kept quads are moved at the end of the pass, or as the edits are found where the last edits fell all
    // along the list, as these do: each case is made both ways.
    const auto fallAlong = [&](DrawList& list) {
        const std::size_t size = list.quads().size();
        const std::vector<Quad> added(2, list.coverQuad());
        const DrawList::Edit edits[] = {{size / 3, 0, 1, {}, list.mask()}, {2 * size / 3, 0, 1, {}, list.mask()}};
        list.applyEdits(edits, added);
    };
    for (std::size_t round = 0; round < 2 * std::size(cases); ++round) {
        const Case& test = cases[round % std::size(cases)];
        const bool asFound = round >= std::size(cases);
        SCOPED_TRACE(testing::Message() << test.edits << (asFound ? ", moved as found" : ""));
        std::vector<Picture> before;
        for (std::size_t index = 0; index < test.textures.size(); ++index) {
            int clip = -1;
            for (std::size_t moved = 0; moved < test.clips.size(); ++moved) {
                if (index >= test.clips[moved].from && index < test.clips[moved].to) clip = static_cast<int>(moved);
            }
            before.push_back({test.textures[index], static_cast<float>(index), clip});
        }
        std::vector<Rect> was;
        std::vector<Rect> now;
        for (const Moved& moved : test.clips) {
            was.push_back(moved.was.value_or(wasClip));
            now.push_back(moved.now);
        }
        DrawList list;
        list.reset({0, 0, 100, 100});
        draw(list, before, was);
        if (asFound) {
            fallAlong(list);
            list.reset(list.view());
            draw(list, before, was);
        }
        const std::size_t placings = list.quads().placings();
        const auto maskWithin = [&](const Rect& clip) {
            DrawList::Mask mask = list.mask();
            mask.clip = clip.intersection(list.view());
            return mask;
        };
        DrawList scratch;
        for (int time = 0; time < test.times; ++time) {
            SCOPED_TRACE(testing::Message() << "time " << time);
            if (time != 0 && test.drawnAnew) {
                const Quad stray = list.coverQuad();
                list.editAt({0, 0, 1, {}, list.mask()}, {&stray, 1});
                list.reset(list.view());
                draw(list, before, now);
            }
            std::vector<DrawList::Edit> edits;
            std::vector<Quad> added;
            for (const Change& change : test.changes) {
                const Picture* firstAdded = change.added.empty() ? nullptr : &change.added.front();
                const Texture* texture = !firstAdded || firstAdded->texture == 'a' ? first.get() : second.get();
                const DrawList::Mask mask = firstAdded && firstAdded->clip >= 0
                                                ? maskWithin(now[static_cast<std::size_t>(firstAdded->clip)])
                                                : list.mask();
                edits.push_back({change.at, change.removed, change.added.size(), {texture}, mask});
                for (const Picture& picture : change.added) {
                    scratch.reset(list.view());
                    add(scratch, picture);
                    added.push_back(scratch.quads().front());
                }
            }
            std::vector<DrawList::Remask> remasks;
            for (const Moved& moved : test.clips) {
                remasks.push_back(
                    {moved.from, moved.to, maskWithin(moved.was.value_or(wasClip)), maskWithin(moved.now)});
            }
            list.applyEdits(edits, added, remasks);

            // The same edits made the plain way, from the back so that the places stand, and the pictures added anew.
            std::vector<Picture> after = before;
            for (auto change = test.changes.rbegin(); change != test.changes.rend(); ++change) {
                const auto at = after.begin() + static_cast<std::ptrdiff_t>(change->at);
                const auto kept = after.erase(at, at + static_cast<std::ptrdiff_t>(change->removed));
                after.insert(kept, change->added.begin(), change->added.end());
            }
            DrawList expected;
            expected.reset(list.view());
            draw(expected, after, now);
            ASSERT_EQ(list.differenceFrom(expected), "");
            before = after;
        }
        EXPECT_EQ(list.quads().placings() > placings, test.placedAgain);
    }
}

// A batch's looks are its own, though edits make and drop batches: the two that an edit splits a batch into do not
// share them, and drawing that goes on from the last batch after edits or a truncation compares with its looks, not
// with those made last.
TEST(DrawListTest, EveryBatchKeepsLooksOfItsOwnThroughEditsAndTruncations) {
    const auto a = std::make_shared<Texture>(Image(4, 4, kWhite));
    const auto b = std::make_shared<Texture>(Image(4, 4, kWhite));
    const auto c = std::make_shared<Texture>(Image(4, 4, kWhite));
    const Rect view{0, 0, 100, 100};
    /// A picture of the texture named at `at` along, within `clip` where one is given.
    const auto add = [&](DrawList& list, char texture, float at, std::optional<Rect> clip = {}) {
        if (clip) list.pushClip(*clip);
        const Texture& named = texture == 'a' ? *a : texture == 'b' ? *b : *c;
        list.addPlainPicture(named, {0, 0, 1, 1}, Affine::translation({at, 0}), {1, 1}, kWhite);
        if (clip) list.popMask();
    };
    const auto drawn = [&](const std::vector<std::pair<char, float>>& pictures, std::optional<Rect> clip = {}) {
        auto list = std::make_unique<DrawList>();
        list->reset(view);
        for (const auto& [texture, at] : pictures) add(*list, texture, at, clip);
        return list;
    };
    const auto quadOf = [&](char texture, float at) { return drawn({{texture, at}})->quads().front(); };

    // a a | b b with a c added after the first a: the looks made last are those of the second a, and a b and then an
    // a drawn after the edits go on from the b's.
    const auto edited = drawn({{'a', 0}, {'a', 1}, {'b', 2}, {'b', 3}});
    const Quad added = quadOf('c', 50);
    const DrawList::Edit split{1, 0, 1, {c.get()}, edited->mask()};
    edited->applyEdits({&split, 1}, {&added, 1});
    add(*edited, 'b', 4);
    add(*edited, 'a', 5);
    EXPECT_EQ(edited->differenceFrom(*drawn({{'a', 0}, {'c', 50}, {'a', 1}, {'b', 2}, {'b', 3}, {'b', 4}, {'a', 5}})),
              "");

    // The same after a truncation to a a | b, whose looks made last were those of the a dropped after the b's.
    const auto truncated = drawn({{'a', 0}, {'a', 1}, {'b', 2}, {'b', 3}, {'a', 4}});
    truncated->truncate(3);
    add(*truncated, 'b', 3);
    add(*truncated, 'a', 4);
    EXPECT_EQ(truncated->differenceFrom(*drawn({{'a', 0}, {'a', 1}, {'b', 2}, {'b', 3}, {'a', 4}})), "");

    // Six a's within clips that stand alike are one batch, which a b added after the third splits. A frame after,
    // the clip of the last three moves, and the batch that they make, which it holds whole, takes the new mask in
    // place: the batch before the b keeps the old one.
    const Rect was{0, 0, 60, 100};
    const Rect moved{0, 0, 80, 100};
    const auto clipped = drawn({{'a', 0}, {'a', 1}, {'a', 2}, {'a', 3}, {'a', 4}, {'a', 5}}, was);
    ASSERT_EQ(clipped->batches().size(), 1u);
    const Quad between = quadOf('b', 50);
    const DrawList::Edit cut{3, 0, 1, {b.get()}, clipped->mask()};
    clipped->applyEdits({&cut, 1}, {&between, 1});
    DrawList::Mask wasMask = clipped->mask();
    wasMask.clip = was;
    DrawList::Mask movedMask = clipped->mask();
    movedMask.clip = moved;
    const DrawList::Remask remask{4, 7, wasMask, movedMask};
    clipped->applyEdits({}, {}, {&remask, 1});
    const auto expected = drawn({{'a', 0}, {'a', 1}, {'a', 2}}, was);
    add(*expected, 'b', 50);
    for (const float at : {3.0f, 4.0f, 5.0f}) add(*expected, 'a', at, moved);
    EXPECT_EQ(clipped->differenceFrom(*expected), "");
}

// A list with blanks is compared by what it draws: its quads without the blanks, in its batches merged where only
// blanks parted them, each told by its place among the quads that draw.
TEST(DrawListTest, AListWithBlanksIsComparedByWhatItDraws) {
    const auto a = std::make_shared<Texture>(Image(4, 4, kWhite));
    const auto b = std::make_shared<Texture>(Image(4, 4, kWhite));
    using Pictures = std::vector<std::pair<char, float>>;
    const auto drawn = [&](const Pictures& pictures) {
        auto list = std::make_unique<DrawList>();
        list->reset({0, 0, 100, 100});
        for (const auto& [texture, at] : pictures) {
            list->addPlainPicture(texture == 'a' ? *a : *b, {0, 0, 1, 1}, Affine::translation({at, 0}), {1, 1}, kWhite);
        }
        return list;
    };
    constexpr Vec2 kBlank{DrawList::kBlankAt, DrawList::kBlankAt};
    const Quad blank = quadOf({kBlank, kBlank, kBlank, kBlank}, {});
    struct Case {
        const char* name;
        Pictures ours;
        std::vector<std::size_t> blanked;  ///< of `ours`, from the back
        Pictures theirs;
        const char* difference;
    };
    const Case cases[] = {
        {"a blank within a batch", {{'a', 0}, {'a', 1}, {'a', 2}}, {1}, {{'a', 0}, {'a', 2}}, ""},
        {"batches parted by blanks alone", {{'a', 0}, {'b', 1}, {'b', 2}, {'a', 3}}, {2, 1}, {{'a', 0}, {'a', 3}}, ""},
        {"a blank at either end", {{'b', 0}, {'a', 1}, {'b', 2}}, {2, 0}, {{'a', 1}}, ""},
        {"a quad after a blank",
         {{'a', 0}, {'a', 1}, {'a', 2}},
         {1},
         {{'a', 0}, {'a', 3}},
         "quad 1 differs, its first corner at (2, 0) against (3, 0)"},
        {"one quad too few", {{'a', 0}, {'a', 1}, {'a', 2}}, {1}, {{'a', 0}, {'a', 1}, {'a', 2}}, "2 quads against 3"},
        {"a batch that blanks do not part",
         {{'a', 0}, {'b', 1}, {'a', 2}},
         {2},
         {{'a', 0}, {'a', 1}},
         "2 batches against 1"},
        {"no blanks", {{'a', 0}, {'b', 1}}, {}, {{'a', 0}, {'a', 1}}, "2 batches against 1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto ours = drawn(test.ours);
        for (const std::size_t at : test.blanked) {
            const DrawList::Edit edit{at, 1, 1, {}, ours->mask()};
            ours->applyEdits({&edit, 1}, {&blank, 1});
        }
        ASSERT_EQ(ours->blanks(), test.blanked.size());
        EXPECT_EQ(ours->differenceFrom(*drawn(test.theirs)), test.difference);
    }
}

TEST(DrawListTest, AnEditNearTheFrontMovesTheQuadsBeforeItAndLeavesTheManyAfterItWhereTheyStand) {
    const auto texture = std::make_shared<Texture>(Image(4, 4, kWhite));
    DrawList list;
    list.reset({0, 0, 100, 100});
    constexpr int kPictures = 40;
    for (int index = 0; index < kPictures; ++index) {
        list.addPlainPicture(*texture, {0, 0, 1, 1}, Affine::translation({static_cast<float>(index), 0}), {1, 1},
                             kWhite);
    }
    // Where a quad stands in storage: its corners, and its looks, which are moved alike.
    const auto placeOf = [&](std::size_t index) {
        return std::pair{&list.quads().corners()[index], &list.quads().looks()[index]};
    };
    const auto front = placeOf(0);
    const auto third = placeOf(2);
    const auto last = placeOf(kPictures - 1);
    // The second picture dropped: the first takes its place.
    const DrawList::Edit dropped{1, 1, 0, {texture.get()}, list.mask()};
    list.applyEdits({&dropped, 1}, {});
    EXPECT_EQ(placeOf(1), third);
    EXPECT_EQ(placeOf(kPictures - 2), last);
    EXPECT_EQ(placeOf(0), std::pair(front.first + 1, front.second + 1));
    EXPECT_EQ(list.quads().front()[0].position.x, 0);
}

TEST(DrawListTest, TheCommonShiftIsTheOneThatTheMostKeptQuadsShareAndTheLowestOfATie) {
    using Run = QuadStore::Run;
    /// Runs ten places apart of `count` quads, every other one a quad longer, each shifted by the next of `shifts`.
    const auto spread = [](std::size_t runs, std::size_t count, std::vector<std::ptrdiff_t> shifts) {
        std::vector<Run> kept;
        for (std::size_t index = 0; index < runs; ++index) {
            const std::size_t from = 100 + 10 * index;
            kept.push_back({from,
                            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + shifts[index % shifts.size()]),
                            count + index % 2});
        }
        return kept;
    };
    /// Runs whose shift steps by `by` every other run, as edits that only drop quads or only add them leave, the
    /// sixth pair two quads longer each.
    const auto stepped = [](std::size_t runs, std::ptrdiff_t by) {
        std::vector<Run> kept;
        for (std::size_t index = 0; index < runs; ++index) {
            const std::size_t from = 100 + 10 * index;
            const std::ptrdiff_t shift = by * static_cast<std::ptrdiff_t>(index / 2);
            kept.push_back({from, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(from) + shift),
                            2 + index % 2 + (index / 2 == 5 ? 2 : 0)});
        }
        return kept;
    };
    struct Case {
        const char* runs;
        std::vector<Run> kept;
        QuadStore::Shift common;
    };
    const Case cases[] = {
        {"one run", {{4, 1, 5}}, {-3, 5}},
        {"two short runs apart that share a shift, against a longer one between them",
         {{0, 2, 3}, {3, 1, 5}, {8, 10, 3}},
         {2, 6}},
        {"as many quads on either of two shifts", {{0, 0, 4}, {4, 7, 4}}, {0, 4}},
        {"as many on either, the higher first", {{0, 5, 4}, {4, 1, 4}}, {-3, 4}},
        {"runs that hold nothing", {{0, 3, 0}, {5, 2, 0}}, {0, 0}},
        // Enough runs to be sorted rather than looked up one by one.
        {"forty runs on three shifts in turn, the odd ones a quad longer", spread(40, 2, {3, -4, 6}), {3, 35}},
        {"forty runs, the lowest of two that as many share", spread(40, 3, {5, 5, -1, -1}), {-1, 70}},
        {"forty runs whose shifts fall", stepped(40, -1), {-5, 9}},
        {"forty runs whose shifts rise", stepped(40, 2), {10, 9}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.runs);
        QuadStore store;
        const QuadStore::Shift common = store.commonShift(test.kept);
        EXPECT_EQ(common.by, test.common.by);
        EXPECT_EQ(common.quads, test.common.quads);
    }
}

TEST(DrawListTest, QuadsKeptAsideKeepTheirOrderAndLooksWholeOrFromAStoreAsTheirRoomGrows) {
    // Each quad of its own corners, texture coordinates and colour, so that one piece out of step with another shows.
    const auto quadAt = [](int index) {
        const auto at = static_cast<float>(index);
        const Color color{static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index), 7, 255};
        return Quad{{{{at, 0}, {0, at}, color},
                     {{at + 1, 0}, {0.25f, at}, color},
                     {{at + 1, 1}, {0.5f, at}, color},
                     {{at, 1}, {0.75f, at}, color}}};
    };
    QuadStore store;
    for (int index = 0; index < 240; ++index) store.push_back(quadAt(index));
    std::vector<Quad> whole;
    for (int index = 0; index < 100; ++index) whole.push_back(quadAt(1000 + index));

    QuadColumns columns;
    std::vector<Quad> expected;
    const auto append = [&](const QuadRange& quads) {
        columns.append(quads);
        expected.insert(expected.end(), quads.begin(), quads.end());
    };
    const auto holdsExpected = [&](const QuadColumns& held) { return held.range().sameAs(QuadRange(expected)); };
    // A few whole, then more from the store than the first room holds, then whole ones past the room that made.
    append({whole.data(), 3});
    append(store.range(10, 150));
    EXPECT_TRUE(holdsExpected(columns));
    append({whole.data() + 3, 97});
    EXPECT_TRUE(holdsExpected(columns));
    columns.dropFront(5);
    expected.erase(expected.begin(), expected.begin() + 5);
    EXPECT_TRUE(holdsExpected(columns));
    append(store.range(200, 40));
    EXPECT_TRUE(holdsExpected(columns));

    QuadColumns swapped;
    swapped.swap(columns);
    EXPECT_TRUE(holdsExpected(swapped));
    EXPECT_TRUE(columns.empty());
    const QuadRange firstTwo = store.range(0, 2);
    swapped.assign(firstTwo);
    expected.assign(firstTwo.begin(), firstTwo.end());
    EXPECT_TRUE(holdsExpected(swapped));
    swapped.dropFront(2);
    EXPECT_TRUE(swapped.empty());
}

TEST(DrawListTest, SlicesAddedAsOneRunDrawAndAreNotedAsEachAddedAloneIs) {
    const auto texture = std::make_shared<Texture>(Image(30, 30, kWhite));
    const auto other = std::make_shared<Texture>(Image(4, 4, kWhite));
    // Across the clip's left edge, beyond it, without area, within it, across its top edge, and beyond its bottom.
    const DrawList::Slice slices[] = {
        {{0, 0, 10, 10}, {-5.5f, 20, 10, 10}}, {{10, 0, 10, 10}, {-40, 20, 10, 10}},
        {{20, 0, 10, 10}, {10, 20, 0, 10}},    {{0, 10, 10, 10}, {20.25f, 30.5f, 17, 9}},
        {{10, 10, 10, 10}, {30, 95, 10, 10}},  {{20, 20, 10, 10}, {30, -60, 10, 10}},
    };
    struct Case {
        const char* how;
        Affine transform;
        Color tint;
        bool before;                  ///< a quad of the same texture comes first, whose batch the slices continue
        std::size_t notedBefore = 0;  ///< boxes the node noted before them
        bool notedOtherwise = false;  ///< the notes follow another transform
    };
    const Case cases[] = {
        {"moved", Affine::translation({3.25f, 1.5f}), kWhite, false},
        {"after one of their own batch", Affine::translation({3.25f, 1.5f}), kWhite, true},
        {"scaled and mirrored", Affine::placing({60.5f, 10}, 0, {-1.5f, 0.75f}), kWhite, true},
        {"half seen", Affine::translation({0, 2}), kWhite.withAlpha(128), false},
        {"transparent", Affine::translation({0, 2}), kWhite.withAlpha(0), false},
        {"turned", Affine::placing({50, 50}, 30, {1, 1}), kWhite, true},
        {"all beyond the clip", Affine::translation({500, 0}), kWhite, false},
        {"noted up to the most boxes noted", Affine::translation({1, 1}), kWhite, true, 58},
        {"noted past the most boxes noted", Affine::translation({1, 1}), kWhite, true, 59},
        {"noted under another transform", Affine::translation({1, 1}), kWhite, true, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        DrawState state;
        state.transform = test.transform;
        state.color = test.tint;
        DrawList::BoxNotes notes[2];
        DrawList lists[2];
        for (int way = 0; way < 2; ++way) {
            DrawList& list = lists[way];
            list.reset({0, 0, 100, 100});
            list.addPicture(DrawState{}, test.before ? *texture : *other, {0, 0, 4, 4}, {1, 1, 2, 2});
            notes[way].start(test.notedOtherwise ? Affine::translation({1, 2}) : test.transform);
            notes[way].boxes.resize(test.notedBefore, {});
            list.noteBoxes(&notes[way]);
            if (way == 0) {
                list.addSlices(state, *texture, slices);
            } else {
                for (const auto& [region, rect] : slices) list.addPicture(state, *texture, region, rect);
            }
            list.noteBoxes(nullptr);
            list.addPicture(DrawState{}, *other, {0, 0, 4, 4}, {5, 5, 2, 2});
        }
        EXPECT_EQ(lists[0].differenceFrom(lists[1]), "");
        EXPECT_EQ(notes[0].shown, notes[1].shown);
        EXPECT_EQ(notes[0].followed, notes[1].followed);
        ASSERT_EQ(notes[0].boxes.size(), notes[1].boxes.size());
        for (std::size_t box = 0; box < notes[0].boxes.size(); ++box) {
            EXPECT_EQ(std::memcmp(&notes[0].boxes[box], &notes[1].boxes[box], sizeof(DrawList::Edges)), 0) << box;
        }
    }
}

TEST(DrawListTest, BoxesKeptAsEdgesRegionsAndColoursAreDrawnAsThePicturesOfThoseRectanglesAre) {
    const auto texture = std::make_shared<Texture>(Image(64, 32, kWhite));
    // Faded across the clip's left edge, tinted within it, beyond its right edge, transparent, faded, and across its
    // top edge.
    struct Box {
        Rect rect;
        Rect region;  ///< in pixels
        Color color;
    };
    const Box boxes[] = {
        {{-3.5f, 10, 7, 9}, {1, 2, 7, 9}, kWhite.withAlpha(128)},
        {{20.25f, 40.75f, 5, 11}, {9, 3, 5, 11}, Color{200, 100, 50}},
        {{140, 40, 6, 6}, {20, 20, 6, 6}, kWhite},
        {{30, 30, 6, 6}, {30, 1, 6, 6}, kWhite.withAlpha(0)},
        {{40, 20, 3, 13}, {41, 7, 3, 13}, Color{10, 20, 30, 77}},
        {{60, 96, 8, 8}, {50, 17, 8, 8}, kBlue},
    };
    std::vector<DrawList::Edges> edges;
    std::vector<DrawList::Edges> regions;
    std::vector<Color> colors;
    for (const Box& box : boxes) {
        edges.push_back({box.rect.x, box.rect.right(), box.rect.y, box.rect.top()});
        regions.push_back(DrawList::regionOf(DrawList::uvOf(*texture, box.region)));
        colors.push_back(box.color);
    }
    struct Case {
        const char* how;
        Affine transform;
    };
    const Case cases[] = {
        {"moved", Affine::translation({2.5f, -1.25f})},
        {"scaled and mirrored", Affine::placing({90.5f, 3}, 0, {-1.5f, 1.25f})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        DrawList pictures;
        pictures.reset({0, 0, 100, 100});
        for (const Box& box : boxes) {
            DrawState state;
            state.transform = test.transform;
            state.color = box.color;
            pictures.addPicture(state, *texture, box.region, box.rect);
        }
        DrawState state;
        state.transform = test.transform;
        DrawList kept;
        kept.reset({0, 0, 100, 100});
        for (std::size_t index = 0; index < edges.size(); ++index) {
            kept.addKeptBox(state, *texture, edges[index], regions[index], colors[index]);
        }
        EXPECT_EQ(kept.differenceFrom(pictures), "");
        if (!test.transform.onlyMoves()) continue;
        DrawList moved;
        moved.reset({0, 0, 100, 100});
        moved.addMovedBoxes({}, *texture, {test.transform.tx, test.transform.ty}, edges, regions.data(), colors.data());
        EXPECT_EQ(moved.differenceFrom(pictures), "");
    }
}

TEST(DrawListTest, ATurnedPictureIsPlacedCornerByCornerAsItsTransformPlacesAPointAndShowsOnTheClipsEdge) {
    const auto texture = std::make_shared<Texture>(Image(4, 4, kWhite));
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* how;
        Affine toWorld;
    };
    const Case cases[] = {
        {"moved and scaled", Affine::placing({37.3f, 11.9f}, 0, {1.7f, 0.3f})},
        {"mirrored", Affine::placing({61.7f, 40.1f}, 0, {-1.3f, 1.1f})},
        {"turned and scaled", Affine::placing({50.3f, 50.7f}, 33, {1.1f, 0.9f})},
        {"turned by a quarter and mirrored", Affine::placing({20.9f, 70.3f}, 90, {-1, 1})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        DrawList::TurnedPicture picture;
        picture.texture = texture.get();
        picture.place(Affine::placing({3.1f, -2.7f}, 17, {0.7f, 1.3f}), {0.3f, 0.9f, 13.7f, 7.9f});
        DrawState state;
        state.transform = test.toWorld;
        DrawList list;
        list.reset({0, 0, 100, 100});
        ASSERT_EQ(list.addTurnedPictures(state, {&picture, 1}), 1u);
        // To the bit, as each number of each corner is placed alone.
        float left = kInfinity;
        float bottom = kInfinity;
        float right = -kInfinity;
        float top = -kInfinity;
        for (std::size_t corner = 0; corner < picture.corners.size(); ++corner) {
            const Vec2 placed = test.toWorld.apply(picture.corners[corner]);
            EXPECT_EQ(list.quads()[0][corner].position, placed) << "corner " << corner;
            left = std::min(left, placed.x);
            bottom = std::min(bottom, placed.y);
            right = std::max(right, placed.x);
            top = std::max(top, placed.y);
        }
        // Written straight to a quad's corners, as a replay moves it, they are those places.
        const Quad drawn = list.quads()[0];
        Corners moved;
        moved.fill({-1, -1});
        ASSERT_TRUE(CornerPlacing(test.toWorld, {0, 0, 100, 100}).place(picture.corners, moved));
        for (std::size_t corner = 0; corner < moved.size(); ++corner) {
            EXPECT_EQ(moved[corner], drawn[corner].position) << "corner " << corner;
        }
        // A view whose edge its box touches still shows it; one a step further does not, nor is it written there. The
        // views that it touches from beyond their right and top edges are wider than high, or higher than wide, so
        // that each edge is where its own width or height puts it.
        for (const Rect& touched :
             {Rect(right, 0, 100, 100), Rect(0, top, 100, 100), Rect(0, -50, left, 200), Rect(-50, 0, 200, bottom)}) {
            list.reset(touched);
            EXPECT_EQ(list.addTurnedPictures(state, {&picture, 1}), 1u);
            EXPECT_TRUE(CornerPlacing(test.toWorld, touched).meets(picture.corners));
        }
        for (const Rect& beyond :
             {Rect(std::nextafter(right, kInfinity), 0, 100, 100), Rect(0, std::nextafter(top, kInfinity), 100, 100),
              Rect(0, -50, std::nextafter(left, -kInfinity), 200),
              Rect(-50, 0, 200, std::nextafter(bottom, -kInfinity))}) {
            list.reset(beyond);
            EXPECT_EQ(list.addTurnedPictures(state, {&picture, 1}), 0u);
            const CornerPlacing placing(test.toWorld, beyond);
            EXPECT_FALSE(placing.meets(picture.corners));
            Corners untouched = cornersOf(drawn);
            EXPECT_FALSE(placing.place(picture.corners, untouched));
            EXPECT_EQ(untouched, cornersOf(drawn));
        }
    }
}

// A sprite without children is drawn by its parent, apart from its own transform; one with a child draws itself.
TEST(CornerBoundsTest, TheBoxRoundSetsOfCornersIsThatOfTheirLowestAndHighestNumbers) {
    // Each number of the box comes from another corner of another set.
    const Corners sets[] = {
        {{{1, 2}, {3, -4}, {-5, 6}, {7, 8}}},
        {{{0, 0}, {2, 1}, {9, -1}, {4, 12}}},
        {{{-2, 3}, {1, 1}, {0, 5}, {6, -7}}},
    };
    CornerBounds bounds;
    EXPECT_GT(bounds.low().x, bounds.high().x);
    for (const Corners& corners : sets) bounds.widen(corners);
    EXPECT_EQ(bounds.low(), Vec2(-5, -7));
    EXPECT_EQ(bounds.high(), Vec2(9, 12));
}

TEST_F(RenderTest, ASpritesQuadLiesWhereItsWorldTransformPutsItTinted) {
    struct Case {
        Vec2 parentScale;
        Vec2 scale;
        Vec2 anchor;
        bool withChild;
    };
    const Case cases[] = {
        {{1, 1}, {1, 1}, kAnchorCenter, false},
        {{2, 0.5f}, {0.25f, 3}, {0.2f, 0.7f}, false},
        {{-1, 1}, {1, -2}, {0.5f, 0}, false},
        {{2, 0.5f}, {0.25f, 3}, {0.2f, 0.7f}, true},
    };
    for (const Case& test : cases) {
        scene().removeAllChildren();
        Node& parent = scene().add();
        parent.setPosition(30, 40);
        parent.setScale(test.parentScale.x, test.parentScale.y);
        parent.setColor({200, 100, 50});
        parent.setOpacity(128);
        parent.setCascadeColor(true);
        parent.setCascadeOpacity(true);
        Sprite& sprite = parent.addChild(quartersSprite());
        sprite.setAnchor(test.anchor);
        sprite.setScale(test.scale.x, test.scale.y);
        sprite.setPosition(10, 5);
        if (test.withChild) sprite.add();

        const DrawList& list = director.buildDrawList();
        ASSERT_EQ(list.quads().size(), 1u);
        const Quad quad = list.quads()[0];
        const Affine world = sprite.worldTransform();
        const Vec2 corners[] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}};
        for (std::size_t corner = 0; corner < quad.size(); ++corner) {
            const Vec2 expected = world.apply(corners[corner]);
            EXPECT_FLOAT_EQ(quad[corner].position.x, expected.x);
            EXPECT_FLOAT_EQ(quad[corner].position.y, expected.y);
            EXPECT_EQ(quad[corner].color, sprite.displayedColor().premultiplied());
        }
        EXPECT_EQ(quad[0].uv, Vec2(0, 1));
        EXPECT_EQ(quad[2].uv, Vec2(1, 0));
    }
}

TEST_F(RenderTest, ALongListVisitsOnlyTheRowsNearTheView) {
    struct Probe : Node {
        explicit Probe(int& draws) : draws(draws) {}
        void draw(DrawList&, const DrawState&) override { ++draws; }
        int& draws;
    };
    int draws = 0;
    Node& list = scene().add();
    list.setCullsChildren(true);
    list.setY(-50 * 500);
    for (int index = 0; index < 1000; ++index) {
        Node& row = list.add<ColorLayer>(index % 2 ? kRed : kBlue, Size(kSide, 50));
        row.setY(50.f * index);
        row.add<Probe>(draws);
    }
    EXPECT_EQ(picture(), "rr bb");
    EXPECT_LT(draws, 20);
}

TEST_F(RenderTest, WithoutADisplayThereIsAMessageAndNoUnseenWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // what SDL falls back on
    const Window::Opened opened = Window::open(director, "test");
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(opened.window, nullptr);
    EXPECT_THAT(opened.error, HasSubstr("no display"));
}

}  // namespace
}  // namespace kingdom
