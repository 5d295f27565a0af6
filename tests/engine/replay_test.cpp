#include <functional>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/text.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

constexpr float kSide = 20;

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
        return list.differenceFrom(rebuilt);
    }
    /// Moves every node a little, the group's children with it.
    static void moveAll(const Nodes& nodes, float by) {
        for (Node* node : {&nodes.group, static_cast<Node*>(&nodes.inner), static_cast<Node*>(&nodes.picture),
                           static_cast<Node*>(&nodes.label)}) {
            node->setPosition(node->position() + Vec2(by, by / 2));
        }
    }
    /// Frames until one is replayed.
    void settle(const Nodes& nodes) {
        for (int frames = 0; frames < 3; ++frames) {
            moveAll(nodes, 1);
            ASSERT_EQ(frame(), "");
        }
        ASSERT_TRUE(director.replayedLastFrame());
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

TEST_F(ReplayTest, EveryChangeButAMoveIsRebuiltAndOnlyPlainDrawingReplaysAfterIt) {
    struct Case {
        const char* change;
        std::function<void(const Nodes&, Director&)> make;
        bool replaysAfter;  // once the scene has kept still for a frame
    };
    const Case cases[] = {
        {"a new child", [](const Nodes& nodes, Director&) { nodes.group.add<Sprite>("dot.png"); }, true},
        {"a removal", [](const Nodes& nodes, Director&) { nodes.inner.removeFromParent(); }, true},
        {"a node detached and added again",
         [](const Nodes& nodes, Director& director) { director.scene().addChild(nodes.picture.detach()); }, true},
        {"the z-order", [](const Nodes& nodes, Director&) { nodes.picture.setZOrder(-1); }, true},
        {"visibility", [](const Nodes& nodes, Director&) { nodes.inner.setVisible(false); }, true},
        {"a tint",
         [](const Nodes& nodes, Director&) {
             nodes.picture.setColor({10, 20, 30});
         },
         true},
        {"the opacity", [](const Nodes& nodes, Director&) { nodes.picture.setOpacity(100); }, true},
        {"the scale", [](const Nodes& nodes, Director&) { nodes.picture.setScale(2, -0.5f); }, true},
        {"the anchor",
         [](const Nodes& nodes, Director&) {
             nodes.picture.setAnchor({0, 0});
         },
         true},
        {"the size",
         [](const Nodes& nodes, Director&) {
             nodes.picture.setContentSize({5, 50});
         },
         true},
        {"the picture", [](const Nodes& nodes, Director&) { nodes.picture.setTexture("other.png"); }, true},
        {"a label's text", [](const Nodes& nodes, Director&) { nodes.label.setString("4567"); }, true},
        {"a label's colour",
         [](const Nodes& nodes, Director&) {
             nodes.label.setTextColor({255, 0, 0});
         },
         true},
        {"the glyph atlas starting afresh",
         [](const Nodes&, Director& director) { director.glyphs().setPixelsPerPoint(2); }, true},
        // What the record does not follow.
        {"a turn", [](const Nodes& nodes, Director&) { nodes.inner.setRotation(30); }, false},
        {"a flip", [](const Nodes& nodes, Director&) { nodes.picture.setFlippedX(true); }, false},
        {"a tinted label",
         [](const Nodes& nodes, Director&) {
             nodes.label.setColor({255, 0, 0});
         },
         false},
        {"a label whose parent passes on its tint",
         [](const Nodes& nodes, Director&) {
             nodes.group.setOpacity(100);
             nodes.group.setCascadeOpacity(true);
         },
         false},
        {"a label under a scaled parent", [](const Nodes& nodes, Director&) { nodes.group.setScale(2); }, false},
        {"the blending", [](const Nodes& nodes, Director&) { nodes.picture.setBlend(kAdditiveBlend); }, false},
        {"grey", [](const Nodes& nodes, Director&) { nodes.picture.setGray(true); }, false},
        {"clipping", [](const Nodes& nodes, Director&) { nodes.group.setClipping(true); }, false},
        {"culling", [](const Nodes& nodes, Director&) { nodes.group.setCullsChildren(true); }, false},
        {"a node that draws itself",
         [](const Nodes& nodes, Director&) { nodes.group.add<ColorLayer>(kWhite, Size(5, 5)); }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        director.clearScene();
        const Nodes nodes = build();
        settle(nodes);

        test.make(nodes, director);
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_FALSE(director.replayedLastFrame());
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), test.replaysAfter);
    }
}

TEST_F(ReplayTest, ABoxThatComesIntoViewOrLeavesItIsRebuiltAndOneThatStaysOutReplays) {
    const Nodes nodes = build();
    settle(nodes);
    const Vec2 start = nodes.picture.position();
    const Vec2 labelStart = nodes.label.position();
    // Centred on the view's right edge, the label has its last glyph beyond it.
    const Vec2 labelAtEdge{300, labelStart.y};
    struct Step {
        Vec2 picture;
        Vec2 label;
        bool replayed;
        std::size_t quads;
    };
    const Step steps[] = {
        {{400, 30}, labelStart, false, 6}, {{410, 30}, labelStart, true, 6},           {start, labelStart, false, 7},
        {start, labelAtEdge, false, 6},    {start, labelAtEdge + Vec2(1, 0), true, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "the picture at " << step.picture << ", the label at " << step.label);
        nodes.picture.setPosition(step.picture);
        nodes.label.setPosition(step.label);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(director.replayedLastFrame(), step.replayed);
        EXPECT_EQ(director.buildDrawList().quads().size(), step.quads);
    }
}

}  // namespace
}  // namespace kingdom
