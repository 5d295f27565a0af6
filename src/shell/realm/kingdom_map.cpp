/*
 * Draws the current chapter as a road of stops with the boss at its end, and the dialog that opens
 * before a stop is attacked. Both read a new CampaignState when they need one instead of keeping
 * it. The map redraws at each upUser event, while the dialog works out its figures once, when it
 * opens. A tap on the map leads to that dialog, or to the boss screen for the last stop.
 */
#include <algorithm>
#include <cmath>

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "catalog/realm.h"
#include "engine/action/actions.h"
#include "engine/ui/image_view.h"
#include "services/commands/fight_command.h"
#include "services/player_proxy.h"
#include "shell/realm/campaign_state.h"
#include "shell/realm/realm.h"
#include "shell/realm/realm_view.h"
#include "tolmmvc/game_key.h"

namespace kingdom {
namespace {

using campaign::kStops;

// The boss is handled as one more stop after the ordinary ones, so the loops and comparisons below
// cover him too.
constexpr int kBossStop = kStops + 1;
constexpr float kRoadStep = 30;
constexpr Vec2 kRoadOffset{0, -30};  // from the middle of a stop to its gate
constexpr double kBobTime = 0.5;
constexpr float kBobHeight = 14;

std::string stopNode(int stop) {
    return "build" + std::to_string(stop);
}

/// The current chapter: its stops along a road, and its boss at the end.
class FightView final : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    void using_(PlayerProxy&) {
        build("mapView");
        steeredBy(upNewGuide_FightBtnEvent);
        for (int stop = 1; stop <= kBossStop; ++stop) {
            stu().getChild<Widget>(stopNode(stop)).onClick([this, stop] { tap(stop); });
            stu().getChild(stopNode(stop) + "/here").runAction(bobbing());
            // The boss is named by the chapter's row in refresh(), and no road leads on from him.
            if (stop == kBossStop) break;
            setText(stopNode(stop) + "/name", stopName(stop));
            layRoad(stop);
        }
        // The guide may repeat a fight that is already won.
        on(upNewGuide_FightBtnIn, [](int stop) { enter(stop); });
        on(upUser, [this] { refresh(); });
        refresh();
    }

private:
    static ActionPtr bobbing() {
        // Up and down by the same height, so the marker ends each round of one second where it
        // began and doesn't drift.
        return act::repeatForever(act::sequence(act::easeSineInOut(act::moveBy(kBobTime, {0, kBobHeight})),
                                                act::easeSineInOut(act::moveBy(kBobTime, {0, -kBobHeight}))));
    }

    void layRoad(int stop) {
        const Vec2 from = stu().getChild(stopNode(stop)).position();
        const Vec2 way = stu().getChild(stopNode(stop + 1)).position() - from;
        const float length = std::hypot(way.x, way.y);
        // Stones stand every 30 units and never on the far end: a road of 100 gets them at 30, 60
        // and 90, one of 90 only at 30 and 60. If two stops share a place, the loop doesn't run,
        // so nothing is divided by zero.
        for (int step = 1; static_cast<float>(step) * kRoadStep < length; ++step) {
            auto& stone = stu().getChild("road").add<ImageView>();
            stone.loadTexture("assetsRes/res/realm/stone.png");
            stone.setPosition(from + kRoadOffset + way * (static_cast<float>(step) * kRoadStep / length));
        }
    }

    void refresh() {
        const CampaignState state;
        const ValueView chapter = state.chapterRow();
        // With no chapter left, all stops including the boss count as taken.
        const int taken = chapter.exists() ? state.stopsTaken() : kBossStop;
        // With 2 stops taken, stops 1 and 2 carry a flag, stop 3 the marker and the later ones a
        // lock. With every stop taken, nothing is marked or locked.
        for (int stop = 1; stop <= kBossStop; ++stop) {
            const std::string name = stopNode(stop);
            stu().getChild(name + "/flag").setVisible(stop <= taken);
            stu().getChild(name + "/here").setVisible(stop == taken + 1);
            stu().getChild(name + "/lock").setVisible(stop > taken + 1);
        }
        if (!chapter.exists()) return setText("story", lang("realm.questOver"));
        setText("title", std::to_string(state.chapter) + ". " + tools::setLangForConf(chapter["name"]));
        setText("story", tools::setLangForConf(chapter["msg"]));
        setText(stopNode(kBossStop) + "/name", tools::setLangForConf(chapter["bossname"]));
    }

    void tap(int stop) {
        // Read at the tap, so the decision rests on the present state and not on what was last
        // drawn. Only the stop right after the taken ones can be entered; the others answer with a
        // tip.
        const CampaignState state;
        if (!state.chapterRow().exists() || stop <= state.stopsTaken())
            return command(GameKey::TIP, lang("realm.taken"));
        if (stop > state.stopsTaken() + 1) return command(GameKey::TIP, lang("realm.notReached"));
        enter(stop);
    }

    // Makes no check of its own. tap() has done that for the player, while the guide's event comes
    // here directly.
    static void enter(int stop) { dorv().show(stop == kBossStop ? kFightBossView : kFightProView); }
};

/// The enemy who holds the next stop, and what it will cost to take it.
class FightProView final : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    void using_() {
        build("stageView");
        steeredBy(upNewGuide_FightProBtnEvent);
        stu().addEvent("showFightEvent", [] { dorv().show(kFightStageView); });

        const CampaignState state;
        double enemies = 0;
        double losses = 0;
        // Adds up only the stages still to be won at this stop. With 12 won and a stop that ends
        // at 15, stages 13, 14 and 15 count, so a stop that is partly taken shows what is left.
        for (int id = state.stagesWon + 1; id <= campaign::endOfStop(state.stagesWon); ++id) {
            const ValueView stage = getConf("smallPve", "id", id);
            enemies += stage["army"].numberOr(0);
            losses += campaign::stageLosses(stage, state.force);
        }
        // Held to the last ordinary stop, because the dialog may be opened when all of them are
        // taken and the next number would be the boss's.
        setText("title", stopName(std::min(state.stopsTaken() + 1, kStops)));
        setImage("enemy", state.enemyPicture());
        setText("enemies/value", fullNumber(enemies));
        setText("soldiers/value", fullNumber(state.soldiers));
        setText("losses/value", fullNumber(losses));
    }
};

}  // namespace

void installKingdomMap(Hub& hub) {
    hub.defineView<FightView>(kFightView);
    hub.defineView<FightProView>(kFightProView);
}

}  // namespace kingdom
