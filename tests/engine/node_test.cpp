/*
 * Exercises the scene tree: transforms, child order and lookup, removal, updates, attachments and
 * cloning, plus the exact comparisons of Affine and the canvas size. The removal and update tests
 * have callbacks change or remove the very node that is running them, then step frames to see what
 * still runs. Time moves on only through step, so positions and call counts can be foretold. The
 * transform tests work on nodes outside the scene and need no frames.
 */
#include "engine/scene/node.h"

#include <cmath>
#include <limits>

#include "engine/action/actions.h"
#include "engine/scene/shapes.h"
#include "engine/scheduler.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using NodeTest = StageTest;

// The parent owns the child; the reference holds only as long as the child lives.
Node& addNamed(Node& parent, std::string_view name, int zOrder = 0) {
    Node& child = parent.addChild(std::make_unique<Node>(), zOrder);
    child.setName(name);
    return child;
}

// With names of one letter the result spells the order of the children, as in "cbda".
std::string childNames(const Node& parent) {
    std::string names;
    for (const Node* child : parent.children()) names += child->name();
    return names;
}

TEST_F(NodeTest, PlacementMapsPointsBothWays) {
    // topRight is where the local corner (40, 20) must land in the world. Plain, the anchor stands
    // at (110, 100) and the corner 20 right and 20 up of it, at (130, 120). Turned clockwise by 90
    // degrees, that offset becomes 20 right and 20 down, at (130, 80).
    struct Case {
        const char* name;
        void (*change)(Node&);
        Vec2 topRight;
    };
    // A node of 40 x 20 whose anchor, the middle of its lower edge, stands at (100, 100) of a parent at (10, 0).
    const Case cases[] = {
        {"plain", [](Node&) {}, {130, 120}},
        {"two scales", [](Node& node) { node.setScale(2, 3); }, {150, 160}},
        {"negative scale", [](Node& node) { node.setScaleY(-1); }, {130, 80}},
        {"flip stays in its box", [](Node& node) { node.setFlippedY(true); }, {130, 100}},
        {"clockwise", [](Node& node) { node.setRotation(90); }, {130, 80}},
        {"skew leans the upright axis",
         [](Node& node) {
             // The upright edge of 20 leans by 30 degrees: 10 to the right and 17.32 up, which
             // turns (130, 120) into (140, 117.32).
             node.setRotationSkew({30, 0});
         },
         {140, 117.32}},
        {"parent scale", [](Node& node) { node.parent()->setScale(2); }, {250, 240}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Node parent;
        parent.setPosition(10, 0);
        Node& node = parent.add();
        node.setContentSize({40, 20});
        node.setAnchor({0.5, 0});
        node.setPosition(100, 100);
        node.worldTransform();  // a stale cached transform must not survive the change
        test.change(node);
        EXPECT_LT(node.toWorld({40, 20}).distanceTo(test.topRight), 0.01);
        // The way back must undo the same change, so the inverse is checked as well as the
        // transform.
        EXPECT_LT(node.toLocal(test.topRight).distanceTo({40, 20}), 0.01);
    }
}

TEST_F(NodeTest, BoxesFollowScaleAndAFlatNodeHoldsNoPoint) {
    Node& node = scene().add();
    node.setContentSize({40, 20});
    node.setPosition(100, 100);
    node.setScale(-2, 1);
    // A scale of -2 makes the node reach from 100 leftwards to 20, but the box still has a
    // positive width of 80.
    EXPECT_EQ(node.boundingBox(), Rect(20, 100, 80, 20));
    EXPECT_TRUE(node.containsWorldPoint({30, 110}));
    // A scale of zero cannot be inverted, so the hit test must refuse even the node's own
    // position.
    node.setScale(0);
    EXPECT_FALSE(node.containsWorldPoint({100, 100}));
}

TEST_F(NodeTest, ChildrenAreOrderedAndFound) {
    Node& a = addNamed(scene(), "a", 1);
    addNamed(scene(), "b");
    addNamed(scene(), "c", -1).setTag(7);
    addNamed(scene(), "d");
    // Children sort by z-order, and equal ones keep the order of adding: c at -1, b and d at 0, a
    // at 1.
    EXPECT_EQ(childNames(scene()), "cbda");
    // Joining z-order 0 puts a behind d in the list, although a was added first.
    a.setZOrder(0);
    scene().childByName("b")->setZOrder(5);
    EXPECT_EQ(childNames(scene()), "cdab");

    // An unnamed node stands between a and deep. It hides deep from childByName, which looks at
    // direct children, and is left out of the path.
    Node& deep = addNamed(a.add(), "deep");
    addNamed(*scene().childByTag(7), "b");
    EXPECT_EQ(scene().childByName("deep"), nullptr);
    EXPECT_EQ(scene().findDescendant("deep"), &deep);
    // Node c comes first and has a child b of its own, yet the scene's direct child b is found:
    // the nearer one wins.
    EXPECT_EQ(scene().findDescendant("b")->parent(), &scene());
    // A node with the right name but the wrong type gives null.
    EXPECT_EQ(scene().childByName<ColorLayer>("a"), nullptr);
    EXPECT_EQ(deep.path(), "a/deep");
}

TEST_F(NodeTest, RemovalEndsTheSubtreeAtOnceAndFreesItAfterTheFrame) {
    Node& panel = scene().add();
    Node& child = panel.add();
    const Weak<Node> handle(&child);
    // The attached shared_ptr is the sole owner of the int, so this pointer expires when the child
    // is really freed.
    const std::weak_ptr<int> freed = child.attach<std::shared_ptr<int>>(std::make_shared<int>());
    int calls = 0;
    // Takes any arguments, so one counter fits the update, timer, action and touch signatures.
    const auto count = [&](auto...) { ++calls; };

    // The child removes its own ancestor from inside its action. Weak handles go empty at once,
    // but the memory must last, because the action is still running on that node.
    child.runAction(act::sequence(act::call([&] {
                                      panel.removeFromParent();
                                      EXPECT_FALSE(handle);
                                      EXPECT_FALSE(freed.expired());
                                      // Even a node added after the removal counts as dead, since
                                      // it joins a subtree that has ended.
                                      EXPECT_FALSE(Weak<Node>(&child.add()));
                                  }),
                                  act::call(count)));
    // Each kind of callback is registered before the removal, and none may run after it, nor may
    // the sequence go on to its second call.
    child.setUpdate(count);
    nodeDelayCall(child, 0, count);
    director.scheduler().every(child, 0, count);
    child.addTouchListener({.ended = count});
    step();
    tap({1, 1});

    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(freed.expired());
    EXPECT_EQ(director.scheduler().timerCount(), 0u);
}

TEST_F(NodeTest, ADetachedNodeWaitsAndGoesOnWhenAddedAgain) {
    Node& node = scene().add();
    int updates = 0;
    node.setUpdate([&](double) { ++updates; });
    node.runAction(act::moveBy(1, {60, 0}));
    step(30);
    // After 30 frames at 60 a second, half of the 60 units are done. The next 100 frames must
    // change nothing while the test holds the node.
    std::unique_ptr<Node> held = node.detach();
    step(100);
    EXPECT_NEAR(node.x(), 30, 0.01);

    scene().add().addChild(std::move(held));
    step(30);
    // The remaining 30 frames finish the move under a new parent. The 60 updates show that the
    // frames spent detached were not made up for.
    EXPECT_EQ(node.x(), 60);
    EXPECT_EQ(updates, 60);
}

TEST_F(NodeTest, AnUpdateMayReplaceOrClearItself) {
    Node& node = scene().add();
    std::vector<std::string> calls;
    // Forty characters exceed the usual small-string buffer, so the captured name has memory of
    // its own on the heap.
    node.setUpdate([&, name = std::string(40, 'a')](double) {
        node.setUpdate([&](double) {
            node.clearUpdate();
            calls.push_back("b");
        });
        // Reads the capture after the update has been replaced, so the old closure must stay alive
        // until it returns.
        calls.push_back(name.substr(39));
    });
    step(5);
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    EXPECT_FALSE(node.hasUpdate());
}

TEST_F(NodeTest, AttachmentsAreKeptByTypeAndNotCloned) {
    struct Mark {
        int value = 0;
    };
    auto& layer = scene().add<ColorLayer>(Color(1, 2, 3, 4), Size(5, 6));
    layer.setPosition(7, 8);
    layer.add<DrawNode>().setName("shape");
    layer.ensureAttachment<Mark>().value = 3;
    layer.attach<int>(9);
    layer.runAction(act::fadeOut(1));
    // The second call must find the existing Mark; a new one would hold 0, not 3.
    EXPECT_EQ(layer.ensureAttachment<Mark>().value, 3);

    // Size, place, colour and children are copied, while attachments and running actions stay with
    // the original.
    const std::unique_ptr<ColorLayer> copy = cloneOf(layer);
    EXPECT_EQ(copy->boundingBox(), Rect(7, 8, 5, 6));
    EXPECT_EQ(copy->displayedColor(), Color(1, 2, 3, 4));
    EXPECT_NE(copy->childByName<DrawNode>("shape"), nullptr);
    EXPECT_EQ(copy->attachment<Mark>(), nullptr);
    EXPECT_EQ(copy->actionCount(), 0u);

    layer.removeAttachment<Mark>();
    EXPECT_EQ(layer.attachment<Mark>(), nullptr);
    EXPECT_EQ(*layer.attachment<int>(), 9);
}

// The comparisons have no tolerance: the smallest float above 1 already counts as scaling, and the
// smallest above 0 as leaning. Negative zero equals zero and passes. NaN equals nothing, so in b
// or c it denies both answers, while in a it only denies onlyMoves, as isUpright looks at b and c.
TEST(AffineTest, UprightAndOnlyMovingAreTheNumbersCompared) {
    constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float kLeast = std::numeric_limits<float>::denorm_min();
    struct Case {
        Affine transform;
        bool upright;
        bool onlyMoves;
    };
    const Case cases[] = {
        {{1, 0, 0, 1, 5, -7}, true, true},
        {{1, -0.0f, -0.0f, 1, 0, 0}, true, true},
        {{-1, 0, 0, 1, 0, 0}, true, false},
        {{2, 0, 0, 0.5f, 0, 0}, true, false},
        {{1, 0, 0, std::nextafter(1.0f, 2.0f), 0, 0}, true, false},
        {{kNotANumber, 0, 0, 1, 0, 0}, true, false},
        {{1, kLeast, 0, 1, 0, 0}, false, false},
        {{1, 0, -kLeast, 1, 0, 0}, false, false},
        {{1, 0, kNotANumber, 1, 0, 0}, false, false},
        {{0, 1, -1, 0, 0, 0}, false, false},
    };
    for (const Case& test : cases) {
        const Affine& transform = test.transform;
        SCOPED_TRACE(testing::Message() << transform.a << " " << transform.b << " " << transform.c << " "
                                        << transform.d);
        EXPECT_EQ(transform.isUpright(), test.upright);
        EXPECT_EQ(transform.onlyMoves(), test.onlyMoves);
    }
}

TEST(CanvasTest, HeightFollowsTallScreensOnly) {
    // The width is brought to 750, a division by 1.5, so the height becomes 2436 / 1.5 = 1624. A
    // wide screen keeps the design size instead.
    EXPECT_EQ(canvasSizeFor({1125, 2436}), Size(750, 1624));
    EXPECT_EQ(canvasSizeFor({1920, 1080}), kDesignSize);
}

}  // namespace
}  // namespace kingdom
