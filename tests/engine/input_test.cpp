/*
 * Sends touches, wheel turns, keys and text through the stage's input and checks which nodes hear
 * them, and in what order. The pads and handlers append short marks to one shared string, so a
 * single comparison covers both the receivers and their order. A pad's mark is its name followed
 * by a phase: '>' moved, '.' ended, '!' cancelled. Most of the cases depend on the order of nodes
 * from front to back, which follows from z-order and the order of adding.
 */
#include "engine/input/input.h"

#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

class InputTest : public StageTest {
protected:
    /// A node of 100 x 100 that claims the touches inside it and notes what it hears.
    Node& addPad(Node& parent, char name, bool swallows = true, int zOrder = 0) {
        Node& pad = parent.addChild(std::make_unique<Node>(), zOrder);
        pad.setContentSize({100, 100});
        // Builds one handler per phase: for pad 'f', note('.') gives a handler that appends "f.".
        // The handlers capture the fixture, so they write to the same string.
        const auto note = [this, name](char phase) {
            return [this, name, phase](const Touch&) { heard += {name, phase}; };
        };
        // Points at the listener of the newest pad, so a test must change it before adding the
        // next pad and must not use it after that listener is removed.
        last = &pad.addTouchListener({
            .began = [&pad](const Touch& touch) { return pad.containsWorldPoint(touch.location); },
            .moved = note('>'),
            .ended = note('.'),
            .cancelled = note('!'),
            .swallows = swallows,
        });
        return pad;
    }

    // Empties the string as it returns it, so the next check starts afresh.
    std::string tapped(Vec2 point = {50, 50}) {
        tap(point);
        return std::exchange(heard, {});
    }

    std::string heard;
    TouchListener* last = nullptr;
};

TEST_F(InputTest, TouchesGoFromFrontToBackUntilSwallowed) {
    addPad(scene(), 'z');
    addPad(scene(), 's');
    Node& parent = addPad(scene(), 'p', false);
    addPad(parent, 'b', false, -1);
    Node& front = addPad(parent, 'f', false);
    // A child with a negative z-order lies behind its parent, hence p before b. Pad s swallows the
    // touch, so z hears nothing.
    EXPECT_EQ(tapped(), "f.p.b.s.");

    // The front pad now spans x from 80 to 180. A touch at 150 is outside its parent's box yet
    // still reaches it, until the parent clips.
    front.setPosition(80, 0);
    EXPECT_EQ(tapped({150, 50}), "f.");
    parent.setClipping(true);
    EXPECT_EQ(tapped({150, 50}), "");
    parent.setVisible(false);
    // At 90 both the front pad and its parent would be hit, but hiding the parent silences the
    // whole subtree.
    EXPECT_EQ(tapped({90, 50}), "s.");
}

TEST_F(InputTest, AWatchingParentHearsSwallowedTouchesAndMayTakeThem) {
    addPad(scene(), 'x');
    // Pad x watches too, but it is not an ancestor of b, so a touch swallowed by b passes it by.
    last->watchesDescendants = true;
    Node& list = addPad(scene(), 'l');
    last->watchesDescendants = true;
    last->moved = [&](const Touch& touch) {
        EXPECT_EQ(touch.delta(), Vec2(0, 10));
        if (touch.location.distanceTo(touch.start) > 15) input().takeTouch(list);
    };
    addPad(list, 'b');
    EXPECT_EQ(tapped(), "b.l.");

    // The drag moves 10 units a frame. At 10 the list lets b go on; at 20 it passes 15 and takes
    // the touch, so b is cancelled and the list alone hears the end.
    drag({50, 50}, {50, 80}, 3 * kFrameInterval);
    EXPECT_EQ(heard, "b>b>b!l.");
}

TEST_F(InputTest, ABlockRefusesNewTouchesButLetsOneFinish) {
    addPad(scene(), 'a');
    input().touchBegan({50, 50});
    input().setTouchBlocked(true);
    input().touchEnded({50, 50});
    EXPECT_EQ(tapped(), "a.");

    // A touch that begins during the block stays refused, even though the block is lifted before
    // it ends.
    input().touchBegan({50, 50});
    input().setTouchBlocked(false);
    input().touchEnded({50, 50});
    EXPECT_EQ(heard, "");

    // A second touch that begins while the first is still open cancels the first, giving "a!"
    // before the new "a.".
    input().touchBegan({50, 50});
    EXPECT_EQ(tapped(), "a!a.");
}

TEST_F(InputTest, HandlersMayRemoveNodesAndListeners) {
    addPad(scene(), 'a');
    Node& removed = addPad(scene(), 'r', false);
    Node& deaf = addPad(scene(), 'd', false);
    const TouchListener& deafListener = *last;
    Node& closer = addPad(scene(), 'c', false);
    last->ended = [&](const Touch&) {
        // This destroys the node whose handler is running. The closure must outlive the call,
        // because the next lines still read its captures.
        closer.detach().reset();
        removed.removeFromParent();
        deaf.removeTouchListener(deafListener);
        heard += "c.";
    };
    // Pads r and d had claimed the touch as well, but hear nothing once removed. Pad a, untouched
    // by the handler, still gets its end.
    EXPECT_EQ(tapped(), "c.a.");
}

TEST_F(InputTest, WheelAndBackStopAtTheTopmostTaker) {
    scene().add().addTouchListener(
        {.wheel = [&](Vec2, float notches) { return heard += notches > 0 ? 'u' : 'd', true; }});
    addPad(scene(), 'p');
    input().wheelTurned({50, 50}, -1);
    Node& modal = scene().add();
    // A listener with no handlers is enough to stop the wheel, so the second turn adds no 'u'.
    modal.addTouchListener({});
    input().wheelTurned({50, 50}, 1);
    EXPECT_EQ(std::exchange(heard, {}), "d");

    input().addBackHandler(scene(), [&] { return heard += 's', true; });
    // The handler removes its own node while it runs, so the second press of Back falls to the
    // scene.
    input().addBackHandler(modal, [&] { return heard += 'm', modal.removeFromParent(), true; });
    input().keyPressed(Key::Back);
    input().keyPressed(Key::Back);
    EXPECT_EQ(heard, "ms");
}

TEST_F(InputTest, TextGoesToTheFocusUntilItEnds) {
    Node& box = scene().add();
    box.setContentSize({100, 100});
    input().addBackHandler(scene(), [&] { return heard += "back", true; });
    // Each entry is one way to end the focus. Hiding comes last because the box is not shown
    // again, and it needs a step to take effect.
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"touch outside",
         [&] {
             tap({300, 300});
         }},
        {"back key", [&] { input().keyPressed(Key::Back); }},
        {"another focus", [&] { input().setFocus(scene(), {}); }},
        {"hidden", [&] { box.setVisible(false), step(); }},
    };
    for (const auto& [name, end] : endings) {
        input().setFocus(box, {.text = [&](std::string_view text) { heard += text; },
                               .composition = [&](std::string_view) { heard += '~'; },
                               .key = [&](Key) { heard += '<'; },
                               .focusLost = [&] { heard += '|'; }});
        // A touch inside the box must leave the focus in place, or the text that follows would be
        // lost.
        tap(box);
        input().textComposed("ni");
        // The byte after the character is not valid UTF-8 and must arrive as the replacement
        // character U+FFFD.
        input().textTyped("你\xff");
        input().keyPressed(Key::Backspace);
        end();
        input().textTyped("late");
        // One '|' means focusLost ran once. "late" is absent since the focus was gone, and so is
        // "back", since the key that ends the focus must not also reach the scene's handler.
        EXPECT_EQ(std::exchange(heard, {}), "~你\uFFFD<|") << name;
    }
}

}  // namespace
}  // namespace kingdom
