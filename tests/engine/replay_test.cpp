#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "engine/render/draw_list.h"
#include "engine/scene/frame_record.h"
#include "engine/scene/shapes.h"
#include "engine/scene/sprite.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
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
        {"a flip", [](const Nodes& nodes, Director&) { nodes.picture.setFlippedX(true); }, After::Rebuilt},
        {"grey", [](const Nodes& nodes, Director&) { nodes.picture.setGray(true); }, After::Rebuilt},
        // What the record does not follow.
        {"a turn", [](const Nodes& nodes, Director&) { nodes.inner.setRotation(30); }, After::NotRecorded},
        {"a turned label", [](const Nodes& nodes, Director&) { nodes.group.setRotation(30); }, After::NotRecorded},
        {"clipping", [](const Nodes& nodes, Director&) { nodes.group.setClipping(true); }, After::NotRecorded},
        {"culling", [](const Nodes& nodes, Director&) { nodes.group.setCullsChildren(true); }, After::NotRecorded},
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

TEST_F(ReplayTest, WidgetsAndSpritesWithChildrenReplayAndArePatchedWhenTheirLooksChange) {
    struct Case {
        const char* kind;
        Node& (*add)(Node& parent);
        void (*repaint)(Node& node);
    };
    const Case cases[] = {
        {"a picture widget", [](Node& parent) -> Node& { return parent.add<ImageView>("dot.png"); },
         [](Node& node) { static_cast<ImageView&>(node).loadTexture("other.png"); }},
        {"a picture in nine slices",
         [](Node& parent) -> Node& {
             auto& image = parent.add<ImageView>("dot.png");
             image.setCapInsets(kSliceInThirds);
             image.setContentSize({60, 45});
             return image;
         },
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

TEST_F(ReplayTest, ASpoiledRecordIsCountedOnceByWhatSpoiledIt) {
    const auto spoiledBy = [](std::string_view why) {
        const auto counted = FrameRecord::spoils().find(why);
        return counted == FrameRecord::spoils().end() ? 0 : counted->second;
    };
    const std::uint64_t clipped = spoiledBy("clipping");
    const std::uint64_t drawn = spoiledBy("kingdom::DrawNode");
    const Nodes nodes = build();
    nodes.group.setClipping(true);
    scene().add<DrawNode>().drawCircle({}, 5, kWhite);
    for (int frames = 0; frames < 4; ++frames) {
        moveAll(nodes, 1);
        EXPECT_EQ(frame(), "");
    }
    // The clipping group comes first and spoils the record; one that spoils is not recorded again until it changes.
    EXPECT_EQ(spoiledBy("clipping"), clipped + 1);
    nodes.group.setClipping(false);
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
