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
        // Built anew in the frame of the change, and recorded again.
        {"a new child", [](const Nodes& nodes, Director&) { nodes.group.add<Sprite>("dot.png"); }, After::Rebuilt},
        {"a removal", [](const Nodes& nodes, Director&) { nodes.inner.removeFromParent(); }, After::Rebuilt},
        {"a node detached and added again",
         [](const Nodes& nodes, Director& director) { director.scene().addChild(nodes.picture.detach()); },
         After::Rebuilt},
        {"the z-order", [](const Nodes& nodes, Director&) { nodes.picture.setZOrder(-1); }, After::Rebuilt},
        {"a label's text", [](const Nodes& nodes, Director&) { nodes.label.setString("4567"); }, After::Rebuilt},
        {"a label's colour",
         [](const Nodes& nodes, Director&) {
             nodes.label.setTextColor({255, 0, 0});
         },
         After::Rebuilt},
        {"a tint that the group passes on",
         [](const Nodes& nodes, Director&) {
             nodes.group.setCascadeOpacity(true);
             nodes.group.setOpacity(100);
         },
         After::Rebuilt},
        {"the glyph atlas starting afresh",
         [](const Nodes&, Director& director) { director.glyphs().setPixelsPerPoint(2); }, After::Rebuilt},
        {"the blending", [](const Nodes& nodes, Director&) { nodes.label.setBlend(kAdditiveBlend); }, After::Rebuilt},
        // What the record does not follow.
        {"a turn", [](const Nodes& nodes, Director&) { nodes.inner.setRotation(30); }, After::NotRecorded},
        {"a flip", [](const Nodes& nodes, Director&) { nodes.picture.setFlippedX(true); }, After::NotRecorded},
        {"a turned label", [](const Nodes& nodes, Director&) { nodes.group.setRotation(30); }, After::NotRecorded},
        {"grey", [](const Nodes& nodes, Director&) { nodes.picture.setGray(true); }, After::NotRecorded},
        {"clipping", [](const Nodes& nodes, Director&) { nodes.group.setClipping(true); }, After::NotRecorded},
        {"culling", [](const Nodes& nodes, Director&) { nodes.group.setCullsChildren(true); }, After::NotRecorded},
        {"a node that draws itself otherwise",
         [](const Nodes& nodes, Director&) { nodes.group.add<ColorLayer>(kWhite, Size(5, 5)); }, After::NotRecorded},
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

TEST_F(ReplayTest, WhatWasHiddenWhenRecordedShowsAgainInPlaceWhereTheRecordFollowsIt) {
    struct Case {
        const char* hidden;
        Node& (*of)(const Nodes&);
        bool patched;
    };
    const Case cases[] = {
        {"a picture", [](const Nodes& nodes) -> Node& { return nodes.picture; }, true},
        {"a picture in a group", [](const Nodes& nodes) -> Node& { return nodes.inner; }, true},
        // Neither a label's glyphs nor a group's children were drawn to be recorded.
        {"a label", [](const Nodes& nodes) -> Node& { return nodes.label; }, false},
        {"a group", [](const Nodes& nodes) -> Node& { return nodes.group; }, false},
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
        for (const bool visible : {false, true}) {
            node.setVisible(visible);
            moveAll(nodes, 1);
            EXPECT_EQ(frame(), "");
            EXPECT_TRUE(director.replayedLastFrame());
        }
    }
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

}  // namespace
}  // namespace kingdom
