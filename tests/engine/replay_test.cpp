#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "base/random.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/render/draw_list.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/bitmap_text.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/progress.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

constexpr float kSide = 20;

// A body, and a hand on an arm that turns while the body narrows: each part stands under a turned, scaled transform.
// The hand is blended additively, and blinks out and fades.
constexpr std::string_view kFigureAtlas = R"({
    "body": [0, 0, 10, 10,  0, 0, 20, 40], "hand": [10, 0, 10, 10,  20, 20, 10, 10]})";
constexpr std::string_view kFigure = R"({
    "size": [40, 40], "origin": [10, 40],
    "bones": [{"name": "body", "at": [10, 40]}, {"name": "arm", "parent": "body", "at": [20, 20]}],
    "slots": ["body", {"name": "hand", "bone": "arm", "blend": "add"}],
    "animations": [
        {"name": "wave", "duration": 1, "ease": "linear",
         "bones": {"arm": {"rotate": [0, 360]}, "body": {"rotate": [0, 45], "scaleX": [1, 0.5]}}},
        {"name": "blink", "duration": 0.2, "slots": {"hand": {"part": ["hand", ""], "alpha": [1, 0.3]}}},
        {"name": "nod", "duration": 0.1, "bones": {"body": {"rotate": [0, 10]}}},
        {"name": "faded", "duration": 1, "bones": {"arm": {"rotate": [0, 90]}}, "slots": {"hand": {"alpha": [0.5]}}}]})";

/// A ticked box whose mark is of another material than the box.
Node& addTickedBox(Node& parent) {
    auto& box = parent.add<CheckBox>();
    box.loadTexture("dot.png");
    box.loadTextureMark("other.png");
    box.setSelected(true);
    return box;
}

/// A bar or gauge of the test's picture, filled that far.
template <class Filled>
Node& addFilled(Node& parent, float percent) {
    auto& filled = parent.add<Filled>("dot.png");
    filled.setPercent(percent);
    return filled;
}

/// A picture of 60 by 45 points in nine slices: three rows of three boxes.
Node& addSlicedPicture(Node& parent) {
    auto& image = parent.add<ImageView>("dot.png");
    image.setCapInsets(kSliceInThirds);
    image.setContentSize({60, 45});
    return image;
}

/// A node at `at` that clips what it holds to its box of `size`.
Node& addClip(Node& parent, Vec2 at, Size size) {
    Node& clip = parent.add();
    clip.setPosition(at);
    clip.setContentSize(size);
    clip.setClipping(true);
    return clip;
}

/// A node that a test adds hidden and shows some frames later, as a list's row or a row's badge.
struct ShownLater {
    const char* what;
    std::function<Node&(Node& parent)> add;
    std::size_t quads;  ///< its own, which are all that the frame that shows it writes
};

/// One of each kind that the record follows from the frame that shows it.
std::vector<ShownLater> shownLaterOfEachKind() {
    return {
        {"a group of pictures",
         [](Node& holder) -> Node& {
             Node& group = holder.add();
             group.add<Sprite>("dot.png");
             group.add<Sprite>("other.png").setPosition(25, 0);
             return group;
         },
         2},
        {"a label", [](Node& holder) -> Node& { return holder.add<Text>("ab"); }, 2},
        {"a button and its title",
         [](Node& holder) -> Node& {
             auto& button = holder.add<Button>("dot.png");
             button.setTitleText("12");
             return button;
         },
         3},
        {"a stencil's content",
         [](Node& holder) -> Node& {
             Node& head = holder.add<ClippingNode>(std::make_unique<Sprite>("other.png"));
             head.add<Sprite>("dot.png").setPosition(3, 0);
             return head;
         },
         3},
    };
}

/// A scene that replays: a group that holds a picture and a label, and beside it a picture and a label of its own.
/// Each frame is compared here with one built in full, so the checks that the test programs make stay off.
class ReplayTest : public StageTest {
protected:
    struct Nodes {
        Node& group;
        Sprite& inner;
        Text& innerLabel;
        Sprite& picture;
        Text& label;
    };

    ReplayTest() : StageTest({300, 200}) {
        Director::checkReplays(false);
        writePicture("dot.png", Image(kSide, kSide, kWhite));
        writePicture("other.png", Image(kSide, kSide, kWhite));
        dir.write("digits.fnt",
                  "common lineHeight=12\npage id=0 file=\"dot.png\"\n"
                  "char id=49 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=9\n"
                  "char id=50 x=10 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=9\n");
    }
    ~ReplayTest() override { Director::checkReplays(true); }

    Nodes build() {
        Node& group = scene().add();
        group.setPosition(100, 100);
        Nodes nodes{group, group.add<Sprite>("dot.png"), group.add<Text>("ab"), scene().add<Sprite>("dot.png"),
                    scene().add<Text>("123")};
        nodes.inner.setPosition(10, 0);
        nodes.innerLabel.setPosition(0, 40);
        nodes.picture.setPosition(30, 30);
        nodes.label.setPosition(150, 150);
        return nodes;
    }

    /// A frame: what it draws unlike a full rebuild, which is nothing when all is well.
    std::string frame() {
        const DrawList& list = director.buildDrawList();
        rebuilt.reset(list.view());
        scene().visit(rebuilt, {});
        return list.differenceFrom(rebuilt) + director.faultOfRecord();
    }
    /// Makes each of `changes` in a frame of its own, each replayed and drawn as a rebuild draws it, and then a frame
    /// of no change, which writes nothing.
    void expectEachReplayed(std::span<const std::function<void()>> changes) {
        for (std::size_t change = 0; change < changes.size(); ++change) {
            SCOPED_TRACE(testing::Message() << "change " << change);
            changes[change]();
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);
    }
    /// A scene begun anew: a picture, an empty holder at (60, 40), and a box of 6 by 6 after the holder.
    struct Holder {
        Node& holder;
        Node& after;
    };
    Holder buildHolder() {
        director.clearScene();
        scene().add<Sprite>("dot.png").setPosition(10, 10);
        Node& holder = scene().add();
        holder.setPosition(60, 40);
        Node& after = scene().add<ColorLayer>(kWhite, Size(6, 6));
        after.setPosition(200, 150);
        return {holder, after};
    }
    /// Moves every node a little, the group's children with it.
    static void moveAll(const Nodes& nodes, float by) {
        for (Node* node : {&nodes.group, static_cast<Node*>(&nodes.inner), static_cast<Node*>(&nodes.picture),
                           static_cast<Node*>(&nodes.label)}) {
            node->setPosition(node->position() + Vec2(by, by / 2));
        }
    }
    /// A box of 120 by 80 that clips what it holds: a second clip of 40 by 40 with a picture in view and one
    /// beyond, a label and a column of pictures that runs out of view; before it and after it, beside it, a picture
    /// of the same material as the column and the nested clip's first, so that batches part where the masks do.
    struct Clipped {
        Node& clip;
        Node& content;
        Node& nested;
        Node& nestedContent;
        Text& label;
    };
    Clipped buildClipped() {
        scene().add<Sprite>("dot.png").setPosition(250, 20);
        Node& clip = addClip(scene(), {40, 40}, {120, 80});
        Node& content = clip.add();
        Node& nested = addClip(content, {60, 0}, {40, 40});
        Node& nestedContent = nested.add();
        nestedContent.add<Sprite>("dot.png").setPosition(10, 10);
        nestedContent.add<Sprite>("other.png").setPosition(10, 60);
        auto& label = content.add<Text>("abc");
        label.setPosition(80, 50);
        for (int row = 0; row < 6; ++row) content.add<Sprite>("dot.png").setPosition(30, 10.0f + 30 * row);
        scene().add<Sprite>("dot.png").setPosition(250, 150);
        return {clip, content, nested, nestedContent, label};
    }
    static void scroll(Node& content, float by) { content.setPosition(content.position() + Vec2(0, by)); }
    /// A clip of 120 by 80 at (40, 40) holding a layer, as a scrolling view holds its content; gives the layer.
    Node& addLayerInClip() {
        Node& clip = addClip(scene(), {40, 40}, {120, 80});
        Node& layer = clip.add();
        layer.setDrawnAsLayer(true);
        return layer;
    }

    /// Frames until one is replayed.
    void settle(const Nodes& nodes) {
        for (int frames = 0; frames < 3; ++frames) {
            moveAll(nodes, 1);
            ASSERT_EQ(frame(), "");
        }
        ASSERT_TRUE(director.replayedLastFrame());
    }

    /// The waving figure's picture, atlas and skeleton, for a `SkeletonAnimation` to load as "figure".
    void writeFigure() {
        writePicture("figure.png", Image(2 * kSide, kSide, kWhite));
        dir.write("figure.atlas", kFigureAtlas);
        dir.write("figure.json", kFigure);
    }

    DrawList rebuilt;
};

TEST_F(ReplayTest, AFrameInWhichOnlyPositionsChangedIsWrittenAgainAsARebuildWouldDrawIt) {
    const Nodes nodes = build();
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(director.replayedLastFrame());
    // The first quiet frame is recorded, and those after it are replayed.
    moveAll(nodes, 1);
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(director.replayedLastFrame());
    for (const float by : {2.5f, -7.25f, 0.0f, 13.0f}) {
        moveAll(nodes, by);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
    }
    EXPECT_EQ(director.buildDrawList().quads().size(), 7u);
}

TEST_F(ReplayTest, ACopyOfANodeStandsAndMovesApartFromItsOriginal) {
    const Nodes nodes = build();
    // Each copy is drawn after its original, a group with its children and a picture drawn in its parent's loop.
    Node& group = scene().addChild(nodes.group.clone());
    Node& picture = scene().addChild(cloneOf(nodes.picture));
    settle(nodes);
    struct Case {
        Node& moved;
        Node& stays;
        std::size_t written;
    };
    for (const Case& each : {Case{group, nodes.group, 3}, Case{picture, nodes.picture, 1}, Case{nodes.group, group, 3},
                             Case{nodes.picture, picture, 1}}) {
        const Vec2 stood = each.stays.position();
        each.moved.setPosition(each.moved.position() + Vec2(5, -3));
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.quadsWrittenLastFrame(), each.written);
        EXPECT_EQ(each.stays.position(), stood);
    }
}

TEST_F(ReplayTest, ACopyOfAHiddenOrTintedPictureIsRepaintedAndShownWithItsOwnLooks) {
    const Nodes nodes = build();
    nodes.picture.setColor({200, 40, 90});
    nodes.picture.setOpacity(120);
    nodes.inner.setVisible(false);
    // Copies of a tinted picture and of a hidden one, each drawn in its parent's loop.
    auto& tinted = scene().addChild(cloneOf(nodes.picture));
    auto& hidden = nodes.group.addChild(cloneOf(nodes.inner));
    settle(nodes);
    const Rect half{0, 0, kSide / 2, kSide / 2};
    // Another region repaints each copy: it is drawn with the tint, and left out, that it was copied with.
    for (Sprite* copy : {&tinted, &hidden}) copy->setFrame({copy->texture(), half});
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    hidden.setVisible(true);
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    // And as their originals change apart from them.
    nodes.picture.setColor({10, 250, 10});
    nodes.inner.setVisible(true);
    tinted.setFrame({tinted.texture(), {half.x + 1, 0, half.width, half.height}});
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    EXPECT_EQ(director.buildDrawList().quads().size(), 9u);
}

TEST_F(ReplayTest, AFrameInWhichNothingChangedWritesNothingAndAChangeWritesItsOwnQuadsAlone) {
    const Nodes nodes = build();
    settle(nodes);
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);

    nodes.picture.setOpacity(100);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 1u);
    // The group's picture and its label's two glyphs move with it.
    nodes.group.setPosition(nodes.group.position() + Vec2(3, 0));
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 3u);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);
}

TEST_F(ReplayTest, LooksAndVisibilityArePatchedInPlaceAndOtherChangesRebuild) {
    enum class After { Patched, Rebuilt, NotRecorded };
    struct Case {
        const char* change;
        std::function<void(const Nodes&, Director&)> make;
        After after;
    };
    const Case cases[] = {
        // Written again in the frame of the change.
        {"a tint",
         [](const Nodes& nodes, Director&) {
             nodes.picture.setColor({10, 20, 30});
         },
         After::Patched},
        {"the opacity", [](const Nodes& nodes, Director&) { nodes.inner.setOpacity(100); }, After::Patched},
        {"no opacity at all", [](const Nodes& nodes, Director&) { nodes.picture.setOpacity(0); }, After::Patched},
        {"a picture of the same material",
         [](const Nodes& nodes, Director&) {
             nodes.picture.setFrame({nodes.picture.texture(), {0, 0, kSide / 2, kSide / 2}});
         },
         After::Patched},
        {"a picture of another material", [](const Nodes& nodes, Director&) { nodes.inner.setTexture("other.png"); },
         After::Patched},
        {"a picture of another material and back",
         [](const Nodes& nodes, Director&) {
             nodes.inner.setTexture("other.png");
             nodes.inner.setTexture("dot.png");
         },
         After::Patched},
        {"a picture hidden", [](const Nodes& nodes, Director&) { nodes.inner.setVisible(false); }, After::Patched},
        {"a group hidden", [](const Nodes& nodes, Director&) { nodes.group.setVisible(false); }, After::Patched},
        {"a label hidden", [](const Nodes& nodes, Director&) { nodes.label.setVisible(false); }, After::Patched},
        {"a label tinted",
         [](const Nodes& nodes, Director&) {
             nodes.label.setColor({255, 0, 0});
         },
         After::Patched},
        {"a label faded", [](const Nodes& nodes, Director&) { nodes.innerLabel.setOpacity(40); }, After::Patched},
        {"the scale", [](const Nodes& nodes, Director&) { nodes.picture.setScale(2, -0.5f); }, After::Patched},
        {"the anchor",
         [](const Nodes& nodes, Director&) {
             nodes.picture.setAnchor({0, 0});
         },
         After::Patched},
        {"the size",
         [](const Nodes& nodes, Director&) {
             nodes.picture.setContentSize({5, 50});
         },
         After::Patched},
        {"a label under a scaled parent", [](const Nodes& nodes, Director&) { nodes.group.setScale(2); },
         After::Patched},
        {"a label scaled", [](const Nodes& nodes, Director&) { nodes.label.setScale(1.5f, 2); }, After::Patched},
        // The group whose children or drawing changed is recorded again in the frame of the change.
        {"a new child", [](const Nodes& nodes, Director&) { nodes.group.add<Sprite>("dot.png"); }, After::Patched},
        {"a removal", [](const Nodes& nodes, Director&) { nodes.inner.removeFromParent(); }, After::Patched},
        {"a label's text", [](const Nodes& nodes, Director&) { nodes.label.setString("4567"); }, After::Patched},
        {"a label's colour",
         [](const Nodes& nodes, Director&) {
             nodes.label.setTextColor({255, 0, 0});
         },
         After::Patched},
        {"a tint that the group passes on",
         [](const Nodes& nodes, Director&) {
             nodes.group.setCascadeOpacity(true);
             nodes.group.setOpacity(100);
         },
         After::Patched},
        {"the blending", [](const Nodes& nodes, Director&) { nodes.label.setBlend(kAdditiveBlend); }, After::Patched},
        {"clipping", [](const Nodes& nodes, Director&) { nodes.group.setClipping(true); }, After::Patched},
        {"culling", [](const Nodes& nodes, Director&) { nodes.group.setCullsChildren(true); }, After::Patched},
        // Its pictures are a part of it, of boxes of their own.
        {"a text with a picture among its words",
         [](const Nodes& nodes, Director&) {
             nodes.group.add<RichText>().setElements({{.text = "a"}, {.image = "dot.png"}});
         },
         After::Patched},
        // The scene's own children come and go in its loop, as any group's do.
        {"a node detached and added again",
         [](const Nodes& nodes, Director& director) { director.scene().addChild(nodes.picture.detach()); },
         After::Patched},
        {"the z-order", [](const Nodes& nodes, Director&) { nodes.picture.setZOrder(-1); }, After::Patched},
        // Built anew in the frame of the change, and recorded again: pictures drawn in their parent's loop.
        {"the glyph atlas starting afresh",
         [](const Nodes&, Director& director) { director.glyphs().setPixelsPerPoint(2); }, After::Rebuilt},
        {"a flip", [](const Nodes& nodes, Director&) { nodes.picture.setFlippedX(true); }, After::Rebuilt},
        {"grey", [](const Nodes& nodes, Director&) { nodes.picture.setGray(true); }, After::Rebuilt},
        // A turned picture is no longer drawn in its parent's loop, but as boxes of its own.
        {"a turn", [](const Nodes& nodes, Director&) { nodes.inner.setRotation(30); }, After::Rebuilt},
        // A turned label's glyphs are placed again by its transform.
        {"a turned label", [](const Nodes& nodes, Director&) { nodes.group.setRotation(30); }, After::Patched},
        {"a label that turns", [](const Nodes& nodes, Director&) { nodes.label.setRotation(30); }, After::Patched},
        // What the record does not follow.
        {"a node that draws shapes of its own",
         [](const Nodes& nodes, Director&) { nodes.group.add<DrawNode>().drawCircle({}, 5, kWhite); },
         After::NotRecorded},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        director.clearScene();
        const Nodes nodes = build();
        settle(nodes);

        test.make(nodes, director);
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), test.after == After::Patched);
        for (int frames = 0; frames < 2; ++frames) {
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
        }
        EXPECT_EQ(director.replayedLastFrame(), test.after != After::NotRecorded);
    }
}

TEST_F(ReplayTest, AChangeOfAGroupsChildrenRecordsThatGroupAgainInPlace) {
    // In drawing order: a group at the very front, a group of two materials and a label, a clipped group, a stencil,
    // a hidden group, a clipped list that culls its children, a group that holds another, and a group at the very
    // end. Each is moved in every frame, so that what the record keeps by index after a changed group (groups, boxes,
    // clips, stencils, glyphs) is read again.
    struct Tree {
        Node& front;
        Node& mixed;
        Node& clipped;
        Node& stencilled;
        Node& hidden;
        Node& list;
        Node& outer;
        Node& inner;
        Node& back;
    };
    const auto grow = [](Node& parent, const char* picture, float x, int zOrder = 0) -> Node& {
        Node& sprite = parent.addChild(std::make_unique<Sprite>(picture), zOrder);
        sprite.setPosition(x, 3);
        return sprite;
    };
    const auto build = [&] {
        Node& front = scene().add();
        grow(front, "dot.png", 0);
        Node& mixed = scene().add();
        mixed.setPosition(40, 20);
        grow(mixed, "dot.png", 0);
        grow(mixed, "other.png", 25);
        grow(mixed, "dot.png", 50);
        mixed.add<Text>("ab").setPosition(75, 0);
        mixed.add<ColorLayer>(kWhite, Size(6, 6)).setPosition(0, 25);
        Node& clip = addClip(scene(), {40, 60}, {60, 40});
        Node& clipped = clip.add();
        grow(clipped, "dot.png", 5);
        grow(clipped, "dot.png", 30);
        grow(clipped, "dot.png", 80);
        Node& head = scene().add<ClippingNode>(std::make_unique<Sprite>("other.png"));
        head.setPosition(120, 60);
        Node& stencilled = head.add();
        grow(stencilled, "dot.png", 0);
        grow(stencilled, "dot.png", 8);
        Node& hidden = scene().add();
        hidden.setPosition(200, 20);
        hidden.add<ColorLayer>(kWhite, Size(6, 6));
        grow(hidden, "dot.png", 10);
        hidden.setVisible(false);
        Node& view = addClip(scene(), {10, 130}, {60, 30});
        Node& list = view.add();
        list.setCullsChildren(true);
        grow(list, "dot.png", 5);
        grow(list, "other.png", 30);
        grow(list, "dot.png", 300).add<Text>("f");
        grow(list, "dot.png", 400);
        Node& outer = scene().add();
        outer.setPosition(200, 100);
        grow(outer, "other.png", 0);
        Node& inner = outer.add();
        inner.setPosition(0, 30);
        grow(inner, "dot.png", 0);
        inner.add<Text>("cd").setPosition(25, 0);
        Node& back = scene().add();
        back.setPosition(260, 160);
        grow(back, "dot.png", 0).add<Text>("e");
        back.add<ColorLayer>(kWhite, Size(4, 4)).setPosition(0, 25);
        return Tree{front, mixed, clipped, stencilled, hidden, list, outer, inner, back};
    };
    std::vector<std::unique_ptr<Node>> kept;
    float by = 1;
    const auto step = [&](const Tree& tree) {
        for (Node* node : {&tree.front, &tree.mixed, &tree.clipped, &tree.stencilled, &tree.hidden, &tree.list,
                           &tree.outer, &tree.inner, &tree.back}) {
            node->setPosition(node->position() + Vec2(by, by / 2));
        }
        by = -by;
        return frame();
    };

    enum class After { InPlace, Rebuilt, NotRecorded };
    struct Case {
        const char* change;
        std::function<void(const Tree&)> make;
        After after;
    };
    const Case cases[] = {
        {"a child added", [&](const Tree& tree) { grow(tree.mixed, "other.png", 100); }, After::InPlace},
        {"a child removed", [](const Tree& tree) { tree.mixed.childAt(0).removeFromParent(); }, After::InPlace},
        {"a child reordered", [](const Tree& tree) { tree.mixed.childAt(0).setZOrder(1); }, After::InPlace},
        {"a child removed and another added in one group",
         [&](const Tree& tree) {
             tree.mixed.childAt(1).removeFromParent();
             grow(tree.mixed, "dot.png", 60);
         },
         After::InPlace},
        {"a child added beyond the view of a list that culls",
         [&](const Tree& tree) { grow(tree.list, "dot.png", 350); }, After::InPlace},
        {"a child in view of a list that culls removed, and others added in view and beyond",
         [&](const Tree& tree) {
             tree.list.childAt(0).removeFromParent();
             grow(tree.list, "dot.png", 500);
             grow(tree.list, "other.png", 15, -1);
         },
         After::InPlace},
        {"a child holding a stencil added",
         [&](const Tree& tree) {
             grow(tree.mixed.addChild(std::make_unique<ClippingNode>(std::make_unique<Sprite>("other.png"))), "dot.png",
                  2);
         },
         After::InPlace},
        {"a child holding a stencil removed",
         [&](const Tree& tree) { kept.push_back(tree.stencilled.parent()->detach()); }, After::InPlace},
        // The new child is likely to be made where the old one was, and is to be told from it.
        {"a child destroyed and another made in its place",
         [&](const Tree& tree) {
             tree.back.childAt(0).detach().reset();
             grow(tree.back, "other.png", 0);
         },
         After::InPlace},
        {"a child added after a group that ended its parent's children",
         [&](const Tree& tree) { grow(tree.outer, "dot.png", 60); }, After::InPlace},
        {"a child detached and added to another group",
         [](const Tree& tree) { tree.back.addChild(tree.mixed.childAt(0).detach()); }, After::InPlace},
        {"a child added to a clipped group", [&](const Tree& tree) { grow(tree.clipped, "other.png", 55); },
         After::InPlace},
        {"a child removed from a clipped group", [](const Tree& tree) { tree.clipped.childAt(0).removeFromParent(); },
         After::InPlace},
        {"a child added under a stencil", [&](const Tree& tree) { grow(tree.stencilled, "other.png", 4); },
         After::InPlace},
        {"a clipped group added under a stencil",
         [&](const Tree& tree) {
             Node& clip = tree.stencilled.add();
             clip.setContentSize({10, 10});
             clip.setClipping(true);
             grow(clip, "dot.png", 2);
         },
         After::InPlace},
        {"a child added to a hidden group", [&](const Tree& tree) { grow(tree.hidden, "other.png", 30); },
         After::InPlace},
        {"a child added to a group that is hidden in the same frame",
         [&](const Tree& tree) {
             grow(tree.mixed, "other.png", 100);
             tree.mixed.setVisible(false);
         },
         After::InPlace},
        {"a child added to a group that shows again in the same frame",
         [&](const Tree& tree) {
             grow(tree.hidden, "other.png", 30);
             tree.hidden.setVisible(true);
         },
         After::InPlace},
        {"a child added at the start of the list", [&](const Tree& tree) { grow(tree.front, "other.png", 5, -1); },
         After::InPlace},
        {"a child added at the end of the list", [&](const Tree& tree) { grow(tree.back, "other.png", 30); },
         After::InPlace},
        // The two pictures of one material beside the other join one batch, and part it again.
        {"the one child of its material between two of another removed",
         [](const Tree& tree) { tree.mixed.childAt(1).removeFromParent(); }, After::InPlace},
        {"a child added at the start of a group, into the batch of the group before",
         [&](const Tree& tree) { grow(tree.mixed, "dot.png", 12, -1); }, After::InPlace},
        {"the last child removed, so that a group of none is left",
         [](const Tree& tree) { tree.back.removeAllChildren(); }, After::InPlace},
        {"a sprite's one child removed, so that its parent draws it in its loop",
         [](const Tree& tree) { tree.back.childAt(0).removeAllChildren(); }, After::InPlace},
        // Its boxes are the first after those of the hidden group, which is passed over from where they begin.
        {"a node of boxes of its own added after a hidden group of them",
         [](const Tree& tree) { tree.outer.add<ColorLayer>(kWhite, Size(5, 5)).setPosition(30, 0); }, After::InPlace},
        {"two groups changed in one frame",
         [&](const Tree& tree) {
             grow(tree.mixed, "other.png", 100);
             tree.inner.childAt(0).removeFromParent();
         },
         After::InPlace},
        {"a change nested in another",
         [&](const Tree& tree) {
             grow(tree.inner, "other.png", 50);
             grow(tree.outer, "dot.png", 60);
         },
         After::InPlace},
        {"a group with a change of its own taken out",
         [&](const Tree& tree) {
             grow(tree.inner, "other.png", 50);
             kept.push_back(tree.inner.detach());
         },
         After::InPlace},
        // A picture drawn in its parent's loop is no group to record again.
        {"a child added to a sprite", [&](const Tree& tree) { grow(tree.front.childAt(0), "other.png", 3); },
         After::Rebuilt},
        // The scene's own children are drawn in its loop as any group's are.
        {"a child of the scene added", [&](const Tree&) { grow(scene(), "dot.png", 150); }, After::InPlace},
        {"a child that the record cannot follow",
         [](const Tree& tree) { tree.mixed.add<DrawNode>().drawCircle({}, 5, kWhite); }, After::NotRecorded},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        director.clearScene();
        const Tree tree = build();
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(step(tree), "");
        ASSERT_TRUE(director.replayedLastFrame());

        test.make(tree);
        EXPECT_EQ(step(tree), "");
        EXPECT_EQ(director.replayedLastFrame(), test.after == After::InPlace);
        // What was recorded again is followed in the frames after it, and so is what comes after it.
        for (int frames = 0; frames < 2; ++frames) EXPECT_EQ(step(tree), "");
        for (Node* node : tree.mixed.children()) node->setOpacity(128);
        EXPECT_EQ(step(tree), "");
        tree.hidden.setVisible(!tree.hidden.isVisible());
        tree.clipped.setPosition(tree.clipped.position() + Vec2(0, -30));
        EXPECT_EQ(step(tree), "");
        tree.hidden.setVisible(!tree.hidden.isVisible());
        EXPECT_EQ(step(tree), "");
        // A group that may end where children were put in, hidden and shown again; and one that holds it, hidden
        // over two frames, so that its subtree is passed over from where the record says that it ends, while the
        // boxes after it move.
        for (const bool visible : {false, true}) {
            tree.inner.setVisible(visible);
            EXPECT_EQ(step(tree), "");
        }
        for (const bool visible : {false, false, true}) {
            tree.outer.setVisible(visible);
            EXPECT_EQ(step(tree), "");
        }
        EXPECT_EQ(director.replayedLastFrame(), test.after != After::NotRecorded);
    }
}

TEST_F(ReplayTest, AChangeThatRebuildsAReplayingSceneIsRecordedInTheFrameOfTheChange) {
    const Nodes nodes = build();
    Sprite* const others[] = {&scene().add<Sprite>("dot.png"), &scene().add<Sprite>("dot.png"),
                              &scene().add<Sprite>("dot.png"), &scene().add<Sprite>("dot.png")};
    settle(nodes);
    // A picture drawn in its parent's loop that is flipped: replayed from the next frame on.
    nodes.picture.setFlippedX(true);
    moveAll(nodes, 1);
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(director.replayedLastFrame());
    moveAll(nodes, 1);
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    // Changed in every frame, it is drawn as a rebuild draws it, and replays once it stops.
    for (Sprite* other : others) {
        other->setFlippedX(true);
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_FALSE(director.replayedLastFrame());
    }
    for (int frames = 0; frames < 2; ++frames) {
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
    }
    EXPECT_TRUE(director.replayedLastFrame());
    // A line of text set anew in every frame, as a log that runs through its lines does, is recorded again in each.
    for (const char* text : {"8", "90", "", "1234"}) {
        nodes.label.setString(text);
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
    }
}

/// Lets the clock run on by `seconds`, as a caret's blinking reads it.
void waitFor(double seconds) {
    Director::current().update(seconds);
}

TEST_F(ReplayTest, WidgetsAndSpritesWithChildrenReplayAndArePatchedWhenTheirLooksChange) {
    struct Case {
        const char* kind;
        Node& (*add)(Node& parent);
        void (*repaint)(Node& node);
        /// Changes after the first repaint, each written again in place in the frame that shows it.
        std::vector<void (*)(Node& node)> then = {};
    };

    const Case cases[] = {
        {"a picture widget", [](Node& parent) -> Node& { return parent.add<ImageView>("dot.png"); },
         [](Node& node) { static_cast<ImageView&>(node).loadTexture("other.png"); }},
        {"a picture in nine slices", addSlicedPicture,
         [](Node& node) {
             node.setContentSize({70, 30});
         }},
        {"a box with a background",
         [](Node& parent) -> Node& {
             auto& box = parent.add<Layout>(Size(50, 30));
             box.setBackgroundColor({0, 0, 255, 128});
             box.add<Sprite>("dot.png");
             return box;
         },
         [](Node& node) {
             static_cast<Layout&>(node).setBackgroundColor({255, 0, 0, 200});
         }},
        {"a sprite with a child",
         [](Node& parent) -> Node& {
             auto& sprite = parent.add<Sprite>("dot.png");
             sprite.add<Text>("7");
             return sprite;
         },
         [](Node& node) { node.setOpacity(30); }},
        {"a bar filled in part", [](Node& parent) -> Node& { return addFilled<LoadingBar>(parent, 50); },
         [](Node& node) { static_cast<LoadingBar&>(node).setPercent(80); }},
        {"a bar filled from nothing", [](Node& parent) -> Node& { return addFilled<LoadingBar>(parent, 0); },
         [](Node& node) { static_cast<LoadingBar&>(node).setPercent(80); }},
        {"a layer faded in",
         [](Node& parent) -> Node& {
             auto& l = parent.add<ColorLayer>(kWhite, Size(8, 8));
             l.setOpacity(0);
             return l;
         },
         [](Node& node) { node.setOpacity(200); }},
        {"a box faded in from no opacity",
         [](Node& parent) -> Node& {
             auto& box = parent.add<Layout>(Size(50, 30));
             box.setBackgroundColor({0, 0, 255, 128});
             box.setOpacity(0);
             return box;
         },
         [](Node& node) { node.setOpacity(255); }},
        {"a picture widget given a size",
         [](Node& parent) -> Node& {
             auto& image = parent.add<ImageView>("dot.png");
             image.setContentSize({0, 0});
             return image;
         },
         [](Node& node) {
             node.setContentSize({30, 20});
         }},
        {"a picture widget given a picture",
         [](Node& parent) -> Node& {
             auto& image = parent.add<ImageView>();
             image.setContentSize({30, 20});
             return image;
         },
         [](Node& node) { static_cast<ImageView&>(node).loadTexture("other.png"); }},
        {"a box with its mark", addTickedBox,
         [](Node& node) { static_cast<CheckBox&>(node).loadTextureMark("dot.png"); }},
        {"a number in a bitmap font", [](Node& parent) -> Node& { return parent.add<BitmapText>("12", "digits.fnt"); },
         [](Node& node) { node.setOpacity(60); }},
        {"a text in two styles",
         [](Node& parent) -> Node& {
             auto& text = parent.add<RichText>();
             text.setElements({{.text = "ab"}, {.text = "c", .style = {.color = {255, 0, 0}}}});
             return text;
         },
         [](Node& node) { node.setOpacity(70); }},
        // Its pictures are a part of it, drawn right after its glyphs in their own batch.
        {"a text with pictures among its words",
         [](Node& parent) -> Node& {
             auto& text = parent.add<RichText>();
             text.setElements({{.text = "ab"}, {.image = "other.png"}, {.text = "c"}, {.image = "dot.png"}});
             return text;
         },
         [](Node& node) { node.setOpacity(70); }},
        // Its words are a part of it, clipped to its box.
        {"a field that is not being edited",
         [](Node& parent) -> Node& {
             auto& field = parent.add<EditBox>(Size(30, 24));
             field.setText("a long name");
             return field;
         },
         [](Node& node) { node.setOpacity(80); }},
        {"a coloured layer", [](Node& parent) -> Node& { return parent.add<ColorLayer>(kWhite, Size(8, 8)); },
         [](Node& node) {
             node.setColor({9, 9, 9});
         }},
        // A button's title is drawn in the button's colour, at its centre.
        {"a button's title",
         [](Node& parent) -> Node& {
             auto& button = parent.add<Button>("dot.png");
             button.setTitleText("ok");
             return button;
         },
         [](Node& node) { node.setOpacity(90); }},
        {"a button that grows",
         [](Node& parent) -> Node& {
             auto& button = parent.add<Button>("dot.png");
             button.setTitleText("ok");
             button.add<Sprite>("dot.png").setPosition(5, 5);
             return button;
         },
         [](Node& node) {
             node.setContentSize({60, 40});
         }},
        {"a widget that holds a scaled label",
         [](Node& parent) -> Node& {
             auto& widget = parent.add<Widget>();
             widget.add<Text>("ab").setScale(1.5f);
             return widget;
         },
         [](Node& node) {
             node.childAt(0).setColor({0, 255, 0});
         }},
        // Its sectors are drawn anew, as many as its share takes, across a whole turn and back, reversed too, and
        // moved alone.
        {"a radial gauge",
         [](Node& parent) -> Node& { return addFilled<RadialProgress>(parent, 50); },
         [](Node& node) { static_cast<RadialProgress&>(node).setPercent(55); },
         {{[](Node& node) { static_cast<RadialProgress&>(node).setPercent(80); }},
          {[](Node& node) { static_cast<RadialProgress&>(node).setPercent(100); }},
          {[](Node& node) { static_cast<RadialProgress&>(node).setPercent(0); }},
          {[](Node& node) { node.setPosition(node.position() + Vec2(7, 3)); }},
          {[](Node& node) { static_cast<RadialProgress&>(node).setPercent(12.5); }},
          {[](Node& node) { static_cast<RadialProgress&>(node).setReversed(true); }},
          {[](Node& node) { static_cast<RadialProgress&>(node).setPercent(99.9); }},
          {[](Node& node) { node.setOpacity(100); }},
          {[](Node& node) { static_cast<RadialProgress&>(node).setPercent(37); }},
          {[](Node& node) { static_cast<RadialProgress&>(node).setPercent(0); }}}},
        {"a radial gauge filling from nought",
         [](Node& parent) -> Node& { return addFilled<RadialProgress>(parent, 0); },
         [](Node& node) { static_cast<RadialProgress&>(node).setPercent(40); }},
        // Its glyphs are placed by its transform from their kept edges, and drawn anew when retinted.
        {"a turned label",
         [](Node& parent) -> Node& {
             auto& label = parent.add<Text>("turn");
             label.setPosition(20, 30);
             label.setRotation(30);
             return label;
         },
         [](Node& node) {
             node.setColor({0, 0, 255});
         },
         {{[](Node& node) { node.setPosition(node.position() + Vec2(5, -2)); }},
          {[](Node& node) { node.setRotation(75); }},
          {[](Node& node) { node.setOpacity(120); }},
          {[](Node& node) { node.setRotation(-140); }},
          {[](Node& node) { node.setScale(1.5f, 0.5f); }},
          {[](Node& node) { node.setRotation(0); }},
          {[](Node& node) { node.setRotation(200); }}}},
        // Its caret is shown and hidden by the clock; typing and what an input method composes lay the text out
        // anew, which records the box again in place.
        {"an edit box being edited",
         [](Node& parent) -> Node& {
             auto& field = parent.add<EditBox>(Size(60, 24));
             field.setText("name");
             field.beginEditing();
             return field;
         },
         [](Node&) { waitFor(0.6); },
         {{[](Node&) { waitFor(0.5); }},
          {[](Node&) { Director::current().input().textTyped("xy"); }},
          {[](Node&) { waitFor(0.7); }},
          {[](Node& node) { node.setOpacity(90); }},
          {[](Node&) { waitFor(0.4); }},
          {[](Node&) { Director::current().input().textComposed("wang"); }},
          {[](Node&) { waitFor(0.6); }},
          {[](Node&) { waitFor(0.5); }},
          {[](Node&) { Director::current().input().textTyped("wang"); }},
          {[](Node&) { Director::current().input().keyPressed(Key::Left); }},
          {[](Node&) { waitFor(0.1); }},
          // Recorded while the caret is hidden, it is followed when it shows.
          {[](Node&) { waitFor(0.5); }},
          {[](Node& node) { node.parent()->add<Sprite>("dot.png"); }},
          {[](Node&) { waitFor(0.5); }}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        director.clearScene();
        const Nodes nodes = build();
        Node& node = test.add(nodes.group);
        settle(nodes);
        test.repaint(node);
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);
        for (std::size_t index = 0; index < test.then.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "then change " << index);
            test.then[index](node);
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
            // What the change put in the record is followed from there.
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }

    // A node whose boxes grow in number is drawn anew.
    auto& image = director.scene().add<ImageView>("dot.png");
    image.setPosition(50, 50);
    for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());
    image.setCapInsets(kSliceInThirds);
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(director.replayedLastFrame());
}

TEST_F(ReplayTest, AFieldBeingEditedIsFollowedAsItsCaretBlinksAndReplaysAgainOnceEditingEnds) {
    const Nodes nodes = build();
    auto& field = nodes.group.add<EditBox>(Size(60, 24));
    field.setText("name");
    settle(nodes);
    // The caret blinks, and what an input method composes is underlined: both are parts of the words, the caret
    // shown and hidden by the clock. The text laid out anew is recorded again in place.
    field.beginEditing();
    input().textComposed("wang");
    int replayed = 0;
    for (int frames = 0; frames < 60; ++frames) {
        step();
        ASSERT_EQ(frame(), "") << "in frame " << frames;
        replayed += director.replayedLastFrame() ? 1 : 0;
    }
    EXPECT_EQ(replayed, 60);
    field.endEditing();
    for (int frames = 0; frames < 3; ++frames) {
        step();
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
    }
    EXPECT_TRUE(director.replayedLastFrame());
}

TEST_F(ReplayTest, AWidgetThatTurnsOrMovesTurnedIsDrawnAnewInPlace) {
    // In a group that culls its children too, whose children the pass places apart from the plain ones.
    for (const bool culls : {false, true}) {
        SCOPED_TRACE(culls ? "in a group that culls" : "in a plain group");
        director.clearScene();
        const Nodes nodes = build();
        nodes.group.setCullsChildren(culls);
        auto& plain = nodes.group.add<ImageView>("dot.png");
        plain.setPosition(40, 20);
        // Near the view's bottom edge, so that some turns take a slice out of view.
        auto& sliced = scene().add<ImageView>("dot.png");
        sliced.setCapInsets(kSliceInThirds);
        sliced.setContentSize({60, 45});
        sliced.setPosition(220, 15);
        settle(nodes);
        // A picture recorded upright is boxes of its own, and one that turns itself is placed whole, so its first turn
        // builds the frame anew; from then on it is followed as turned, upright again included. The nine slices are
        // boxes either way.
        const struct {
            float degrees;
            bool replayed;
        } turns[] = {{30, false}, {75, true}, {75, true}, {0, true}, {-140, true}, {90, true}, {0, true}};
        for (const auto& turn : turns) {
            SCOPED_TRACE(testing::Message() << "turned by " << turn.degrees);
            plain.setRotation(turn.degrees);
            sliced.setRotation(-turn.degrees);
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
            EXPECT_EQ(director.replayedLastFrame(), turn.replayed);
            sliced.setRotation(-turn.degrees - 5);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
        // Turned, and only moved with the group.
        sliced.setRotation(20);
        EXPECT_EQ(frame(), "");
        nodes.group.setPosition(nodes.group.position() + Vec2(5, 0));
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.quadsWrittenLastFrame(), 4u);  // the plain widget, and the group's picture and label
    }
}

TEST_F(ReplayTest, ASpriteThatGetsOrLosesItsPictureIsDrawnAsARebuildDrawsIt) {
    const Nodes nodes = build();
    auto& sprite = nodes.group.add<Sprite>();
    sprite.setPosition(60, 10);
    settle(nodes);
    sprite.setTexture("dot.png");
    EXPECT_EQ(frame(), "");
    settle(nodes);
    sprite.setFrame({});
    EXPECT_EQ(frame(), "");
}

TEST_F(ReplayTest, APictureHiddenItselfStaysOutWhileItOnlyMovesAndShowsAsItThenStandsAndLooks) {
    // A picture drawn in its parent's loop is hidden, moves every frame and, in the frames that the case says, changes
    // and shows again; its parent culls it once it lies beyond the view, and then it only moves, hidden by nothing.
    // Each frame is replayed, and each is written as a rebuild draws it.
    struct Case {
        const char* change;
        std::function<void(Sprite& picture, Node& holder, int frame)> make;
    };
    const Case cases[] = {
        {"shown again in a frame that it moves in",
         [](Sprite& picture, Node&, int frame) {
             if (frame == 2) picture.setVisible(true);
         }},
        {"tinted and faded while hidden, and then shown",
         [](Sprite& picture, Node&, int frame) {
             if (frame == 1) picture.setColor({255, 0, 0});
             if (frame == 2) picture.setOpacity(100);
             if (frame == 4) picture.setVisible(true);
         }},
        {"given another texture while hidden, and shown in that same frame",
         [](Sprite& picture, Node&, int frame) {
             if (frame != 2) return;
             picture.setTexture("other.png");
             picture.setVisible(true);
         }},
        {"hidden with its parent, which shows before it",
         [](Sprite& picture, Node& holder, int frame) {
             if (frame == 1) holder.setVisible(false);
             if (frame == 2) picture.setVisible(true);
             if (frame == 3) picture.setVisible(false);
             if (frame == 4) holder.setVisible(true);
             if (frame == 6) picture.setVisible(true);
         }},
        {"shown while its parent is hidden, and then with it",
         [](Sprite& picture, Node& holder, int frame) {
             if (frame == 1) holder.setVisible(false);
             if (frame == 3) picture.setVisible(true);
             if (frame == 5) holder.setVisible(true);
         }},
        {"culled beyond the view once shown, and back in it",
         [](Sprite& picture, Node&, int frame) {
             if (frame == 1) picture.setVisible(true);
             if (frame == 2) picture.setPosition(picture.position() + Vec2(0, 500));
             if (frame == 5) picture.setPosition(picture.position() - Vec2(0, 500));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        director.clearScene();
        const Nodes nodes = build();
        Node& holder = scene().add();
        holder.setContentSize({300, 200});
        holder.setCullsChildren(true);
        auto& picture = holder.add<Sprite>("dot.png");
        picture.setContentSize({kSide, kSide});
        picture.setPosition(40, 150);
        holder.add<Sprite>("dot.png").setPosition(80, 150);
        settle(nodes);
        picture.setVisible(false);
        for (int frames = 0; frames < 8; ++frames) {
            SCOPED_TRACE(testing::Message() << "frame " << frames);
            moveAll(nodes, 1);
            picture.setPosition(picture.position() + Vec2(1.5f, -1));
            test.make(picture, holder, frames);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, APictureGivenAnotherRegionOrTextureWhileItMovesIsWrittenAsARebuildDrawsIt) {
    // Its halves of one texture, as the churning scene's pictures show: another region keeps the material, and its
    // quad is written where it stands; another texture is another material, whose batch the edit begins.
    writePicture("halves.png", Image(2 * kSide, kSide, kWhite));
    const TexturePtr halves = director.textures().load("halves.png");
    const TexturePtr other = director.textures().load("other.png");
    const Rect left(0, 0, kSide, kSide);
    const Rect right(kSide, 0, kSide, kSide);
    const Nodes nodes = build();
    auto& picture = nodes.group.add<Sprite>(SpriteFrame(halves, left));
    picture.setPosition(60, 20);
    settle(nodes);
    struct Step {
        const char* change;
        SpriteFrame to;
        std::size_t written;  ///< of the quads, when nothing else changes
    };
    const Step steps[] = {
        {"the other half", {halves, right}, 1},
        {"the first half again", {halves, left}, 1},
        {"another texture", {other}, 1},
        {"the texture of the halves again", {halves, right}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        picture.setFrame(step.to);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.quadsWrittenLastFrame(), step.written);
        // And again while everything moves, tinted too.
        moveAll(nodes, 0.75f);
        picture.setFrame(SpriteFrame(halves, left));
        picture.setColor({0, 200, 100});
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        picture.setColor(kWhite);
    }
}

TEST_F(ReplayTest, AMovingPictureIsPlacedToTheBitAsARebuildPlacesItWhateverPlacesIt) {
    // Numbers that round, so that a product worked out in another order, or a lane that takes another's number, shows
    // in the corners: a scale of its own, mirrored or not, an anchor off its centre and a parent that scales, each
    // moved by fractions of a point. Each stands near the view's corner, across its edges, so that what it is placed
    // by stays small and keeps the last bits of the products, and it comes into view and leaves it.
    struct Case {
        const char* what;
        Vec2 scale;
        Vec2 anchor;
        float parentScale;
        Vec2 at;
    };
    const Case cases[] = {
        {"scaled, off its centre", {1.7f, 0.3f}, {0.3f, 0.85f}, 1, {12.3f, 3.7f}},
        {"mirrored across", {-1.1f, 1.3f}, {0.2f, 0.6f}, 1, {-4.5f, 10.9f}},
        {"under a parent that scales", {0.9f, 1.13f}, {0.7f, 0.1f}, 1.3f, {14.7f, 2.3f}},
        {"mirrored up", {1.05f, -1.35f}, {0.5f, 0.45f}, 1.1f, {12.6f, -9.8f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        director.clearScene();
        const Nodes nodes = build();
        Node& parent = scene().add();
        parent.setPosition(0.25f, 0.15f);
        parent.setScale(test.parentScale);
        auto& picture = parent.add<Sprite>("dot.png");
        // Stretched to sides that no product with them leaves exact.
        picture.setContentSize({23, 17});
        picture.setScale(test.scale.x, test.scale.y);
        picture.setAnchor(test.anchor);
        picture.setPosition(test.at);
        settle(nodes);
        for (int frames = 0; frames < 24; ++frames) {
            SCOPED_TRACE(testing::Message() << "frame " << frames);
            const float by = frames < 12 ? -0.37f : 0.37f;
            picture.setPosition(picture.position() + Vec2(by, by / 3));
            if (frames % 3 == 0) parent.setPosition(parent.position() + Vec2(-0.061f, 0.029f));
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, AWidgetThatLooksTheSamePressedIsNoChangeWhenTouched) {
    const Nodes nodes = build();
    auto& image = scene().add<ImageView>("dot.png");
    image.setPosition(200, 50);
    image.setTouchEnabled(true);
    settle(nodes);
    const Vec2 at = image.worldBox().center();
    input().touchBegan(at);
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    input().touchEnded(at);
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
}

TEST_F(ReplayTest, ANumberInABitmapFontIsDrawnAnewWhenItChanges) {
    const Nodes nodes = build();
    auto& number = scene().add<BitmapText>("12", "digits.fnt");
    number.setPosition(200, 150);
    settle(nodes);
    number.setString("12");
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);
    for (const char* shown : {"21", "211", "1"}) {
        number.setString(shown);
        EXPECT_EQ(frame(), "");
        settle(nodes);
    }
}

TEST_F(ReplayTest, SettingWhatANodeAlreadyHasIsNoChange) {
    const Nodes nodes = build();
    auto& image = scene().add<ImageView>("dot.png");
    image.setPosition(200, 50);
    image.setRotation(10);
    auto& rich = scene().add<RichText>();
    rich.setElements({{.text = "ab"}});
    settle(nodes);
    // Each would send the frame to a rebuild if it were taken as a change.
    nodes.label.setString("123");
    nodes.label.setTextColor(nodes.label.textColor());
    nodes.label.setHorizontalAlignment(nodes.label.horizontalAlignment());
    nodes.label.setStyle(nodes.label.style());
    nodes.label.setFontSize(nodes.label.fontSize());
    nodes.label.setContentSize(nodes.label.box());
    nodes.picture.setFlippedX(false);
    nodes.picture.setGray(false);
    nodes.picture.setBlend({});
    nodes.picture.setZOrder(nodes.picture.zOrder());
    nodes.group.setClipping(false);
    nodes.group.setCascadeOpacity(false);
    nodes.inner.setRotation(0);
    nodes.inner.setTexture("dot.png");
    image.setRotation(10);
    image.setFrame(image.frame());
    rich.setElements({{.text = "ab"}});
    rich.setMaxWidth(rich.maxWidth());
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);
}

TEST_F(ReplayTest, AButtonPressedAndLetGoIsDrawnAsARebuildDrawsIt) {
    const Nodes nodes = build();
    // One that shrinks as it is pressed, and one that shows another picture.
    auto& shrinking = nodes.group.add<Button>("dot.png");
    shrinking.setPosition(60, 0);
    shrinking.setTitleText("ok");
    auto& pictured = scene().add<Button>("dot.png");
    pictured.loadTexturePressed("other.png");
    pictured.setPosition(250, 60);
    pictured.setTitleText("go");
    settle(nodes);
    for (Button* button : {&shrinking, &pictured}) {
        SCOPED_TRACE(button->titleText());
        const Vec2 at = button->worldBox().center();
        input().touchBegan(at);
        for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
        input().touchEnded(at);
        EXPECT_EQ(frame(), "");
        settle(nodes);
    }
}

TEST_F(ReplayTest, AButtonHeldDownAndGivenOrRobbedOfItsPressedPictureIsDrawnAsARebuildDrawsIt) {
    const Nodes nodes = build();
    auto& button = nodes.group.add<Button>("dot.png");
    button.setPosition(60, 0);
    button.loadTexturePressed("other.png");
    settle(nodes);
    const Vec2 at = button.worldBox().center();
    input().touchBegan(at);
    for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
    // Robbed of it, it shrinks and darkens instead; given it again, it shows it.
    for (const char* pressed : {"", "other.png", "dot.png"}) {
        SCOPED_TRACE(testing::Message() << "pressed picture \"" << pressed << "\"");
        button.loadTexturePressed(pressed);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(frame(), "");
    }
    input().touchEnded(at);
    EXPECT_EQ(frame(), "");
}

TEST_F(ReplayTest, AnInvisibleButtonHeldDownShrinksAsARebuildDrawsItOnceItShows) {
    // Invisible, it takes touches without shrinking; shown while still held, it shrinks, and faded out again, it
    // stops.
    const Nodes nodes = build();
    auto& button = nodes.group.add<Button>("dot.png");
    button.setPosition(60, 0);
    button.setTitleText("ok");
    button.setOpacity(0);
    settle(nodes);
    const Vec2 at = button.worldBox().center();
    input().touchBegan(at);
    for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
    for (const int opacity : {128, 0, 255}) {
        SCOPED_TRACE(testing::Message() << "opacity " << opacity);
        button.setOpacity(opacity);
        for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
    }
    input().touchEnded(at);
    EXPECT_EQ(frame(), "");
}

TEST_F(ReplayTest, AButtonsTitleHiddenWhenRecordedShowsWhereTheButtonPlacesIt) {
    const Nodes nodes = build();
    auto& button = nodes.group.add<Button>("dot.png");
    button.setContentSize({60, 30});
    button.setPosition(60, 0);
    button.setTitleText("ok");
    button.title().setVisible(false);
    settle(nodes);
    for (const bool visible : {true, false, true}) {
        SCOPED_TRACE(testing::Message() << "shown " << visible);
        button.title().setVisible(visible);
        EXPECT_EQ(frame(), "");
        for (int frames = 0; frames < 2; ++frames) {
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, AButtonTitledAfterItWasRecordedUntitledShowsItsTitle) {
    const Nodes nodes = build();
    auto& button = nodes.group.add<Button>("dot.png");
    button.setContentSize({60, 30});
    button.setPosition(60, 0);
    settle(nodes);
    for (const char* title : {"Unlock", "", "Use", "Unlock"}) {
        SCOPED_TRACE(testing::Message() << "titled \"" << title << "\"");
        button.setTitleText(title);
        EXPECT_EQ(frame(), "");
        for (int frames = 0; frames < 2; ++frames) {
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, TurnedPartsArePlacedAgainFromThePoseAndComeAndGoInPlace) {
    writeFigure();
    struct Case {
        const char* change;
        std::function<void(SkeletonAnimation&, Node& turned)> make;
    };
    const Case cases[] = {
        {"a pose that changes", [](SkeletonAnimation& figure, Node&) { figure.setAnimation(0, "wave", true); }},
        {"a part that blinks out and fades",
         [](SkeletonAnimation& figure, Node&) { figure.setAnimation(0, "blink", true); }},
        // Each of the two clips leaves the looks as they are while it plays, but the second fades a part.
        {"a clip that holds a part faded, after one that only moves the parts",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "nod", false);
             figure.addAnimation(0, "faded", true);
         }},
        {"a tint",
         [](SkeletonAnimation& figure, Node&) {
             figure.setColor({0, 200, 100});
         }},
        {"a figure that leaves the view",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "wave", true);
             figure.setPosition(400, 60);
         }},
        {"a figure hidden", [](SkeletonAnimation& figure, Node&) { figure.setVisible(false); }},
        {"a figure paused, that only moves with its group",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "wave", true);
             figure.pause();
         }},
        {"a figure mirrored and scaled as it waves",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "wave", true);
             figure.setScale(-1.5f, 0.75f);
         }},
        {"a figure turned as it waves",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "wave", true);
             figure.setRotation(30);
         }},
        // Near the view's edges, where a figure may show only some of its parts or none, and come back into view.
        {"a figure at the view's left edge, waving its hand out of it",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "wave", true);
             figure.setPosition(-123, -30);
         }},
        {"a figure mirrored beyond the view's left edge, waving its hand into it",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "wave", true);
             figure.setScale(-1, 1);
             figure.setPosition(-115, -30);
         }},
        {"a figure upside down below the view, rising into it with its group",
         [](SkeletonAnimation& figure, Node&) {
             figure.setAnimation(0, "wave", true);
             figure.setScale(-1.5f, -0.75f);
             figure.setPosition(-40, -103);
         }},
        {"a picture that turns, given another",
         [](SkeletonAnimation&, Node& turned) { static_cast<ImageView&>(turned).loadTexture("other.png"); }},
        {"a picture that turns, faded", [](SkeletonAnimation&, Node& turned) { turned.setOpacity(70); }},
        // Only moved, with its group: across the view's edges, where its quad comes and goes.
        {"a picture that turns, brought into view by its group",
         [](SkeletonAnimation&, Node& turned) { turned.setPosition(-118, 0); }},
        {"a picture that turns, taken out of view by its group",
         [](SkeletonAnimation&, Node& turned) { turned.setPosition(209, 0); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        director.clearScene();
        const Nodes nodes = build();
        auto& figure = nodes.group.addChild(SkeletonAnimation::create("figure.json", "figure.atlas"));
        figure.setPosition(-40, -30);
        auto& turned = nodes.group.add<ImageView>("dot.png");
        turned.setRotation(30);
        settle(nodes);
        const std::size_t quads = director.buildDrawList().quads().size();

        test.make(figure, turned);
        for (int frames = 0; frames < 12; ++frames) {
            step();
            // The group that holds them moves by turns.
            if (frames % 3 == 0) moveAll(nodes, 1);
            EXPECT_EQ(frame(), "") << "in frame " << frames;
            EXPECT_TRUE(director.replayedLastFrame());
        }
        // Back as it was recorded.
        figure.setAnimation(0, "wave", false);
        figure.setPosition(-40, -30);
        figure.setVisible(true);
        turned.setPosition(0, 0);
        for (int frames = 0; frames < 2; ++frames) {
            step();
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
        EXPECT_EQ(director.buildDrawList().quads().size(), quads);
    }
}

TEST_F(ReplayTest, AFigureOfMorePartsThanItsFirstEntryCountsIsPlacedAgainWhole) {
    // 300 hands on one bone: more pictures of one node than the record counts on its first entry.
    constexpr int kSlots = 300;
    std::string slots;
    for (int slot = 0; slot < kSlots; ++slot) {
        slots += fmt::format(R"({}{{"name": "s{}", "part": "hand", "bone": "body"}})", slot == 0 ? "" : ",", slot);
    }
    writePicture("figure.png", Image(2 * kSide, kSide, kWhite));
    dir.write("figure.atlas", kFigureAtlas);
    dir.write("crowd.json", fmt::format(R"({{"size": [40, 40], "origin": [10, 40],
        "bones": [{{"name": "body", "at": [10, 40]}}], "slots": [{}],
        "animations": [{{"name": "sway", "duration": 1, "ease": "linear", "bones": {{"body": {{"rotate": [0, 90]}}}}}}]}})",
                                        slots));
    const Nodes nodes = build();
    auto& figure = nodes.group.addChild(SkeletonAnimation::create("crowd.json", "figure.atlas"));
    figure.setPosition(-40, -30);
    settle(nodes);
    figure.setAnimation(0, "sway", true);
    for (int frames = 0; frames < 6; ++frames) {
        step();
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "") << "in frame " << frames;
        EXPECT_TRUE(director.replayedLastFrame());
    }
    EXPECT_GT(director.buildDrawList().quads().size(), std::size_t{kSlots});
}

TEST_F(ReplayTest, WhatTurnsOutOfSightLetsTheRestBeRecordedAndShowsAsItNowStands) {
    // Hidden from the start, as a screen that another covers, and hidden after the record was made.
    for (const bool hiddenFirst : {true, false}) {
        SCOPED_TRACE(hiddenFirst ? "hidden from the start" : "hidden after");
        director.clearScene();
        const Nodes nodes = build();
        Node& covered = scene().add();
        covered.setPosition(200, 40);
        auto& turning = covered.add<Sprite>("dot.png");
        covered.setVisible(!hiddenFirst);
        if (!hiddenFirst) settle(nodes);
        covered.setVisible(false);
        // Turned in every frame, so that no frame passes without it.
        for (int frames = 1; frames < 5; ++frames) {
            turning.setRotation(static_cast<float>(frames) * 10);
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
        }
        EXPECT_TRUE(director.replayedLastFrame());
        covered.setVisible(true);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.buildDrawList().quads().size(), 8u);
    }
}

TEST_F(ReplayTest, ABoxTickedAndUntickedIsDrawnAsARebuildDrawsIt) {
    const Nodes nodes = build();
    auto& box = scene().add<CheckBox>();
    box.loadTexture("dot.png");
    box.loadTextureMark("other.png");
    box.setPosition(250, 60);
    settle(nodes);
    const Vec2 at = box.worldBox().center();
    for (const bool ticked : {true, false}) {
        input().touchBegan(at);
        input().touchEnded(at);
        ASSERT_EQ(box.isSelected(), ticked);
        EXPECT_EQ(frame(), "");
        settle(nodes);
    }
    box.setSelected(true);
    EXPECT_EQ(frame(), "");
}

TEST_F(ReplayTest, ASpoiledRecordIsCountedOnceByWhatSpoiledIt) {
    const auto spoiledBy = [](std::string_view why) {
        const auto counted = FrameRecord::spoils().find(why);
        return counted == FrameRecord::spoils().end() ? 0 : counted->second;
    };
    const std::uint64_t clipped = spoiledBy("a turned clip");
    const std::uint64_t drawn = spoiledBy("kingdom::DrawNode");
    const Nodes nodes = build();
    Node& turned = scene().add();
    turned.setContentSize({20, 20});
    turned.setRotation(30);
    turned.setClipping(true);
    scene().add<DrawNode>().drawCircle({}, 5, kWhite);
    for (int frames = 0; frames < 4; ++frames) {
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
    }
    // The turned clip comes first and spoils the record; one that spoils is not recorded again until it changes.
    EXPECT_EQ(spoiledBy("a turned clip"), clipped + 1);
    turned.setClipping(false);
    for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
    EXPECT_EQ(spoiledBy("kingdom::DrawNode"), drawn + 1);
}

TEST_F(ReplayTest, WhatWasHiddenWhenRecordedShowsAgainInPlaceWhereTheRecordFollowsIt) {
    struct Case {
        const char* hidden;
        Node& (*of)(const Nodes&);
        bool patched;
        std::size_t written;  ///< in the frame that shows it: its own quads, and none after them
    };
    const Case cases[] = {
        {"a picture", [](const Nodes& nodes) -> Node& { return nodes.picture; }, true, 1},
        {"a picture in a group", [](const Nodes& nodes) -> Node& { return nodes.inner; }, true, 1},
        // Drawn apart to be recorded.
        {"a label", [](const Nodes& nodes) -> Node& { return nodes.label; }, true, 3},
        {"a group", [](const Nodes& nodes) -> Node& { return nodes.group; }, true, 3},
        {"a group that holds a hidden label",
         [](const Nodes& nodes) -> Node& {
             nodes.innerLabel.setVisible(false);
             return nodes.group;
         },
         true, 1},
        {"a text with a picture among its words",
         [](const Nodes& nodes) -> Node& {
             auto& text = nodes.group.add<RichText>();
             text.setElements({{.text = "a"}, {.image = "other.png"}});
             return text;
         },
         true, 2},
        // Its shape, its content and the quad that lowers it come back together.
        {"a stencil clip",
         [](const Nodes& nodes) -> Node& {
             auto& head = nodes.group.add<ClippingNode>(std::make_unique<Sprite>("other.png"));
             head.add<Sprite>("dot.png").setPosition(3, 0);
             return head;
         },
         true, 3},
        // Too many to be drawn apart in every frame that is recorded: recorded where it stands once it shows.
        {"a group of many nodes",
         [](const Nodes& nodes) -> Node& {
             Node& many = nodes.group.add();
             for (int index = 0; index < 40; ++index) many.add<Sprite>("dot.png").setPosition(2.0f * index, 0);
             return many;
         },
         true, 40},
        // What the record cannot follow spoils it only once it shows.
        {"a node that draws shapes of its own",
         [](const Nodes& nodes) -> Node& {
             auto& shapes = nodes.group.add<DrawNode>();
             shapes.drawCircle({}, 5, kWhite);
             return shapes;
         },
         false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hidden);
        director.clearScene();
        const Nodes nodes = build();
        Node& node = test.of(nodes);
        node.setVisible(false);
        settle(nodes);
        // Moved and repainted while hidden, it shows where it now stands and as it now looks.
        node.setPosition(node.position() + Vec2(7, 3));
        node.setOpacity(90);
        EXPECT_EQ(frame(), "");
        node.setVisible(true);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), test.patched);
        if (!test.patched) continue;
        EXPECT_EQ(director.quadsWrittenLastFrame(), test.written);
        for (const bool visible : {false, true}) {
            node.setVisible(visible);
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, AChildAddedHiddenIsRecordedWhereItStandsOnceItShows) {
    // As a list adds the rows that it builds ahead: the child is added hidden, and shown some frames later, to a
    // tinted holder that passes on its opacity and not its tint, between a picture before it and a node of boxes
    // after it. The holder's last child, it ends where its holder does.
    std::vector<ShownLater> cases = shownLaterOfEachKind();
    cases.push_back({"a group of more nodes than are drawn apart",
                     [](Node& holder) -> Node& {
                         Node& many = holder.add();
                         for (int index = 0; index < 40; ++index) {
                             many.add<Sprite>("dot.png").setPosition(2.0f * index, 0);
                         }
                         return many;
                     },
                     40});
    for (const ShownLater& test : cases) {
        SCOPED_TRACE(test.what);
        auto [holder, after] = buildHolder();
        holder.setCascadeOpacity(true);
        holder.setColor({200, 40, 40});
        holder.setOpacity(160);
        holder.add<Sprite>("dot.png");
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());

        Node& added = test.add(holder);
        added.setVisible(false);
        added.setPosition(30, 20);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        holder.setPosition(holder.position() + Vec2(2, 1));
        EXPECT_EQ(frame(), "");
        added.setVisible(true);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.quadsWrittenLastFrame(), test.quads);
        // What the record keeps after it, read again: the holder passed over while hidden, and the boxes after it
        // placed from their edges.
        for (const bool visible : {false, false, true}) {
            holder.setVisible(visible);
            after.setPosition(after.position() + Vec2(0, 3));
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
        for (const bool visible : {false, true}) {
            added.setVisible(visible);
            holder.setPosition(holder.position() + Vec2(-2, 1));
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, WhatIsHiddenWithinARowRecordedWhereItStandsIsRecordedInTurnOnceItShows) {
    // A row added hidden, as a list adds the rows that it builds ahead, holding a picture that shows and a part hidden
    // itself, as a row's badge that its message does not show: the row is recorded where it stands once it shows, and
    // the part once it shows in its turn, before boxes that stay put.
    std::vector<ShownLater> cases = shownLaterOfEachKind();
    cases.push_back({"a picture widget", [](Node& row) -> Node& { return row.add<ImageView>("dot.png"); }, 1});
    for (const ShownLater& test : cases) {
        SCOPED_TRACE(test.what);
        auto [holder, after] = buildHolder();
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());

        Node& row = holder.add();
        row.setPosition(20, 10);
        row.add<Sprite>("other.png").setPosition(80, 0);
        Node& part = test.add(row);
        part.setPosition(30, 20);
        part.setVisible(false);
        row.setVisible(false);
        EXPECT_EQ(frame(), "");
        row.setVisible(true);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.quadsWrittenLastFrame(), 1u);
        holder.setPosition(holder.position() + Vec2(2, 1));
        EXPECT_EQ(frame(), "");
        part.setVisible(true);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.quadsWrittenLastFrame(), test.quads);
        // Its record read again: hidden and shown where it moved meanwhile, and the boxes after it placed from their
        // edges.
        for (const bool visible : {false, true, false, true}) {
            part.setVisible(visible);
            part.setPosition(part.position() + Vec2(1, 2));
            after.setPosition(after.position() + Vec2(0, 3));
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, AFrameInWhichManyNodesLeftOutShowBuildsTheListAnew) {
    // Groups hidden when recorded, each of more nodes than are drawn apart: a few shown in one frame are recorded
    // where they stand, and so many that putting each record in place would read the rest of the record as often
    // build the frame anew.
    struct Case {
        int shown;
        bool replayed;
    };
    for (const Case test : {Case{3, true}, Case{40, false}}) {
        SCOPED_TRACE(testing::Message() << test.shown << " shown");
        director.clearScene();
        std::vector<Node*> groups;
        for (int index = 0; index < 40; ++index) {
            Node& group = scene().add();
            group.setPosition(7.0f * static_cast<float>(index), 10);
            for (int picture = 0; picture < 40; ++picture) group.add<Sprite>("dot.png").setPosition(0, 4.0f * picture);
            group.setVisible(false);
            groups.push_back(&group);
        }
        scene().add<ColorLayer>(kWhite, Size(6, 6)).setPosition(200, 150);
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
        for (int index = 0; index < test.shown; ++index) groups[static_cast<std::size_t>(index)]->setVisible(true);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), test.replayed);
        for (Node* group : groups) group->setPosition(group->position() + Vec2(0, 1));
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
    }
}

TEST_F(ReplayTest, SubtreesPutInPlaceInOneFrameLeaveARecordThatTheFramesAfterFollow) {
    // Holders side by side, the second holding a third as its last child, each with a picture, a box, a label and a
    // group hidden when recorded. In one frame some of them record a subtree in place: the hidden group shown, which
    // takes more entries than the one that stood for it; a group with a box added at the end, where nothing stood and
    // the child before ends; or the box taken out. What lies between and after them then moves by what all those
    // before it changed, one way or the other, up to holders after them that nothing changes. The frames after read
    // every number that the record keeps: all moved, each holder hidden and shown, with all the boxes moved.
    enum class Change { Shown, Added, Removed };
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, Change>> changes;  ///< by holder: the first, the second, its inner, the last
    };
    const Case cases[] = {
        {"one shown and one added after it", {{0, Change::Shown}, {3, Change::Added}}},
        {"one added and one taken out after it", {{0, Change::Added}, {3, Change::Removed}}},
        {"one taken out and one shown after it", {{0, Change::Removed}, {3, Change::Shown}}},
        {"two taken out", {{0, Change::Removed}, {1, Change::Removed}}},
        {"one shown and one added at the end of the holder after it", {{1, Change::Shown}, {2, Change::Added}}},
        {"one added at the end of a holder that ends where its own holder does", {{2, Change::Added}}},
        {"one taken out of the inner holder and one added after its holder",
         {{2, Change::Removed}, {3, Change::Added}}},
        {"in every holder", {{0, Change::Shown}, {1, Change::Removed}, {2, Change::Added}, {3, Change::Added}}},
        {"in every holder, the other way",
         {{0, Change::Removed}, {1, Change::Added}, {2, Change::Shown}, {3, Change::Removed}}},
    };
    struct Holder {
        Node* node;
        Node* box;
        Node* hidden = nullptr;
    };
    const auto fill = [](Node& node) {
        node.add<Sprite>("dot.png");
        Holder holder{&node, &node.add<ColorLayer>(kWhite, Size(6, 6))};
        holder.box->setPosition(25, 0);
        node.add<Text>("ab").setPosition(0, 25);
        return holder;
    };
    // Added once the scene is recorded, as a list adds the rows that it builds ahead, so that it is left out of the
    // record until it shows.
    const auto addHidden = [](Holder& holder) {
        holder.hidden = &holder.node->add();
        holder.hidden->setPosition(30, 30);
        holder.hidden->add<Sprite>("other.png");
        holder.hidden->add<Text>("1").setPosition(0, 20);
        holder.hidden->setVisible(false);
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        director.clearScene();
        std::vector<Holder> holders;
        for (const float x : {10.0f, 80.0f, 200.0f}) {
            Node& node = scene().add();
            node.setPosition(x, 20);
            holders.push_back(fill(node));
        }
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        for (Holder& holder : holders) addHidden(holder);
        Node& inner = holders[1].node->add();
        inner.setPosition(0, 70);
        holders.insert(holders.begin() + 2, fill(inner));
        addHidden(holders[2]);
        // And two after them all that nothing changes, whose numbers the record reads past every subtree, the second
        // stepped to from the first while the first is hidden.
        for (const float y : {100.0f, 150.0f}) {
            Node& last = scene().add();
            last.setPosition(220, y);
            holders.push_back(fill(last));
        }
        for (int frames = 0; frames < 2; ++frames) {
            ASSERT_EQ(frame(), "");
            ASSERT_TRUE(director.replayedLastFrame());
        }

        for (const auto& [index, change] : test.changes) {
            Holder& holder = holders[index];
            if (change == Change::Shown) holder.hidden->setVisible(true);
            if (change == Change::Removed) std::exchange(holder.box, nullptr)->removeFromParent();
            if (change == Change::Added) {
                Node& added = holder.node->add();
                added.setPosition(50, 5);
                added.add<ColorLayer>(kWhite, Size(4, 4));
                added.add<Sprite>("other.png").setPosition(0, 10);
            }
        }
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        for (const Holder& holder : holders) holder.node->setPosition(holder.node->position() + Vec2(1, 2));
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        for (const Holder& hidden : holders) {
            // Hidden for two frames: in the second, its subtree is stepped past by the numbers that its group keeps.
            for (const bool visible : {false, false, true}) {
                hidden.node->setVisible(visible);
                for (const Holder& holder : holders) {
                    if (holder.box != nullptr) holder.box->setPosition(holder.box->position() + Vec2(0, 1));
                }
                EXPECT_EQ(frame(), "");
                EXPECT_TRUE(director.replayedLastFrame());
            }
        }
    }
}

TEST_F(ReplayTest, ManyChangesInEachFrameAreWrittenAsAFullRebuildDrawsThem) {
    // Groups of pictures and labels of which a few change each frame in every way that is patched in place, so that
    // quads come and go among the batches of two pictures and the glyphs.
    writePicture("halves.png", Image(2 * kSide, kSide, kWhite));
    constexpr int kGroups = 3;
    constexpr int kPerGroup = 12;
    std::vector<Node*> nodes;
    for (int group = 0; group < kGroups; ++group) {
        Node& holder = scene().add();
        holder.setPosition(40.0f + 90 * group, 20);
        nodes.push_back(&holder);
        for (int index = 0; index < kPerGroup; ++index) {
            Node& node = index % 4 == 3 ? static_cast<Node&>(holder.add<Text>("x" + std::to_string(index)))
                                        : holder.add<Sprite>(index % 4 == 2 ? "dot.png" : "halves.png");
            node.setPosition(static_cast<float>(index % 3) * 25, static_cast<float>(index / 3) * 30);
            nodes.push_back(&node);
        }
    }
    Random random{7};
    int replayed = 0;
    constexpr int kFrames = 300;
    for (int step = 0; step < kFrames; ++step) {
        for (int change = 0; change < 3; ++change) {
            Node& node = *nodes[static_cast<std::size_t>(random.between(0, static_cast<int>(nodes.size()) - 1))];
            auto* sprite = dynamic_cast<Sprite*>(&node);
            switch (random.between(0, 5)) {
                case 0: node.setVisible(!node.isVisible()); break;
                case 1: node.setColor({static_cast<std::uint8_t>(random.between(0, 255)), 128, 255}); break;
                case 2: node.setOpacity(random.chance(0.3) ? 0 : random.between(1, 255)); break;
                case 3:
                    if (sprite) sprite->setTexture(random.chance(0.5) ? "dot.png" : "other.png");
                    break;
                case 4:
                    if (sprite && sprite->texture()->name().ends_with("halves.png")) {
                        sprite->setFrame({sprite->texture(), {random.chance(0.5) ? kSide : 0.0f, 0, kSide, kSide}});
                    }
                    break;
                default:
                    // Out of view and back.
                    node.setPosition(node.position() + Vec2(random.chance(0.5) ? 400.0f : -400.0f, 0));
                    break;
            }
        }
        for (Node* node : nodes) node->setPosition(node->position() + Vec2(0, step % 2 == 0 ? 1.0f : -1.0f));
        ASSERT_EQ(frame(), "") << "in frame " << step;
        replayed += director.replayedLastFrame() ? 1 : 0;
    }
    EXPECT_GT(replayed, kFrames * 9 / 10);
}

TEST_F(ReplayTest, ChildrenThatComeAndGoAmongGroupsInManyFramesAreDrawnAsAFullRebuildDrawsThem) {
    // Holders of each kind that the record follows: the scene, a plain group, one that clips to its box, one that
    // culls its children with a group inside it, a scroll view that scrolls, a list that arranges what it holds, and
    // a stencil's content. Each frame a few pictures, labels, buttons and groups of pictures are added, taken out, put
    // elsewhere in the order or under another holder, hidden, retitled or sent out of view, and holders hidden and
    // shown, while the holders move: children come and go at either end of a holder and between those that stay, and
    // a node may be made where a removed one stood.
    Node& plain = scene().add();
    Node& clipping = scene().add();
    clipping.setContentSize({120, 80});
    clipping.setClipping(true);
    clipping.setPosition(150, 20);
    Node& culling = scene().add();
    culling.setCullsChildren(true);
    culling.setPosition(20, 110);
    Node& nested = culling.add();
    nested.setPosition(30, 10);
    auto& scrolled = scene().add<ScrollView>();
    scrolled.setContentSize({100, 80});
    scrolled.setInnerSize({100, 300});
    scrolled.setPosition(180, 110);
    auto& list = scene().add<ListView>();
    list.setContentSize({80, 90});
    list.setPosition(200, 0);
    Node& stencilled = scene().add<ClippingNode>(std::make_unique<Sprite>("other.png")).add();
    stencilled.setPosition(-5, -5);
    const std::vector<Node*> holders{&scene(), &plain, &clipping, &culling, &nested, &scrolled, &list, &stencilled};
    std::vector<Node*> things;
    Random random{11};
    const auto pick = [&](const auto& among) {
        return static_cast<std::size_t>(random.between(0, static_cast<int>(among.size()) - 1));
    };
    const auto put = [&](std::unique_ptr<Node> node) {
        return &holders[pick(holders)]->addChild(std::move(node), random.between(-1, 1));
    };
    const auto addThing = [&] {
        std::unique_ptr<Node> node;
        const int kind = random.between(0, 9);
        if (kind < 3) {
            node = std::make_unique<Text>(random.chance(0.5) ? "ab" : "abc");
        } else if (kind < 5) {
            // A group of its own pictures, which comes and goes whole.
            node = std::make_unique<Node>();
            for (int picture = random.between(1, 3); picture > 0; --picture)
                node->add<Sprite>("dot.png").setPosition(static_cast<float>(picture) * 12, 0);
        } else if (kind < 6) {
            node = std::make_unique<Button>("dot.png");
            static_cast<Button&>(*node).setTitleText("12");
        } else {
            node = std::make_unique<Sprite>(random.chance(0.5) ? "dot.png" : "other.png");
        }
        node->setPosition(static_cast<float>(random.between(-30, 280)), static_cast<float>(random.between(-20, 190)));
        things.push_back(put(std::move(node)));
    };
    for (int thing = 0; thing < 24; ++thing) addThing();
    ASSERT_EQ(frame(), "");
    int replayed = 0;
    constexpr int kFrames = 400;
    for (int step = 0; step < kFrames; ++step) {
        for (int change = random.between(0, 3); change > 0; --change) {
            const int what = random.between(0, 8);
            if (what == 0 || things.empty()) {
                addThing();
                continue;
            }
            const std::size_t index = pick(things);
            Node& node = *things[index];
            switch (what) {
                case 1:
                    node.removeFromParent();
                    things.erase(things.begin() + static_cast<std::ptrdiff_t>(index));
                    break;
                case 2: node.setZOrder(random.between(-1, 1)); break;
                case 5:
                    if (auto* label = dynamic_cast<Text*>(&node)) label->setString(random.chance(0.5) ? "a" : "abc");
                    break;
                case 6: holders[pick(holders)]->setVisible(random.chance(0.7)); break;
                case 7: node.setPosition(node.position() + Vec2(0, random.chance(0.5) ? 300.0f : -300.0f)); break;
                case 3: things[index] = put(node.detach()); break;
                default: node.setVisible(!node.isVisible()); break;
            }
        }
        scrolled.scrollTo(scrolled.innerPosition() + Vec2(0, step % 2 == 0 ? 3.0f : -3.0f), 0);
        for (Node* holder : {&plain, &clipping, &culling}) {
            holder->setPosition(holder->position() + Vec2(step % 2 == 0 ? 1.0f : -1.0f, 0));
        }
        ASSERT_EQ(frame(), "") << "in frame " << step;
        replayed += director.replayedLastFrame() ? 1 : 0;
    }
    EXPECT_GT(replayed, kFrames / 4);
}

TEST_F(ReplayTest, QuadsDroppedAndAddedInOneFrameStandWhereARebuildPutsThem) {
    // A row of pictures of two materials with a label among them, all moving, so that every quad behind the first
    // change is written again where it now stands: batches a a | b | label | b | a a | b.
    const char* const row = "aab.baab";
    std::vector<Node*> things;
    for (const char* thing = row; *thing != 0; ++thing) {
        Node& node = *thing == '.' ? static_cast<Node&>(scene().add<Text>("12"))
                                   : scene().add<Sprite>(*thing == 'a' ? "dot.png" : "other.png");
        node.setPosition(20.0f + 30 * static_cast<float>(things.size()), 50);
        things.push_back(&node);
    }
    struct Case {
        const char* changes;
        std::vector<std::size_t> hidden;   ///< before the frame of the changes
        std::vector<std::size_t> toggled;  ///< shown or hidden in it, and back in the next
    };
    const Case cases[] = {
        {"dropped at the start and added at the end", {7}, {0, 7}},
        {"added at the start and dropped at the end", {0}, {0, 7}},
        {"a drop and then a label added", {3}, {1, 3}},
        {"a label added and then a drop", {3}, {3, 5}},
        {"a lone batch dropped, so that the two beside it are one, and one added after it", {6}, {2, 6}},
        {"one added where a batch ends and one dropped where the next begins", {1}, {1, 2}},
        {"all dropped", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"drops and additions taking turns", {1, 3, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"on both sides of the run between them, which stays where it is", {}, {1, 6}},
    };
    float by = 1;
    const auto step = [&] {
        for (Node* thing : things) thing->setPosition(thing->position() + Vec2(0, by));
        by = -by;
        return frame();
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.changes);
        for (Node* thing : things) thing->setVisible(true);
        for (const std::size_t index : test.hidden) things[index]->setVisible(false);
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(step(), "");
        ASSERT_TRUE(director.replayedLastFrame());
        for (int round = 0; round < 2; ++round) {
            for (const std::size_t index : test.toggled) things[index]->setVisible(!things[index]->isVisible());
            EXPECT_EQ(step(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, PicturesThatLeaveAtOneEndAndComeAtTheOtherAreWrittenAsARebuildDrawsThemWhereverTheListLies) {
    // A window of pictures sliding along a long row, as a list that scrolls: each frame the first that shows goes and
    // the next comes at the other end, all the others moving, so that the list drifts in its room until it runs out.
    constexpr std::size_t kPictures = 300;
    constexpr std::size_t kShown = 40;
    std::vector<Node*> row;
    for (std::size_t index = 0; index < kPictures; ++index) {
        Node& picture = scene().add<Sprite>(index % 3 == 0 ? "other.png" : "dot.png");
        picture.setPosition(static_cast<float>(index % kShown) * 6, 50);
        picture.setVisible(index < kShown);
        row.push_back(&picture);
    }
    float by = 1;
    for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());
    // The list stays the director's from frame to frame.
    const QuadStore& quads = director.buildDrawList().quads();
    const std::size_t placings = quads.placings();
    for (std::size_t first = 0; first + kShown < kPictures; ++first) {
        SCOPED_TRACE(testing::Message() << "from the picture " << first);
        row[first]->setVisible(false);
        row[first + kShown]->setVisible(true);
        for (Node* picture : row) picture->setPosition(picture->position() + Vec2(0, by));
        by = -by;
        ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
    }
    EXPECT_GT(quads.placings(), placings);
}

TEST_F(ReplayTest, ABoxThatComesIntoViewOrLeavesItIsAddedOrDroppedInPlace) {
    const Nodes nodes = build();
    settle(nodes);
    const Vec2 start = nodes.picture.position();
    const Vec2 labelStart = nodes.label.position();
    // Centred on the view's right edge, the label has its last glyph beyond it.
    const Vec2 labelAtEdge{300, labelStart.y};
    struct Step {
        Vec2 picture;
        Vec2 label;
        std::size_t quads;
    };
    const Step steps[] = {
        {{400, 30}, labelStart, 6}, {{410, 30}, labelStart, 6},           {start, labelStart, 7},
        {start, labelAtEdge, 6},    {start, labelAtEdge + Vec2(1, 0), 6}, {start, labelStart, 7},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "the picture at " << step.picture << ", the label at " << step.label);
        nodes.picture.setPosition(step.picture);
        nodes.label.setPosition(step.label);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.buildDrawList().quads().size(), step.quads);
    }
}

TEST_F(ReplayTest, ALabelWhoseTintAloneChangesIsWrittenAsARebuildDrawsItWhateverItsGlyphsShow) {
    // Glyphs of colours of their own, one of them so faint that a faded tint leaves it out; a label of more glyphs
    // than an entry holds, which stands across the view's left edge; and a turned one.
    auto& coloured = scene().add<Text>("abcd");
    coloured.setPosition(40, 40);
    coloured.setGlyphColor(1, {0, 128, 255});
    coloured.setGlyphColor(2, Color(255, 255, 255, 3));
    auto& wide = scene().add<Text>(std::string(80, 'x'));
    wide.setPosition(-150, 100);
    wide.setGlyphColor(70, {255, 0, 255});
    auto& turned = scene().add<Text>("turned");
    turned.setPosition(200, 60);
    turned.setRotation(30);
    for (int frames = 0; frames < 3; ++frames) {
        wide.setPosition(wide.position() + Vec2(0, 1));
        ASSERT_EQ(frame(), "");
    }
    ASSERT_TRUE(director.replayedLastFrame());

    struct Step {
        const char* change;
        std::function<void()> make;
        bool replays = true;
    };
    const Step steps[] = {
        {"all tinted",
         [&] {
             for (Text* label : {&coloured, &wide, &turned}) label->setColor({255, 60, 0});
         }},
        {"faded, the faint glyph still in", [&] { coloured.setOpacity(200); }},
        // A glyph that the tint alone takes out or brings back is drawn by a rebuild.
        {"faded so far that the faint glyph goes", [&] { coloured.setOpacity(40); }, false},
        {"back in full, and it comes back", [&] { coloured.setOpacity(255); }, false},
        {"tinted once more",
         [&] {
             coloured.setColor({200, 200, 0});
         }},
        {"tinted while it moves within the view",
         [&] {
             wide.setColor({0, 255, 0});
             wide.setPosition(wide.position() + Vec2(0, 3));
         }},
        {"tinted while glyphs come into view",
         [&] {
             wide.setColor({0, 0, 255});
             wide.setPosition(wide.position() + Vec2(25, 0));
         }},
        {"tinted while glyphs leave it",
         [&] {
             wide.setColor({9, 9, 9});
             wide.setPosition(wide.position() - Vec2(40, 0));
         }},
        {"turned and tinted while it moves",
         [&] {
             turned.setOpacity(90);
             turned.setPosition(turned.position() + Vec2(1.5f, 2));
         }},
        {"white again",
         [&] {
             for (Text* label : {&coloured, &wide, &turned}) label->setColor(kWhite);
         }},
        {"no opacity at all", [&] { coloured.setOpacity(0); }},
        {"seen again", [&] { coloured.setOpacity(255); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), step.replays);
    }
}

TEST_F(ReplayTest, ALabelRecordedWhereItStandsIsTintedFromItsOwnGlyphsColours) {
    // Labels of glyphs of colours of their own that come into a group while the scene replays, and so are recorded
    // where they stand among its children: one where there is room for the record's copies of its glyphs, and one of
    // more glyphs than an entry holds beside it. Each is then tinted, faded and tinted back, moving all the while.
    const Nodes nodes = build();
    settle(nodes);
    auto& coloured = nodes.group.add<Text>("abc");
    coloured.setPosition(20, 10);
    coloured.setGlyphColor(0, {0, 128, 255});
    coloured.setGlyphColor(2, {255, 255, 0, 200});
    auto& wide = nodes.group.add<Text>(std::string(70, 'y'));
    wide.setPosition(-90, 30);
    wide.setGlyphColor(66, {255, 0, 255});
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    for (const Color tint : {Color(255, 60, 0), Color(90, 200, 90, 150), kWhite}) {
        SCOPED_TRACE(testing::Message() << "tinted " << int{tint.r} << ", " << int{tint.g} << ", " << int{tint.a});
        moveAll(nodes, 1);
        coloured.setColor(tint);
        coloured.setOpacity(tint.a);
        wide.setColor(tint);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
    }
}

TEST_F(ReplayTest, ANodeTurnedWhileItIsHiddenItselfIsDrawnTurnedOnceItShowsAgain) {
    // Each draws only its own boxes, so that a turn is a move of it, which the pass over a node hidden itself leaves
    // unread.
    const ShownLater kinds[] = {
        {"a label", [](Node& parent) -> Node& { return parent.add<Text>("turned"); }, 6},
        {"a picture in nine slices", addSlicedPicture, 9},
    };
    for (const ShownLater& kind : kinds) {
        SCOPED_TRACE(kind.what);
        director.clearScene();
        const Nodes nodes = build();
        Node& node = kind.add(scene());
        node.setPosition(60, 100);
        settle(nodes);
        node.setVisible(false);
        EXPECT_EQ(frame(), "");
        node.setRotation(20);
        EXPECT_EQ(frame(), "");
        node.setVisible(true);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.quadsWrittenLastFrame(), kind.quads);
    }
}

TEST_F(ReplayTest, ALabelOrWidgetCrossingTheViewsEdgeIsAnEditThatLeavesTheQuadsAfterItUnwritten) {
    // Where it is centred, from left to right: on the view's right edge, which a label's last glyph lies beyond;
    // a point further; beyond the view; well within it; on the edge again.
    const float centres[] = {300, 301, 400, 150, 300};
    struct Case {
        const char* node;
        std::function<Node&(Node&)> make;
        std::size_t written[std::size(centres)];  ///< its own quads in view, which alone are written
    };
    const Case cases[] = {
        {"a label", [](Node& parent) -> Node& { return parent.add<Text>("123"); }, {2, 2, 0, 3, 2}},
        {"a picture widget", [](Node& parent) -> Node& { return parent.add<ImageView>("dot.png"); }, {1, 1, 0, 1, 1}},
        {"a turned label",
         [](Node& parent) -> Node& {
             auto& label = parent.add<Text>("123");
             label.setRotation(20);
             return label;
         },
         {2, 2, 0, 3, 2}},
        // Drawn anew whenever it moves, so all its sectors in view are written: on the edge, each meets it at the
        // centre.
        {"a radial gauge",
         [](Node& parent) -> Node& { return parent.add<RadialProgress>("dot.png"); },
         {8, 4, 0, 8, 8}},
        // Its right column of slices leaves the view first, between the others, which stay.
        {"a picture in nine slices", addSlicedPicture, {6, 6, 0, 9, 6}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.node);
        director.clearScene();
        const Nodes nodes = build();
        Node& crossing = test.make(nodes.group.add());
        // After it, beside the scene's picture and label, pictures of two materials that stay where they are.
        for (int index = 0; index < 4; ++index) {
            scene().add<Sprite>(index % 2 == 0 ? "other.png" : "dot.png").setPosition(20.0f * index, 180);
        }
        settle(nodes);
        for (std::size_t step = 0; step < std::size(centres); ++step) {
            SCOPED_TRACE(testing::Message() << "centred at " << centres[step]);
            crossing.setPosition(centres[step] - nodes.group.x(), 0);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
            EXPECT_EQ(director.quadsWrittenLastFrame(), test.written[step]);
        }
    }
}

TEST_F(ReplayTest, OwnBoxesThatComeIntoViewOrLeaveItAreEditsThatLeaveTheRestInPlace) {
    // Each is drawn among the group's children, before the picture and the label beside the group, which stay put:
    // only its own quads are written as it leaves the view and comes back.
    struct Case {
        const char* kind;
        Node& (*add)(Node& parent);
        std::size_t quads;
    };
    const Case cases[] = {
        {"a picture widget", [](Node& parent) -> Node& { return parent.add<ImageView>("dot.png"); }, 1},
        {"a box with its mark, of two materials", addTickedBox, 2},
        {"a label", [](Node& parent) -> Node& { return parent.add<Text>("xy"); }, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        director.clearScene();
        const Nodes nodes = build();
        Node& node = test.add(nodes.group);
        node.setPosition(50, 20);
        settle(nodes);
        for (const auto& [at, written] : {std::pair{Vec2(500, 20), std::size_t{0}}, {Vec2(50, 20), test.quads}}) {
            node.setPosition(at);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
            EXPECT_EQ(director.quadsWrittenLastFrame(), written);
        }
    }
}

TEST_F(ReplayTest, OwnBoxesThatComeIntoViewAcrossAClipAreWrittenAsARebuildDrawsThem) {
    // Under a clip of 120 by 80, a column of nodes that draw boxes of their own is scrolled down out of view and back
    // up through it and out at the top, so that boxes come in at one edge while others leave at the other: a picture
    // in nine slices taller than the clip and half transparent, a ticked box whose mark is of another material, a
    // plain colour, a grey picture, and pictures that change while out of view, in another picture or tint, and
    // come in as they now look. Above them, a picture within a stencil, whose content is clipped to nothing while
    // the shape is out of view, one in a group that passes its tint on and is hidden, tinted and shown again, and one
    // given another picture while its group is hidden.
    const Clipped clipped = buildClipped();
    Node& column = clipped.content.add();
    auto& sliced = static_cast<ImageView&>(addSlicedPicture(column));
    sliced.setContentSize({60, 100});
    sliced.setOpacity(128);
    addTickedBox(column).setPosition(0, 110);
    column.add<ColorLayer>(Color{200, 40, 40, 180}, Size(30, 20)).setPosition(0, 150);
    auto& gray = column.add<ImageView>("other.png");
    gray.setGray(true);
    gray.setPosition(40, 150);
    auto& repictured = column.add<ImageView>("dot.png");
    repictured.setPosition(0, 180);
    auto& retinted = column.add<ImageView>("other.png");
    retinted.setPosition(30, 180);
    Node& head = column.add<ClippingNode>(std::make_unique<Sprite>("other.png"));
    head.setPosition(0, 210);
    head.add<ImageView>("dot.png").setPosition(3, 0);
    Node& passing = column.add();
    passing.setCascadeColor(true);
    passing.setPosition(40, 210);
    addSlicedPicture(passing).setContentSize({30, 30});
    Node& holding = column.add();
    holding.setPosition(80, 210);
    auto& held = holding.add<ImageView>("dot.png");
    column.setPosition(0, -250);
    for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());
    for (int step = 0; step < 64; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << ", the column at " << column.y());
        scroll(column, step < 8 ? -9 : 9);
        if (step == 10) {
            repictured.loadTexture("other.png");
            retinted.setColor({90, 200, 255});
            passing.setVisible(false);
            holding.setVisible(false);
        }
        if (step == 12) {
            passing.setColor({255, 120, 0});
            held.loadTexture("other.png");
        }
        if (step == 14) {
            passing.setVisible(true);
            holding.setVisible(true);
        }
        ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
    }
}

TEST_F(ReplayTest, TheLooksOfBoxesOfRowsTakenOutAreLeftBehindUntilCopiedAgainAndTheRowsAfterFollowTheirOwn) {
    // A list under a clip whose rows, pictures in nine slices of two materials and many tints, are all taken out and
    // others added in every round, below the clip, and then scrolled into view and back: the looks of those taken out
    // are left behind until they are many, and then those of the rows that stay are copied side by side, twice in
    // the hundred rounds.
    const Clipped clipped = buildClipped();
    Node& list = clipped.content.add();
    list.setPosition(0, -60);
    for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        list.removeAllChildren();
        for (int row = 0; row < 12; ++row) {
            auto& picture = list.add<ImageView>(row % 3 == 0 ? "other.png" : "dot.png");
            picture.setCapInsets(kSliceInThirds);
            picture.setContentSize({20, 15});
            picture.setPosition(25.0f * (row % 4), 20.0f * (row / 4));
            const auto shade = static_cast<std::uint8_t>((round * 12 + row * 20) % 256);
            picture.setColor({shade, static_cast<std::uint8_t>(255 - shade), 128});
        }
        ASSERT_EQ(frame(), "");
        for (const float by : {40.0f, 35.0f, -75.0f}) {
            scroll(list, by);
            ASSERT_EQ(frame(), "");
            ASSERT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, AGroupHiddenForManyFramesIsPassedOverAndShowsAgainAsItNowStands) {
    // The group holds boxes of a node of its own, a group of its own and a widget hidden itself; after it stand boxes
    // of other sizes, which move every frame and are placed from what comes after the hidden subtree in the record.
    // While it is hidden, it only moves, it gains a child, which records it again, or its hidden widget is shown.
    struct Case {
        const char* change;
        std::function<void(Node& group, Node& hiddenWidget)> whileHidden;
    };
    const Case cases[] = {
        {"moved", [](Node&, Node&) {}},
        {"given a child", [](Node& group, Node&) { group.add<Sprite>("other.png").setPosition(20, 0); }},
        {"its hidden widget shown", [](Node&, Node& hiddenWidget) { hiddenWidget.setVisible(true); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        director.clearScene();
        const Nodes nodes = build();
        nodes.group.add<ImageView>("dot.png").setPosition(5, 5);
        nodes.group.add().add<ImageView>("other.png").setPosition(10, 10);
        auto& hiddenWidget = nodes.group.add<ImageView>("other.png");
        hiddenWidget.setPosition(30, 5);
        hiddenWidget.setVisible(false);
        auto& after = scene().add<ColorLayer>(kWhite, Size(8, 4));
        Node& afterGroup = scene().add();
        afterGroup.add<ColorLayer>(kWhite, Size(6, 12));
        settle(nodes);
        nodes.group.setVisible(false);
        for (int frames = 0; frames < 4; ++frames) {
            SCOPED_TRACE(testing::Message() << "hidden, frame " << frames);
            moveAll(nodes, 1);
            after.setPosition(after.position() + Vec2(2, 1));
            afterGroup.setPosition(afterGroup.position() + Vec2(1, 2));
            if (frames == 1) test.whileHidden(nodes.group, hiddenWidget);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
        nodes.group.setVisible(true);
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
    }
}

TEST_F(ReplayTest, WhatChangesInAGroupWhileItStaysHiddenShowsWithIt) {
    // The group is hidden for some frames, changes in one of them and shows a frame later, moving all the while.
    struct Case {
        const char* change;
        std::function<void(const Nodes&)> make;
    };
    const Case cases[] = {
        {"a child added to it", [](const Nodes& nodes) { nodes.group.add<Sprite>("other.png").setPosition(5, 5); }},
        {"a child of it taken away", [](const Nodes& nodes) { nodes.inner.removeFromParent(); }},
        {"its children in another order", [](const Nodes& nodes) { nodes.inner.setZOrder(1); }},
        {"its tint, passed on",
         [](const Nodes& nodes) {
             nodes.group.setCascadeColor(true);
             nodes.group.setColor({255, 0, 0});
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        scene().removeAllChildren();
        const Nodes nodes = build();
        settle(nodes);
        nodes.group.setVisible(false);
        for (int frames = 0; frames < 4; ++frames) {
            if (frames == 2) test.make(nodes);
            moveAll(nodes, 1);
            ASSERT_EQ(frame(), "") << "hidden, frame " << frames;
        }
        nodes.group.setVisible(true);
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
    }
}

TEST_F(ReplayTest, ANodeThatHidesItselfLeavesBlanksAndIsDrawnIntoThemWhenItShows) {
    // Each step in a frame of its own, with everything moving: how many blanks the list then holds, and its quads.
    const Nodes nodes = build();
    settle(nodes);
    const struct {
        const char* step;
        std::function<void()> make;
        std::size_t blanks;
        std::size_t quads;
    } steps[] = {
        {"the picture hides", [&] { nodes.picture.setVisible(false); }, 1, 7},
        {"the label hides", [&] { nodes.label.setVisible(false); }, 4, 7},
        {"the group hides, its picture and label with it", [&] { nodes.group.setVisible(false); }, 7, 7},
        {"its picture hides as well, within it", [&] { nodes.inner.setVisible(false); }, 7, 7},
        {"the picture shows", [&] { nodes.picture.setVisible(true); }, 6, 7},
        // Its blanks go, and its label is drawn; its picture, still hidden, leaves none.
        {"the group shows", [&] { nodes.group.setVisible(true); }, 3, 6},
        {"its picture shows", [&] { nodes.inner.setVisible(true); }, 3, 7},
        // Recorded again, it is drawn anew when it shows, and its blanks go.
        {"the label, hidden, changes its text", [&] { nodes.label.setString("1212"); }, 0, 4},
        {"the label shows", [&] { nodes.label.setVisible(true); }, 0, 8},
        // Hidden within a group that is taken away, its blank goes with the group.
        {"the group's picture hides", [&] { nodes.inner.setVisible(false); }, 1, 8},
        {"the group is taken away", [&] { nodes.group.removeFromParent(); }, 0, 5},
    };
    for (const auto& [step, make, blanks, quads] : steps) {
        SCOPED_TRACE(step);
        make();
        moveAll(nodes, 1);
        ASSERT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        const DrawList& list = director.buildDrawList();
        EXPECT_EQ(list.blanks(), blanks);
        EXPECT_EQ(list.quads().size(), quads);
    }
}

TEST_F(ReplayTest, BlanksAreAtMostHalfTheQuadsThatTheListHeld) {
    director.clearScene();
    std::vector<Sprite*> sprites;
    for (int index = 0; index < 1000; ++index) {
        Sprite& sprite = scene().add<Sprite>(index % 2 == 0 ? "dot.png" : "other.png");
        sprite.setPosition(static_cast<float>(index % 250), static_cast<float>(index / 250 * 40));
        sprites.push_back(&sprite);
    }
    for (int frames = 0; frames < 3; ++frames) {
        sprites.front()->setPosition(sprites.front()->position() + Vec2(1, 0));
        ASSERT_EQ(frame(), "");
    }
    ASSERT_TRUE(director.replayedLastFrame());
    // All hide at once: half of them leave blanks, and the others are taken out of the list.
    for (Sprite* sprite : sprites) sprite->setVisible(false);
    ASSERT_EQ(frame(), "");
    EXPECT_EQ(director.buildDrawList().blanks(), 500u);
    EXPECT_EQ(director.buildDrawList().quads().size(), 500u);
    // Shown again, those with blanks are drawn into them, and the others come back between them.
    for (Sprite* sprite : sprites) sprite->setVisible(true);
    ASSERT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    EXPECT_EQ(director.buildDrawList().blanks(), 0u);
    EXPECT_EQ(director.buildDrawList().quads().size(), 1000u);
}

TEST_F(ReplayTest, AGroupThatStandsStillInALayerThatMovesIsFollowedOnceAnyOfItChanges) {
    // A box of a map that a finger drags sideways: pictures in view, one below the clip, one hidden and a label. While
    // none of it changes the pass steps over it; each change, and the layer bringing in what lay below, is drawn as a
    // rebuild draws it, after frames enough for the box to be stepped over again.
    Node& layer = addLayerInClip();
    Node& box = layer.add();
    box.setPosition(10, 30);
    Node& first = box.add<Sprite>("dot.png");
    Node& second = box.add<Sprite>("other.png");
    second.setPosition(30, 0);
    Node& below = box.add<Sprite>("dot.png");
    below.setPosition(0, 65);
    Node& hidden = box.add<Sprite>("dot.png");
    hidden.setPosition(60, 0);
    hidden.setVisible(false);
    Text& label = box.add<Text>("12");
    label.setPosition(0, 30);
    Node& inner = box.add();
    inner.setPosition(60, 30);
    inner.add<Sprite>("other.png");
    const auto drag = [&] {
        for (int frames = 0; frames < 12; ++frames) {
            layer.setPosition(layer.position() + Vec2(frames < 6 ? 1 : -1, 0));
            ASSERT_EQ(frame(), "");
        }
        ASSERT_TRUE(director.replayedLastFrame());
    };
    const struct {
        const char* step;
        std::function<void()> make;
    } steps[] = {
        {"a picture is tinted",
         [&] {
             second.setColor({200, 40, 90});
         }},
        {"a picture moves", [&] { first.setPosition(5, 5); }},
        {"the hidden one shows", [&] { hidden.setVisible(true); }},
        {"the label is tinted",
         [&] {
             label.setColor({10, 250, 10});
         }},
        {"a picture held deeper moves", [&] { inner.children().front()->setPosition(3, 3); }},
        {"the layer brings in the one below", [&] { layer.setPosition(layer.position() + Vec2(0, -10)); }},
        {"and takes it out again", [&] { layer.setPosition(layer.position() + Vec2(0, 10)); }},
        {"a picture leaves", [&] { second.removeFromParent(); }},
        {"the layer takes the box to the clip's edge", [&] { layer.setPosition(layer.position() + Vec2(-50, 0)); }},
    };
    drag();
    for (const auto& [step, make] : steps) {
        SCOPED_TRACE(step);
        make();
        layer.setPosition(layer.position() + Vec2(1, 0));
        ASSERT_EQ(frame(), "");
        drag();
    }
}

TEST_F(ReplayTest, AGroupAcrossAClipsEdgeIsFollowedOnceTheEdgeMovesOverIt) {
    // Boxes of a map across the clip's edges: one at its lower edge, with pictures that the edge cuts, one wholly below
    // it and a label in view, and one beside its left edge, with a picture wholly beyond it. The pass steps over a box
    // while the edges that cross it stay where they were on it, and follows it once one moves over it: the layer
    // rising brings in the picture below, dragged sideways it takes the boxes across the clip's left edge, and after
    // it was dragged up and down, a jump to the right brings in the picture beyond the edge.
    Node& layer = addLayerInClip();
    Node& low = layer.add();
    low.setPosition(30, 0);
    for (const float x : {0.0f, 25.0f, 50.0f}) low.add<Sprite>("dot.png").setPosition(x, -8);
    low.add<Sprite>("other.png").setPosition(25, -40);
    low.add<Text>("12").setPosition(0, 30);
    Node& side = layer.add();
    side.setPosition(0, 40);
    for (const float x : {-30.0f, 20.0f, 45.0f, 70.0f}) side.add<Sprite>("dot.png").setPosition(x, 0);
    // Each step moves the layer by `by` a frame, for `frames` frames, and back as long, `turns` times over.
    const struct {
        const char* step;
        Vec2 by;
        int frames;
        int turns = 1;
    } steps[] = {
        {"dragged to and fro, for frames enough that the boxes are found standing still", {1, 0}, 12, 6},
        {"the layer rises by a point", {0, 1}, 1},
        {"and is dragged sideways", {1, 0}, 40},
        {"it rises to bring in the picture below", {0, 45}, 1},
        {"and is dragged sideways again", {-1, 0}, 40},
        {"it sinks to take it out again", {0, -45}, 1},
        {"it is dragged across the clip's left edge", {-2, 0}, 60},
        {"and back", {2, 0}, 60},
        {"it is dragged up and down", {0, 1}, 12, 6},
        {"it jumps to the right, bringing in the picture beyond the edge", {40, 0}, 1},
    };
    for (const auto& [step, by, frames, turns] : steps) {
        SCOPED_TRACE(step);
        for (int turn = 0; turn < turns; ++turn) {
            for (int frame = 0; frame < frames; ++frame) {
                layer.setPosition(layer.position() + (turn % 2 == 0 ? by : -by));
                ASSERT_EQ(this->frame(), "") << "in frame " << frame << " of turn " << turn;
            }
        }
        EXPECT_TRUE(director.replayedLastFrame());
    }
}

TEST_F(ReplayTest, BlanksWithinALayerThatMovesStandWithItsQuads) {
    // Within a layer in a clip, as a scrolling view holds its content: its first picture, which follows a picture of
    // its material outside it, one of the same material after it, one of another, and a group of a picture and a
    // label, each hiding and showing while the layer moves. Blanks join the batch before them only within the layer,
    // stand alone where none is, and are placed with the layer, as the quads outside it are not.
    const Nodes nodes = build();
    scene().add<Sprite>("dot.png").setPosition(250, 20);
    Node& layer = addLayerInClip();
    Node& first = layer.add<Sprite>("dot.png");
    first.setPosition(10, 10);
    Node& same = layer.add<Sprite>("dot.png");
    same.setPosition(40, 10);
    Node& other = layer.add<Sprite>("other.png");
    other.setPosition(70, 10);
    Node& group = layer.add();
    group.setPosition(10, 40);
    group.add<Sprite>("other.png");
    group.add<Text>("12").setPosition(30, 0);
    settle(nodes);
    const struct {
        const char* step;
        std::function<void()> make;
        std::size_t blanks;
    } steps[] = {
        {"its first picture hides", [&] { first.setVisible(false); }, 1},
        {"the layer alone moves", [] {}, 1},
        {"the picture of the same material hides", [&] { same.setVisible(false); }, 2},
        {"the other hides", [&] { other.setVisible(false); }, 3},
        {"the group hides", [&] { group.setVisible(false); }, 6},
        {"its first picture shows", [&] { first.setVisible(true); }, 5},
        {"the group shows", [&] { group.setVisible(true); }, 2},
        {"the others show", [&] { same.setVisible(true), other.setVisible(true); }, 0},
    };
    for (const auto& [step, make, blanks] : steps) {
        SCOPED_TRACE(step);
        make();
        moveAll(nodes, 1);
        layer.setPosition(layer.position() + Vec2(3, -2));
        ASSERT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        EXPECT_EQ(director.buildDrawList().blanks(), blanks);
    }
}

TEST_F(ReplayTest, AClipOutOfViewWhoseChildrenChangeDrawsThemOnceItComesIntoView) {
    director.clearScene();
    scene().add<Sprite>("dot.png").setPosition(10, 10);
    Node& clip = addClip(scene(), {400, 40}, {40, 40});
    Sprite& kept = clip.add<Sprite>("dot.png");
    kept.setPosition(5, 5);
    Sprite& removed = clip.add<Sprite>("other.png");
    removed.setPosition(15, 5);
    scene().add<Sprite>("dot.png").setPosition(50, 10);
    for (int frames = 0; frames < 3; ++frames) {
        clip.setPosition(clip.position() + Vec2(0, 1));
        ASSERT_EQ(frame(), "");
    }
    const std::function<void()> changes[] = {
        [&] { removed.removeFromParent(); },
        [&] { clip.add<Sprite>("other.png").setPosition(25, 5); },
        [&] { clip.setPosition(clip.position() + Vec2(-300, 0)); },
        [&] { kept.removeFromParent(); },
    };
    for (std::size_t change = 0; change < std::size(changes); ++change) {
        SCOPED_TRACE(testing::Message() << "change " << change);
        changes[change]();
        EXPECT_EQ(frame(), "");
    }
}

TEST_F(ReplayTest, ClippedGroupsAreWrittenAgainAsARebuildDrawsThem) {
    const Clipped clipped = buildClipped();
    for (int frames = 0; frames < 3; ++frames) {
        scroll(clipped.content, 1);
        ASSERT_EQ(frame(), "");
    }
    ASSERT_TRUE(director.replayedLastFrame());
    // Moved under a clip that stays, the nested clip's picture is written again, and nothing else; moved with the
    // content, the nested clip's quads are written with the content's, and the pictures beside them are left alone.
    scroll(clipped.nestedContent, -3);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 1u);
    scroll(clipped.content, 2);
    EXPECT_EQ(frame(), "");
    const std::size_t written = director.quadsWrittenLastFrame();
    EXPECT_EQ(written, director.buildDrawList().quads().size() - 2);
    // A label that the clip cuts, tinted, is patched in place: its glyphs in view are written, and nothing else.
    clipped.label.setPosition(120, 50);
    EXPECT_EQ(frame(), "");
    const std::size_t withLabel = director.buildDrawList().quads().size();
    clipped.label.setVisible(false);
    EXPECT_EQ(frame(), "");
    // It leaves blanks in their place.
    const DrawList& hidden = director.buildDrawList();
    const std::size_t inView = withLabel - (hidden.quads().size() - hidden.blanks());
    EXPECT_EQ(hidden.blanks(), inView);
    ASSERT_GT(inView, 0u);
    ASSERT_LT(inView, clipped.label.string().size());
    clipped.label.setVisible(true);
    EXPECT_EQ(frame(), "");
    clipped.label.setColor({255, 0, 0});
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(director.replayedLastFrame());
    EXPECT_EQ(director.quadsWrittenLastFrame(), inView);

    struct Step {
        const char* change;
        std::function<void(const Clipped&)> make;
        bool replayed;
    };
    const Step steps[] = {
        {"a scroll within the clip", [](const Clipped& nodes) { scroll(nodes.content, 2); }, true},
        {"a scroll that takes pictures out of view and brings others in",
         [](const Clipped& nodes) { scroll(nodes.content, -40); }, true},
        {"a scroll back", [](const Clipped& nodes) { scroll(nodes.content, 41); }, true},
        {"a scroll within the nested clip, from one picture to the other",
         [](const Clipped& nodes) { scroll(nodes.nestedContent, -50); }, true},
        {"the clip moved", [](const Clipped& nodes) { nodes.clip.setPosition(nodes.clip.position() + Vec2(7, -5)); },
         true},
        {"the clip resized",
         [](const Clipped& nodes) {
             nodes.clip.setContentSize({150, 100});
         },
         true},
        {"the nested clip moved with the scroll", [](const Clipped& nodes) { scroll(nodes.content, 12); }, true},
        // Its quads then share the mask of what follows it, and their batches merge.
        {"a clip as large as the view",
         [](const Clipped& nodes) {
             nodes.clip.setPosition(0, 0);
             nodes.clip.setContentSize({300, 200});
         },
         true},
        {"the clipped group hidden", [](const Clipped& nodes) { nodes.clip.setVisible(false); }, true},
        {"and shown where it has moved meanwhile",
         [](const Clipped& nodes) {
             nodes.clip.setPosition(30, 20);
             nodes.clip.setContentSize({120, 80});
             nodes.clip.setVisible(true);
         },
         true},
        {"the nested clip hidden", [](const Clipped& nodes) { nodes.nested.setVisible(false); }, true},
        {"and shown", [](const Clipped& nodes) { nodes.nested.setVisible(true); }, true},
        // The two clips' quads are then under masks alike, and only the outer one's change.
        {"a clip that the nested clip fills",
         [](const Clipped& nodes) {
             nodes.content.setPosition(-60, 0);
             nodes.clip.setContentSize({40, 40});
         },
         true},
        {"and that then grows",
         [](const Clipped& nodes) {
             nodes.clip.setContentSize({120, 80});
         },
         true},
        // Nothing under an empty clip is drawn, nor recorded.
        {"a clip that holds nothing", [](const Clipped& nodes) { nodes.clip.setPosition(-500, 0); }, false},
        {"and one in view again", [](const Clipped& nodes) { nodes.clip.setPosition(40, 40); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make(clipped);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), step.replayed);
        for (const float by : {1.0f, -1.0f}) {
            scroll(clipped.content, by);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, AStencilClipIsWrittenAgainAsARebuildDrawsIt) {
    // A picture before and one after, of the content's material, so that batches part where the masks do; the shape
    // is a picture of its own, which the content overhangs. All of it lies within a clip as large as the view.
    Node& frameClip = scene().add();
    frameClip.setContentSize({300, 200});
    frameClip.setClipping(true);
    frameClip.add<Sprite>("dot.png").setPosition(250, 20);
    auto& head = frameClip.add<ClippingNode>(std::make_unique<Sprite>("other.png"));
    Node& clip = head;
    clip.setPosition(80, 80);
    Node& content = clip.add();
    content.add<Sprite>("dot.png").setScale(2);
    content.add<Sprite>("dot.png").setPosition(60, 0);
    frameClip.add<Sprite>("dot.png").setPosition(250, 150);
    for (int frames = 0; frames < 3; ++frames) {
        clip.setPosition(clip.position() + Vec2(1, 0));
        ASSERT_EQ(frame(), "");
    }
    ASSERT_TRUE(director.replayedLastFrame());
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);

    struct Step {
        const char* change;
        std::function<void()> make;
        bool replayed;
    };
    const Step steps[] = {
        {"moved with its screen", [&] { clip.setPosition(clip.position() + Vec2(7, -5)); }, true},
        {"its content moved within the shape", [&] { content.setPosition(content.position() + Vec2(-3, 2)); }, true},
        {"its content moved so that another picture shows in the shape",
         [&] { content.setPosition(content.position() + Vec2(-60, 0)); }, true},
        {"and back", [&] { content.setPosition(content.position() + Vec2(60, 0)); }, true},
        {"the shape moved by hand", [&] { head.stencil()->setPosition(5, 5); }, true},
        {"the shape tinted",
         [&] {
             head.stencil()->setColor({255, 0, 0});
         },
         true},
        // The shape is drawn under that clip, whose move the record does not follow into a stencil.
        {"the clip around it moved", [&] { frameClip.setPosition(-2, 0); }, false},
        {"hidden", [&] { clip.setVisible(false); }, true},
        {"and shown where it has moved meanwhile",
         [&] {
             clip.setPosition(60, 90);
             clip.setVisible(true);
         },
         true},
        // Where the shape lies out of view, its content leaves the list with it, and comes back with it.
        {"out of view", [&] { clip.setPosition(-500, 0); }, true},
        {"and in view again", [&] { clip.setPosition(80, 80); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), step.replayed);
        for (const float by : {1.0f, -1.0f}) {
            clip.setPosition(clip.position() + Vec2(by, 0));
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, WhatANodeDrewNothingOfWhenRecordedShowsOnceAChangeMakesItDraw) {
    // Each scene is recorded while a node draws none of what a later change, or a few, make it draw; every frame is
    // compared with a rebuild.
    struct Case {
        const char* what;
        /// Builds the scene and gives the changes, one a frame.
        std::function<std::vector<std::function<void()>>(Node& scene)> build;
    };
    const Case cases[] = {
        {"a box given a background colour",
         [](Node& scene) -> std::vector<std::function<void()>> {
             auto& box = scene.add<Layout>(Size{60, 40});
             box.setPosition(40, 40);
             return {[&box] { box.setBackgroundColor({0, 0, 255}); }, [&box] { box.setBackgroundColor(kTransparent); }};
         }},
        {"a box given a background picture",
         [](Node& scene) -> std::vector<std::function<void()>> {
             auto& box = scene.add<Layout>(Size{60, 40});
             box.setPosition(40, 40);
             return {[&box] { box.setBackgroundImage("dot.png"); }};
         }},
        {"a bar that its parent culls, resized and then brought into view",
         [](Node& scene) -> std::vector<std::function<void()>> {
             Node& column = scene.add();
             column.setCullsChildren(true);
             auto& bar = column.add<LoadingBar>("dot.png");
             bar.setPosition(100, -240);
             return {[&bar] { bar.setContentSize({6, 60}); }, [&column] { column.setPosition(0, 230); }};
         }},
        {"a title hidden while its button is greyed, shown",
         [](Node& scene) -> std::vector<std::function<void()>> {
             auto& button = scene.add<Button>("dot.png");
             button.setContentSize({60, 30});
             button.setPosition(80, 80);
             button.setTitleText("ok");
             button.title().setVisible(false);
             button.setEnabled(false);
             return {[&button] { button.title().setVisible(true); }};
         }},
        {"a greyed button given a picture of its grey state, and robbed of it",
         [](Node& scene) -> std::vector<std::function<void()>> {
             auto& button = scene.add<Button>("dot.png");
             button.setPosition(80, 80);
             button.setEnabled(false);
             return {[&button] { button.loadTextureDisabled("other.png"); },
                     [&button] { button.loadTextureDisabled(""); }};
         }},
        {"the mark of a check box that turns as one picture, brought into view",
         [](Node& scene) -> std::vector<std::function<void()>> {
             auto& box = scene.add<CheckBox>();
             box.loadTextureMark("dot.png");
             box.setSelected(true);
             box.setRotation(30);
             box.setPosition(-100, 80);
             return {[&box] { box.setPosition(80, 80); }};
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        director.clearScene();
        scene().add<Sprite>("dot.png").setPosition(10, 10);
        const std::vector<std::function<void()>> changes = each.build(scene());
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        for (std::size_t change = 0; change < changes.size(); ++change) {
            SCOPED_TRACE(testing::Message() << "change " << change);
            changes[change]();
            EXPECT_EQ(frame(), "");
            EXPECT_EQ(frame(), "");
        }
    }
}

TEST_F(ReplayTest, AStencilWhoseShapeAloneChangesByHandShowsWhatItNowCovers) {
    // A head at (100, 80) with a shape of 20 by 20 over child A, and child B 40 points to its right, out of the shape:
    // after a few recorded frames only the shape changes, and the children that it covers change with it.
    struct Change {
        const char* what;
        std::function<void(Node& shape)> make;
    };
    const Change changes[] = {
        {"moved onto B", [](Node& shape) { shape.setPosition(40, 0); }},
        {"moved off both", [](Node& shape) { shape.setPosition(0, 40); }},
        {"scaled three times", [](Node& shape) { shape.setScale(3); }},
        {"turned", [](Node& shape) { shape.setRotation(45); }},
        {"turned and moved onto B",
         [](Node& shape) {
             shape.setRotation(30);
             shape.setPosition(40, 0);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        director.clearScene();
        auto& head = scene().add<ClippingNode>(std::make_unique<Sprite>("other.png"));
        head.setPosition(100, 80);
        head.add<Sprite>("dot.png");
        head.add<Sprite>("dot.png").setPosition(40, 0);
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
        change.make(*head.stencil());
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        // And back, and once more.
        head.stencil()->setPosition(0, 0);
        head.stencil()->setScale(1);
        head.stencil()->setRotation(0);
        EXPECT_EQ(frame(), "");
        change.make(*head.stencil());
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(frame(), "");
    }
}

TEST_F(ReplayTest, AStencilWhoseShapeIsAPictureThatMovesIsPlacedAsARebuildPlacesIt) {
    // A head of the content's material between two pictures, whose shape is a picture that only moves with it or by
    // hand, or one of the kinds that look like it and must still be drawn apart: each moved frame by frame, across
    // the view's edge and back, and each frame compared with a rebuild.
    struct Shape {
        const char* kind;
        std::function<std::unique_ptr<Node>()> make;
        Vec2 step;  ///< of the head, each frame
    };
    const Shape shapes[] = {
        {"a picture", [] { return std::make_unique<Sprite>("other.png"); }, {7, -5}},
        {"a scaled picture anchored at its middle",
         [] {
             auto shape = std::make_unique<Sprite>("other.png");
             shape->setScale(1.2f);
             shape->setAnchor({0.5f, 0.5f});
             return shape;
         },
         {0, 9}},
        {"a picture turned in the head",
         [] {
             auto shape = std::make_unique<Sprite>("other.png");
             shape->setRotation(30);
             return shape;
         },
         {9, 0}},
        {"a picture with a child out of view, which comes into it",
         [] {
             auto shape = std::make_unique<Sprite>("other.png");
             shape->add<Sprite>("dot.png").setPosition(-80, 0);
             return shape;
         },
         {12, 0}},
        {"a picture that clips",
         [] {
             auto shape = std::make_unique<Sprite>("other.png");
             shape->setClipping(true);
             return shape;
         },
         {7, -5}},
    };
    for (const Shape& kind : shapes) {
        SCOPED_TRACE(kind.kind);
        scene().removeAllChildren();
        scene().add<Sprite>("dot.png").setPosition(250, 20);
        auto& head = scene().add<ClippingNode>(kind.make());
        head.setPosition(20, 80);
        head.add<Sprite>("dot.png").setScale(2);
        scene().add<Sprite>("dot.png").setPosition(250, 150);
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        for (int frames = 0; frames < 8; ++frames) {
            head.setPosition(head.position() + kind.step);
            ASSERT_EQ(frame(), "") << "moved, in frame " << frames;
            // The shape moved by hand within its head, which stays.
            Node& shape = *head.stencil();
            shape.setPosition(shape.position() + Vec2(frames % 2 == 0 ? 3 : -3, 1));
            ASSERT_EQ(frame(), "") << "its shape moved, in frame " << frames;
        }
    }
}

TEST_F(ReplayTest, AStencilRecordedOutOfViewComesIntoViewInPlace) {
    // Heads in a column that scrolls past the view's edges, as a list's rows do, each a round shape over a picture
    // and a label; between them pictures of the content's material.
    Node& column = scene().add();
    std::vector<Node*> heads;
    for (int row = 0; row < 4; ++row) {
        auto& head = column.add<ClippingNode>(std::make_unique<Sprite>("other.png"));
        head.setPosition(40, 260.0f + 70 * row);
        head.add<Sprite>("dot.png").setScale(1.5f);
        head.add<Text>("ab").setPosition(4, 4);
        column.add<Sprite>("dot.png").setPosition(120, 265.0f + 70 * row);
        heads.push_back(&head);
    }
    // Recorded with every head out of view, so that their contents were drawn apart.
    for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());
    int replayed = 0;
    constexpr int kFrames = 100;
    for (int frames = 0; frames < kFrames; ++frames) {
        column.setPosition(column.position() - Vec2(0, 7));
        ASSERT_EQ(frame(), "") << "in frame " << frames;
        replayed += director.replayedLastFrame() ? 1 : 0;
    }
    EXPECT_EQ(replayed, kFrames);
    // One whose content the record cannot follow is left out as before, and the frame that shows it is built anew.
    heads[0]->add<DrawNode>().drawCircle({}, 5, kWhite);
    column.setPosition(0, 0);
    for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());
    column.setPosition(0, -200);
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(director.replayedLastFrame());
}

TEST_F(ReplayTest, AClipThatMovesWhileTheRestIsAddedAnewIsFollowedFromWhereItThenStood) {
    // A box of its own drawn before the clip, which sends the rest of the list to be added anew as it leaves the view.
    auto& box = scene().add<ImageView>("dot.png");
    box.setPosition(20, 20);
    const Clipped clipped = buildClipped();
    for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());
    box.setPosition(-100, 20);
    clipped.clip.setPosition(clipped.clip.position() + Vec2(9, 0));
    EXPECT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());
    for (const float by : {-13.0f, 4.0f}) {
        clipped.clip.setPosition(clipped.clip.position() + Vec2(by, 0));
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
    }
}

TEST_F(ReplayTest, ChildrenCulledAndBackInViewAreDroppedAndAddedInPlace) {
    // A far group culled when recorded: one of a few nodes is drawn apart to be recorded and comes into view in place;
    // one of more nodes than are drawn apart is not, and is recorded where it stands in the frame that it comes into
    // view in.
    writeFigure();
    struct Case {
        const char* far;
        int pictures;
        bool posed;  // with a figure that waves besides
        bool followed;
    };
    const Case cases[] = {
        {"small", 1, false, true},
        {"with a figure that waves", 1, true, true},
        {"too large to be drawn apart", 40, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.far);
        director.clearScene();
        const Clipped clipped = buildClipped();
        clipped.content.setCullsChildren(true);
        Node& far = clipped.content.add();
        far.setContentSize({20, 20});
        far.setPosition(0, 600);
        for (int picture = 0; picture < test.pictures; ++picture) far.add<Sprite>("dot.png");
        if (test.posed)
            far.addChild(SkeletonAnimation::create("figure.json", "figure.atlas")).setAnimation(0, "wave", true);
        for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
        // Out of view by 200 points and back, the nested clip and the label with the lower pictures; then the far
        // group comes into view, and the others go.
        const struct {
            float by;
            bool replayed;
        } scrolls[] = {{-300, true}, {300, true}, {-550, test.followed}, {550, test.followed}};
        for (const auto& scrolled : scrolls) {
            SCOPED_TRACE(testing::Message() << "scrolled by " << scrolled.by);
            scroll(clipped.content, scrolled.by);
            step();
            EXPECT_EQ(frame(), "");
            EXPECT_EQ(director.replayedLastFrame(), scrolled.replayed);
            step();
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, AChildThatItsParentCullsIsShownOrLeftOutWhereItNowStands) {
    // The child, a group of a picture and a box of another size, stands in view among pictures that its parent culls,
    // with a widget's box after it, and a box that never moves before them all; each step changes the child or
    // scrolls its parent, and every frame is compared with a full rebuild.
    struct Step {
        const char* what;
        std::function<void(Node& content, Node& child)> make;
    };
    const auto scrollBy = [](float by) { return [by](Node& content, Node&) { scroll(content, by); }; };
    const auto moveTo = [](float y) { return [y](Node&, Node& child) { child.setPosition(0, y); }; };
    struct Case {
        const char* change;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"moved out of view and tinted at once, then scrolled to where it now stands",
         {{"moved and tinted",
           [](Node&, Node& child) {
               child.setPosition(0, 600);
               child.setColor({255, 0, 0});
           }},
          {"stays", scrollBy(0)},
          {"scrolled to it", scrollBy(-590)}}},
        {"moved out of view and back", {{"out", moveTo(600)}, {"stays", scrollBy(0)}, {"back", moveTo(10)}}},
        {"left out by its parent's scrolling and back",
         {{"out", scrollBy(-400)}, {"stays", scrollBy(-10)}, {"back", scrollBy(410)}}},
        {"hidden while left out, and shown once back",
         {{"out", scrollBy(-400)},
          {"hidden", [](Node&, Node& child) { child.setVisible(false); }},
          {"back", scrollBy(400)},
          {"shown", [](Node&, Node& child) { child.setVisible(true); }}}},
        {"grown while left out until it reaches into view",
         {{"out", scrollBy(-400)},
          {"grown",
           [](Node&, Node& child) {
               child.setContentSize({20, 300});
           }}}},
        {"of no size beyond the view, so never culled, shown again with its holder",
         {{"emptied and moved beyond the view, its picture in view",
           [](Node&, Node& child) {
               child.setContentSize({0, 0});
               child.setPosition(0, -300);
               child.childAt(0).setPosition(5, 305);
           }},
          {"holder hidden", [](Node& content, Node&) { content.setVisible(false); }},
          {"holder shown", [](Node& content, Node&) { content.setVisible(true); }}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        director.clearScene();
        scene().add<ColorLayer>(kWhite, Size(4, 4)).setPosition(200, 150);
        const Clipped clipped = buildClipped();
        clipped.content.setCullsChildren(true);
        Node& child = clipped.content.add();
        child.setContentSize({20, 20});
        child.setPosition(0, 10);
        child.add<Sprite>("other.png").setPosition(5, 5);
        child.add<ColorLayer>(kWhite, Size(6, 12)).setPosition(10, 0);
        clipped.content.add<ImageView>("other.png").setPosition(50, 20);
        for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
        for (const Step& made : test.steps) {
            SCOPED_TRACE(made.what);
            made.make(clipped.content, child);
            step();
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
            // And a frame in which only the parent moves a little.
            scroll(clipped.content, 1);
            step();
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
}

TEST_F(ReplayTest, ScrollListAndPageViewsReplayAsTheyScroll) {
    struct Case {
        const char* view;
        ScrollView& (*make)(Node& scene);
        void (*scroll)(ScrollView& view);
    };
    const auto fill = [](Node& holder, int items) {
        for (int item = 0; item < items; ++item) {
            auto& row = holder.add<Layout>(Size(150, 30));
            row.setBackgroundColor({0, 0, 255, 128});
            row.setPosition(10, 30.0f * item);
            row.add<Sprite>("dot.png").setPosition(15, 15);
            row.add<Text>("row " + std::to_string(item)).setPosition(80, 15);
        }
    };
    const Case cases[] = {
        {"a scroll view with bars",
         [](Node& scene) -> ScrollView& {
             auto& view = scene.add<ScrollView>();
             view.setContentSize({180, 150});
             view.setInnerSize({180, 600});
             view.setScrollBarEnabled(true);
             for (int item = 0; item < 20; ++item) view.add<Sprite>("dot.png").setPosition(90, 15.0f + 30 * item);
             return view;
         },
         [](ScrollView& view) { view.scrollToPercentVertical(100, 1); }},
        {"a list",
         [](Node& scene) -> ScrollView& {
             auto& list = scene.add<ListView>();
             list.setContentSize({180, 150});
             list.setSpacing(4);
             return list;
         },
         [](ScrollView& view) { static_cast<ListView&>(view).scrollToItem(15, 1); }},
        {"pages",
         [](Node& scene) -> ScrollView& {
             auto& pages = scene.add<PageView>();
             pages.setContentSize({180, 150});
             for (int page = 0; page < 3; ++page) pages.add<Layout>().add<Sprite>("dot.png").setPosition(90, 75);
             return pages;
         },
         [](ScrollView& view) { static_cast<PageView&>(view).scrollToPage(2, 1); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.view);
        director.clearScene();
        ScrollView& view = test.make(scene());
        view.setPosition(40, 20);
        if (auto* list = dynamic_cast<ListView*>(&view)) fill(*list, 20);
        for (int frames = 0; frames < 3; ++frames) {
            step();
            ASSERT_EQ(frame(), "");
        }
        EXPECT_TRUE(director.replayedLastFrame());
        // Through the scroll and the bars' fading after it.
        test.scroll(view);
        constexpr int kFrames = 120;
        int replayed = 0;
        for (int frames = 0; frames < kFrames; ++frames) {
            step();
            ASSERT_EQ(frame(), "") << "in frame " << frames;
            replayed += director.replayedLastFrame() ? 1 : 0;
        }
        EXPECT_GT(replayed, kFrames * 9 / 10);
    }
}

TEST_F(ReplayTest, ALabelOfMoreGlyphsThanOneEntryHoldsIsFollowedInRuns) {
    const Nodes nodes = build();
    std::string text;
    for (int glyph = 0; glyph < 150; ++glyph) text += static_cast<char>('a' + glyph % 26);
    auto& label = nodes.group.add<Text>(text);
    label.setAnchor({0, 0});
    label.setPosition(-90, 60);
    settle(nodes);
    const auto shift = [&label](float by) { label.setPosition(label.position() + Vec2(by, 0)); };
    struct Step {
        const char* change;
        std::function<void()> make;
    };
    // Its glyphs in view lie in the first of three runs of them, then in the first two, then in the second alone.
    const Step steps[] = {
        {"moved within the view", [&] { shift(5); }},
        {"moved so that glyphs of the second run come into view", [&] { shift(-600); }},
        {"tinted across the two",
         [&] {
             label.setColor({0, 255, 0});
         }},
        {"moved so that those of the first leave it", [&] { shift(-400); }},
        {"hidden", [&] { label.setVisible(false); }},
        {"shown where it moved meanwhile",
         [&] {
             shift(995);
             label.setVisible(true);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
    }
    // A point a frame, so that the glyphs of each run come and go in frames of their own.
    shift(-440);
    for (int frames = 0; frames < 60; ++frames) {
        shift(-1);
        ASSERT_EQ(frame(), "") << "in frame " << frames;
        EXPECT_TRUE(director.replayedLastFrame());
    }
}

TEST_F(ReplayTest, ALayerThatOnlyMovesWritesOnlyTheQuadsThatComeIntoViewOrLeaveIt) {
    // A clip holding a layer of rows that it culls, each of a label, a picture in nine slices, a picture and a
    // stencil's content. The rows stand 35 points apart, so that moving the layer takes them across the clip's edges.
    Node& layer = addLayerInClip();
    Node& clip = *layer.parent();
    layer.setCullsChildren(true);
    std::vector<Text*> labels;
    const auto addRow = [&](int index) {
        Node& row = layer.add();
        row.setContentSize({110, 30});
        row.setPosition(0, 35.0f * static_cast<float>(index));
        labels.push_back(&row.add<Text>("row " + std::to_string(index)));
        labels.back()->setPosition(30, 15);
        addSlicedPicture(row).setScale(0.5f);
        row.add<Sprite>("dot.png").setPosition(80, 15);
        Node& head = row.add<ClippingNode>(std::make_unique<Sprite>("other.png"));
        head.setPosition(100, 15);
        head.add<Sprite>("dot.png").setPosition(3, 0);
        return &row;
    };
    for (int index = 0; index < 8; ++index) addRow(index);
    scene().add<Sprite>("dot.png").setPosition(250, 150);
    for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());

    // Within the view as it was, to the point, nothing is written: a move of less than half a point does not move
    // the layer, and one of whole points takes nothing out of view or into it when no row's quads meet an edge.
    const auto layerOffset = [&] {
        const DrawList& list = director.buildDrawList();
        for (const DrawList::Batch& batch : list.batches()) {
            if (batch.mask.layered()) return batch.mask.offset;
        }
        return Vec2{-1, -1};
    };
    layer.setPosition(0, 0.3f);
    ASSERT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);
    EXPECT_EQ(layerOffset(), Vec2(40, 40));
    layer.setPosition(0.6f, 0);
    ASSERT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);
    EXPECT_EQ(layerOffset(), Vec2(41, 40));

    struct Step {
        const char* what;
        std::function<void(int frame)> change;
    };
    const Step steps[] = {
        {"scrolled up, rows crossing both edges", [&](int) { layer.setPosition(layer.position() + Vec2(0, -7)); }},
        {"scrolled back by parts of a point", [&](int) { layer.setPosition(layer.position() + Vec2(0, 4.3f)); }},
        {"across, out of view and back",
         [&](int frame) { layer.setPosition(layer.position() + Vec2(frame < 8 ? -13 : 13, 0)); }},
        {"with the clip moving too",
         [&](int frame) {
             layer.setPosition(layer.position() + Vec2(0, 5));
             clip.setPosition(clip.position() + Vec2(frame % 2 == 0 ? 2 : -1, 0));
         }},
        {"while the clip changes its size",
         [&](int frame) {
             layer.setPosition(layer.position() + Vec2(0, -3));
             clip.setContentSize({120, 80.0f + static_cast<float>(frame % 4) * 10});
         }},
        {"while a row is added and a label changes",
         [&](int frame) {
             layer.setPosition(layer.position() + Vec2(0, 6));
             if (frame == 2) addRow(-2);
             if (frame == 5) labels[3]->setString("a longer row");
         }},
        {"while a row is hidden and shown again",
         [&](int frame) {
             layer.setPosition(layer.position() + Vec2(0, -6));
             layer.children()[4]->setVisible(frame % 3 != 0);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        int replayed = 0;
        for (int frame = 0; frame < 16; ++frame) {
            step.change(frame);
            ASSERT_EQ(this->frame(), "") << "in frame " << frame;
            replayed += director.replayedLastFrame() ? 1 : 0;
        }
        EXPECT_EQ(replayed, 16);
    }
}

TEST_F(ReplayTest, PicturesThatTurnThemselvesInALayerThatOnlyMovesAreWrittenOnlyWhereTheyComeIntoViewOrLeaveIt) {
    // Rows of a layer, each holding picture widgets turned by themselves, as a box of a dragged map holds its lines:
    // one turned, one turned and scaled across, and one of no picture.
    Node& layer = addLayerInClip();
    layer.setCullsChildren(true);
    for (int index = 0; index < 6; ++index) {
        Node& row = layer.add();
        row.setContentSize({110, 30});
        row.setPosition(0, 35.0f * static_cast<float>(index));
        auto& line = row.add<ImageView>("dot.png");
        line.setPosition(20, 15);
        line.setRotation(30);
        auto& across = row.add<ImageView>("other.png");
        across.setPosition(70, 10);
        across.setRotation(-75);
        across.setScaleX(3);
        row.add<ImageView>().setRotation(10);
    }
    for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
    ASSERT_TRUE(director.replayedLastFrame());

    // Moved by whole points while none of them meets an edge, nothing is written.
    layer.setPosition(0, 1);
    ASSERT_EQ(frame(), "");
    EXPECT_EQ(director.quadsWrittenLastFrame(), 0u);

    // Up and down across the clip's edges, and across out of view and back.
    for (int frame = 0; frame < 48; ++frame) {
        const float by = frame < 16 ? -9.0f : frame < 32 ? 9.0f : (frame < 40 ? -17.0f : 17.0f);
        layer.setPosition(layer.position() + (frame < 32 ? Vec2(0, by) : Vec2(by, 0)));
        ASSERT_EQ(this->frame(), "") << "in frame " << frame;
        ASSERT_TRUE(director.replayedLastFrame()) << "in frame " << frame;
    }
}

TEST_F(ReplayTest, TwoLayersThatStandAlikeOneAfterTheOtherKeepBatchesOfTheirOwn) {
    // Two scrolling views of the same place, as one fading out over the other, with pictures of one texture: the
    // batches of their layers look alike, and the first is then moved alone, apart from the second or onto it.
    struct Case {
        const char* what;
        float secondAt;  ///< where the second layer stands within its clip
        int pictures;    ///< in each layer
    };
    const Case cases[] = {{"moved apart", 0, 2}, {"moved onto the other", 3, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        director.clearScene();
        Node* layers[2];
        for (int at = 0; at < 2; ++at) {
            Node& layer = addLayerInClip();
            layer.setY(at == 1 ? test.secondAt : 0);
            for (int picture = 0; picture < test.pictures; ++picture)
                layer.add<Sprite>("dot.png").setPosition(10.0f + 30 * static_cast<float>(at), 10.0f + 30 * picture);
            layers[at] = &layer;
        }
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
        for (int frames = 0; frames < 4; ++frames) {
            layers[0]->setY(layers[0]->y() + (test.secondAt == 0 ? 3.0f : 1.0f));
            ASSERT_EQ(frame(), "") << "in frame " << frames;
        }
    }
}

TEST_F(ReplayTest, ALabelRecordedWholeInViewCutByItsClipOrBeyondItIsFollowedAsItMoves) {
    // Recorded with the scene or when shown, wholly within a clip, across its left edge or left of it, so that its
    // drawing adds all its glyphs, some or none; then moved a few points a frame, so that glyphs come and go. The
    // longer texts, in a small font, are followed in runs of as many glyphs as an entry holds, the first exactly one
    // run, which fits in the clip.
    std::string run;
    for (int glyph = 0; glyph < 64; ++glyph) run += static_cast<char>('a' + glyph % 26);
    const std::string runs = run + run + "abc";
    constexpr float kSmall = 6;
    struct Case {
        std::string_view text;
        float fontSize;
        float x;  ///< of its left end, from the clip's
        bool shownLater;
        /// Of what holds it, which places its glyphs scaled, or mirrored, as they are tested against the clip.
        Vec2 scale{1, 1};
    };
    const Case cases[] = {
        {"abc", 20, 40, false},        {"abc", 20, 40, true},          {"abc", 20, -8, false},
        {"abc", 20, -8, true},         {"abc", 20, -60, false},        {"abc", 20, -60, true},
        {run, kSmall, 30, false},      {run, kSmall, 30, true},        {run, kSmall, -100, true},
        {run, kSmall, -300, false},    {runs, kSmall, 20, false},      {runs, kSmall, 20, true},
        {runs, kSmall, -400, true},    {runs, kSmall, -700, true},     {"abc", 20, -8, false, {2, 1.5f}},
        {"abc", 20, -8, true, {2, 2}}, {"abc", 20, 8, false, {-1, 1}}, {run, kSmall, 100, true, {-2, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.text.size() << " glyphs from " << test.x << " scaled by "
                                        << test.scale.x << ", " << test.scale.y
                                        << (test.shownLater ? ", shown later" : ""));
        director.clearScene();
        Node& clip = addClip(scene(), {10, 40}, {280, 80});
        Node& holder = clip.add();
        holder.setScale(test.scale.x, test.scale.y);
        holder.add<Sprite>("dot.png").setPosition(10, 10);
        // After it, so that the pass must stand where the label's glyphs end.
        scene().add<Sprite>("other.png").setPosition(250, 150);
        Text* label = nullptr;
        const auto addLabel = [&] {
            label = &holder.add<Text>(test.text);
            label->setFontSize(test.fontSize);
            label->setAnchor({0, 0});
            label->setPosition(test.x, 30);
        };
        if (!test.shownLater) addLabel();
        for (int frames = 0; frames < 3; ++frames) ASSERT_EQ(frame(), "");
        ASSERT_TRUE(director.replayedLastFrame());
        if (test.shownLater) {
            addLabel();
            label->setVisible(false);
            ASSERT_EQ(frame(), "");
            label->setVisible(true);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
        for (int frames = 0; frames < 30; ++frames) {
            label->setPosition(label->position() + Vec2(frames < 15 ? 3.0f : -7.0f, 0));
            ASSERT_EQ(frame(), "") << "in frame " << frames;
            EXPECT_TRUE(director.replayedLastFrame()) << "in frame " << frames;
        }
    }
}

TEST_F(ReplayTest, AWidgetsOwnBoxesAreWrittenWithItWhereTheyFollowItsEntryAndOnlyThere) {
    // A holder of three picture widgets, one of them in nine slices; after it, a widget that stays and one that moves.
    struct Case {
        const char* holder;
        std::function<void(Node& holder)> make;
        /// The widget to give an empty child drawn before its own boxes, whose entry then lies between them.
        bool emptyChildFirst = false;
    };
    const Case cases[] = {
        {"plain", [](Node&) {}},
        {"culling", [](Node& holder) { holder.setCullsChildren(true); }},
        {"turned by 30 degrees", [](Node& holder) { holder.setRotation(30); }},
        {"with an empty child drawn before each widget's boxes", [](Node&) {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.holder);
        director.clearScene();
        Node& holder = scene().add();
        holder.setPosition(40, 40);
        holder.setContentSize({200, 60});
        test.make(holder);
        Node* const widgets[] = {&holder.add<ImageView>("dot.png"), &addSlicedPicture(holder),
                                 &holder.add<ImageView>("other.png")};
        for (std::size_t index = 0; index < std::size(widgets); ++index) {
            widgets[index]->setPosition(70.0f * static_cast<float>(index), 5);
            if (test.emptyChildFirst) widgets[index]->addChild(std::make_unique<Node>(), -1);
        }
        scene().add<ImageView>("other.png").setPosition(250, 20);
        Node& moves = scene().add<ImageView>("dot.png");
        moves.setPosition(250, 150);
        const auto step = [](Node& node, Vec2 by) { node.setPosition(node.position() + by); };
        for (int frames = 0; frames < 2; ++frames) EXPECT_EQ(frame(), "");
        // The holder moves with its widgets, then one widget moves alone, and then the sliced one runs out of view
        // and back, so that its boxes are placed by their own case; then nothing moves, and then what follows alone.
        const std::function<void()> changes[] = {
            [&] {
                step(holder, {3, 1.5f});
            },
            [&] {
                step(holder, {-2.5f, 4});
            },
            [&] {
                step(*widgets[0], {1, 1});
            },
            [&] {
                step(*widgets[1], {190, 0});
            },
            [&] {
                step(*widgets[1], {-190, 0});
            },
            [] {},
            [&] {
                step(moves, {-4, 2});
            },
            [&] {
                step(holder, {1, 1});
                step(moves, {2, -1});
            },
        };
        expectEachReplayed(changes);
    }
}

TEST_F(ReplayTest, ALabelsGlyphsAreWrittenWithItsEntryWhereTheyFollowItAndByItsOwnPlaceAlone) {
    // A label in a holder, and one after the holder. Given a child drawn before its glyphs, away from its origin, the
    // child's entry lies right before the glyphs' and is followed by them, which it must not place.
    struct Case {
        const char* holder;
        bool culls;
        bool childFirst;
    };
    const Case cases[] = {
        {"plain", false, false},
        {"plain, the label with a child drawn before its glyphs", false, true},
        {"culling, the label with a child drawn before its glyphs", true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.holder);
        director.clearScene();
        Node& holder = scene().add();
        holder.setPosition(40, 40);
        holder.setContentSize({200, 60});
        holder.setCullsChildren(test.culls);
        auto& label = holder.add<Text>("abc");
        label.setPosition(30, 20);
        Node* child = &label;
        if (test.childFirst) {
            child = &label.addChild(std::make_unique<Node>(), -1);
            child->setPosition(25, -15);
        }
        auto& after = scene().add<Text>("de");
        after.setPosition(200, 150);
        const auto step = [](Node& node, Vec2 by) { node.setPosition(node.position() + by); };
        for (int frames = 0; frames < 2; ++frames) EXPECT_EQ(frame(), "");
        const std::function<void()> changes[] = {
            [&] {
                step(holder, {3, 1.5f});
            },
            [&] {
                step(label, {-2.5f, 4});
            },
            [&] {
                step(*child, {6, 2});
            },
            [] {},
            [&] {
                step(after, {-4, 2});
            },
            [&] {
                step(holder, {1, -1});
                step(*child, {-3, 1});
            },
        };
        expectEachReplayed(changes);
    }
}

TEST_F(ReplayTest, AWidgetsEntryTellsOfItsOwnBoxesAfterEveryChangeOfTheRecordAroundThem) {
    // Each frame checks that a group's entry says its own boxes follow it where, and only where, they do.
    struct Tree {
        Node& holder;
        Node& widget;
        Node& hidden;
    };
    const auto build = [&] {
        director.clearScene();
        Node& holder = scene().add();
        holder.setPosition(30, 30);
        holder.setCascadeOpacity(true);
        Node& widget = holder.add<ImageView>("dot.png");
        addSlicedPicture(holder).setPosition(40, 0);
        Node& hidden = holder.add<ImageView>("other.png");
        hidden.setPosition(120, 0);
        hidden.setVisible(false);
        scene().add<ImageView>("dot.png").setPosition(200, 120);
        return Tree{holder, widget, hidden};
    };
    struct Case {
        const char* change;
        std::function<void(const Tree&)> make;
    };
    const Case cases[] = {
        // Its subtree recorded again, whole.
        {"the holder's opacity, which it passes on", [](const Tree& tree) { tree.holder.setOpacity(100); }},
        {"a child added before a widget's boxes",
         [](const Tree& tree) { tree.widget.addChild(std::make_unique<Node>(), -1); }},
        {"a child added before a widget's boxes and removed again",
         [](const Tree& tree) { tree.widget.addChild(std::make_unique<Node>(), -1).removeFromParent(); }},
        {"a child added after a widget's boxes",
         [](const Tree& tree) { tree.widget.addChild(std::make_unique<Sprite>("other.png"), 1); }},
        // Children of the holder that come and go, and one that was hidden when recorded and shows.
        {"a widget added", [](const Tree& tree) { tree.holder.add<ImageView>("other.png").setPosition(0, 30); }},
        {"a widget removed", [](const Tree& tree) { tree.widget.removeFromParent(); }},
        {"a hidden widget shown", [](const Tree& tree) { tree.hidden.setVisible(true); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        const Tree tree = build();
        // The scene begun anew is itself a change of the scene's children, recorded in place.
        for (int frames = 0; frames < 3; ++frames) EXPECT_EQ(frame(), "") << "in frame " << frames;
        EXPECT_TRUE(director.replayedLastFrame());
        test.make(tree);
        EXPECT_EQ(frame(), "");
        EXPECT_TRUE(director.replayedLastFrame());
        for (int frames = 0; frames < 3; ++frames) {
            tree.holder.setPosition(tree.holder.position() + Vec2(frames % 2 == 0 ? 2.0f : -1.5f, 1));
            EXPECT_EQ(frame(), "") << "in frame " << frames;
            EXPECT_TRUE(director.replayedLastFrame()) << "in frame " << frames;
        }
    }
}

}  // namespace
}  // namespace kingdom
