/*
 * Checks over many random scenes that a frame updated in place draws the same as one built whole.
 * The fixture supplies a list of factories; each adds a widget under the parent it is given and
 * returns a node with a label and the actions that can later be run on it. The replay code works
 * from that list, so covering another widget takes one more entry.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "gameui/common/buttons.h"
#include "gameui/common/edit_boxes.h"
#include "gameui/common/gauges.h"
#include "gameui/common/waiting_marks.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/rich_label.h"
#include "gameui/kit/thing_icon.h"
#include "support/engine/random_replays.h"
#include "support/gameui/toolkit_test.h"

// The random scenes of the engine's kinds, with the kit's widgets that draw among them: an item's icon, the heart
// gauge with its stencil of shapes, the waiting marks, a rich label, a panel from a layout, the toolkit's field, and
// a picture and a hit button that scale what they show while a finger holds them.

namespace kingdom {
namespace {

/// Fewer than the engine's, since each scene here makes widgets of many nodes.
constexpr int kSeeds = 200;

class RandomReplayTest : public RandomReplayFixture<ToolkitTest> {
protected:
    // The actions outlive the factory call that makes them. They hold their widget by reference,
    // which works only while the scene keeps that widget. An action that needs numbers draws them
    // from the Random it is given when it runs, not from the factory's.
    static std::vector<RandomKind> kitKinds() {
        return {
            [](Node& parent, Random& random) -> RandomThing {
                Thing thing;
                thing.id = random.between(1, 3);
                // Gives 0, 5 or 10, so counts of none, one digit and two digits all occur.
                thing.count = random.between(0, 2) * 5;
                thing.quality = random.between(1, 5);
                auto& icon = parent.addChild(std::make_unique<ThingIcon>(thing, random.chance(0.2)));
                icon.setScale(0.4f);
                return {&icon, "item icon", {[&icon](Random& random) { icon.setTouchEnabled(random.chance(0.5)); }}};
            },
            [](Node& parent, Random& random) -> RandomThing {
                // The first argument is one of 0, 0.25, 0.5, 0.75 and 1, so both ends come up as
                // well as the steps between.
                auto& heart = parent.addChild(UICommon::aiXinNode(random.between(0, 4) * 0.25, 0.3f));
                return {&heart,
                        "heart gauge",
                        {[&heart](Random& random) { heart.txtNode(random.between(0, 10), 10); },
                         [&heart](Random&) { heart.piaoEffect(); }}};
            },
            [](Node& parent, Random& random) -> RandomThing {
                auto& mark =
                    parent.addChild(random.chance(0.5) ? UICommon::getWaitingText() : UICommon::getWaitingCircle());
                return {&mark, "waiting mark", {[&mark](Random&) { mark.show(); }}};
            },
            [](Node& parent, Random& random) -> RandomThing {
                auto& label = parent.add<RichLabel>(RichLabelOptions{.fontSize = 12});
                const auto markup = [](Random& random) {
                    const char* const markups[] = {"", "ab", "<color=ff0000>cd</color> e"};
                    return markups[random.between(0, 2)];
                };
                label.setString(markup(random));
                // The closure is copied in because it is a local of the factory and would be gone
                // by the time the action runs.
                return {&label, "rich label", {[&label, markup](Random& random) { label.setString(markup(random)); }}};
            },
            [](Node& parent, Random&) -> RandomThing {
                auto& panel = parent.add<PanelUI>("common.rewardPanel");
                panel.setScale(0.3f);
                return {&panel, "panel", {}, true};
            },
            [](Node& parent, Random& random) -> RandomThing {
                auto& panel = parent.add<Layout>(Size{80, 30});
                EditBox& field =
                    *UICommon::createEditBox(&panel, {.placeholder = random.chance(0.5) ? "name" : "",
                                                      .fontSize = 14,
                                                      .maxLength = static_cast<std::size_t>(random.between(0, 1) * 6)});
                // The field is handed over rather than the panel around it. Nothing here orders
                // the two actions, so ending may be asked of a field that is not being edited.
                return {&field,
                        "toolkit field",
                        {[&field](Random&) { field.beginEditing(); }, [&field](Random&) { field.endEditing(); }}};
            },
            [](Node& parent, Random&) -> RandomThing {
                auto& image = parent.add<ImageView>("dot.png");
                // The press effect shows under a finger, so the picture has to take touches.
                image.setTouchEnabled(true);
                UICommon::imageViewClickAction(&image, 0.8f);
                return {&image, "pressed picture", {}, true};
            },
            [](Node& parent, Random& random) -> RandomThing {
                auto& hit = parent.addChild(UICommon::createrBtn({40, 30}, {}, random.chance(0.5) ? 0 : 128));
                auto& shown = hit.add<Sprite>("other.png");
                // Half of the button's 40 by 30, which puts the sprite at its middle.
                shown.setPosition(20, 15);
                UICommon::changeBtnStateImage(&hit, &shown);
                return {&hit, "hit button", {}, true};
            },
        };
    }
};

TEST_F(RandomReplayTest, EveryFrameWrittenAgainInPlaceDrawsWhatAFullBuildDrawsWithTheKitsWidgets) {
    RandomReplays(*this, kitKinds()).expectEveryFrameAsBuilt(kSeeds);
}

}  // namespace
}  // namespace kingdom
