/*
 * Builds ready-made guide steps from a touch area, a speech or explainer and a tap hook, and the
 * callers append them to a step list in playing order. A hook has up to three parts: feedback for
 * the touched button, prepare, which arms guide slots, and act, which sends the event or command.
 * Simple steps advance in the act itself. Steps that must wait for an answer leave the advance to
 * an armed slot, so arming belongs in prepare, ahead of whatever brings the answer. Callers supply
 * their own work as callbacks, which are copied or moved into the handlers because those run long
 * after the builder has returned.
 */
#include "game/guide/common_steps.h"

#include "services/commands/guide_command.h"
#include "services/commands/home_command.h"
#include "services/commands/huaan_command.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom::steps {
namespace {

using enum GuideSlot;

constexpr int kBackyard = 4;
constexpr int kKingdomButton = 6;
constexpr int kFirstStage = 1;
constexpr int kBossStage = 6;
constexpr float kBackyardSpeechY = 200;

// Lets each builder fill its log field without branching: with Logged, "close" stays "close"; with
// Unlogged the result is an empty string.
std::string logName(Clicks clicks, std::string name) {
    return clicks == Clicks::Logged ? std::move(name) : std::string();
}

GuideStep maidenListStep(const GuideLayout& mes, const MaidenVisit& visit) {
    // Runs for both ends of the touch: a press plays the click and sets opacity 255, and anything
    // else sets it back to 0 without a sound.
    const auto highlight = [](bool pressed) {
        if (pressed) playClick();
        guide().update(upNewGuide_BackyardBtnOpacity, NodePath{"wifeBtn"}, pressed ? 255 : 0);
    };
    return {
        .area = fromTop(mes, {100, 365, 293, 811}),
        .say = speech(visit.listSpeech, kBackyardSpeechY),
        .mStepNext = onTap({.feedback = highlight, .log = logName(visit.clicks, "wifeBtn"), .act = [](GuideRunner&) {
                                // advance is handed to the command instead of being called here,
                                // so the list does not move on merely because the tap was made.
                                dorv().command(HomeCommand::showWifeView, advance);
                            }})};
}

// The tap only sends the random event. The first slot hides the step and runs onSummoned, and the
// second brings the guide back and moves on.
GuideStep summonsStep(const MaidenVisit& visit) {
    // The visit is captured by copy because the handlers outlive this call, and the caller's
    // MaidenVisit may be a local that is gone by then.
    const auto prepare = [visit](GuideRunner& runner) {
        if (visit.onSummoning) visit.onSummoning(true);
        arm(mNewGuide_RandomXoToCb1, runner, [visit](GuideRunner& summoned) {
            summoned.setStepShow(false);
            // Called without a test, so every visit needs an onSummoned: calling an empty
            // std::function throws. onSummoning is tested and may be left empty.
            visit.onSummoned();
        });
        arm(mNewGuide_RandomXoToCb2, runner, [visit](GuideRunner& over) {
            // The advance comes first, so code that runs during it still finds the summons marked
            // as under way.
            showAndAdvance(over);
            if (visit.onSummoning) visit.onSummoning(false);
        });
    };
    return {.area = {545, 23, 200, 75},
            .say = speech("guidesay_txt2_24", kBackyardSpeechY),
            .mStepNext = onTap({.feedback = scaleOn({"box1", "btn_random"}),
                                .prepare = prepare,
                                .log = logName(visit.clicks, "btn_random"),
                                .act = sending(upNewGuide_WifeListBtnEvent, "randomEvent")})};
}

/// Closes a screen by its back button, moves on, and starts `nextGuide` unless that is 0.
GuideStep::TouchHook leaving(std::string bar, Event<std::string> event, Clicks clicks, int nextGuide) {
    return onTap({.feedback = scaleOn({std::move(bar), "btnBack"}),
                  .log = logName(clicks, "close"),
                  .act = [event, nextGuide](GuideRunner&) {
                      // The close event goes out while this step is still current. The next list
                      // is started last, after this one has advanced.
                      guide().update(event, "close");
                      advance();
                      if (nextGuide != 0) showList(nextGuide);
                  }});
}

// One levy's row on the screen. Both heights are measured for fromTop, and node is the parent of
// the tradeBtn1 that gets the feedback.
struct LevyPanel {
    float y;
    float buttonY;
    const char* node;
    const char* log;
    Command<Done> command;
};

// Indexed by the value of Levy, so the rows must stay in the order Coin, Food, Army.
constexpr std::array<LevyPanel, 3> kLevyPanels{{{850, 870, "tradeBg1", "jyCoin", HuaanCommand::jyCoin},
                                                {490, 505, "tradeBg2", "jyFood", HuaanCommand::jyFood},
                                                {120, 135, "tradeBg3", "jyArmy", HuaanCommand::jyArmy}}};
constexpr int kCoinExplainer = 5;

}  // namespace

GuideStep buildingStep(int building, Rect area, GuideSpeech say, Clicks clicks) {
    // The same name serves the feedback, the log and the click event: building 4 gives btn_build4
    // in all three.
    const std::string button = "btn_build" + std::to_string(building);
    return {.area = area,
            .say = std::move(say),
            .mStepBefore =
                [building](GuideRunner& runner) {
                    guide().update(upHomeGuideBuildMove, building, lockUntilCalled(runner));
                },
            .mStepNext = onTap({.feedback = fadeOn(upNewGuide_HomeBtnOpacity, button),
                                .log = logName(clicks, button),
                                .act = sendAndAdvance(upNewGuide_HomeBtnClick, button)})};
}

// Takes the five ids in order: entrance, maiden list, summons, then the two ways back. A change to
// the number or order of the pushes must be matched in the ids array.
void pushMaidenVisit(GuideSteps& conf, const GuideLayout& mes, const MaidenVisit& visit) {
    GuideSpeech entrance = speech("guidesay_txt_40001", kBackyardSpeechY);
    entrance.pass = visit.inPassing;
    const Rect backButton = fromTop(mes, {2, 1200, 86, 86});

    push(conf, visit.ids[0], buildingStep(kBackyard, {0, 750, 293, 310}, std::move(entrance), visit.clicks));
    push(conf, visit.ids[1], maidenListStep(mes, visit));
    push(conf, visit.ids[2], summonsStep(visit));
    // Closes the maiden list but passes 0 as the next guide, because the backyard is still open
    // and its own closing step follows.
    push(conf, visit.ids[3],
         {.area = backButton,
          .say = speech("guidesay_txt_40003", kBackyardSpeechY),
          .mStepNext = leaving("FileNode_2", upNewGuide_WifeListBtnEvent, visit.clicks, 0)});
    // The button sits in the same place as before, but the event now goes to the backyard. This
    // last step is the one that may start visit.nextGuide.
    push(conf, visit.ids[4],
         {.area = backButton,
          .say = speech("guidesay_txt_40004", kBackyardSpeechY),
          .mStepNext = leaving("FileNode_2", upNewGuide_BackyardBtnEvent, visit.clicks, visit.nextGuide)});
}

GuideStep collectStep(const GuideLayout& mes, Levy levy, Clicks clicks, KeyMoment onCollected) {
    const int index = static_cast<int>(levy);
    const LevyPanel& panel = kLevyPanels[static_cast<std::size_t>(index)];
    // The panel can be captured by reference because the table has static storage. onCollected is
    // a parameter and has to be moved in.
    const auto collect = [&panel, onCollected = std::move(onCollected)](GuideRunner&) {
        dorv().command(panel.command, Done(advance).after(onCollected));
    };
    // For Food the index is 1, so the panel lies at 490, its button at 505, and the explainer gets
    // item 6 and item2 2. Army alone adds mes.dh to the explainer's height.
    return {.area = fromTop(mes, {25, panel.y, 691, 324}),
            .inner = fromTop(mes, {530, panel.buttonY, 190, 80}),
            .mes = GuideExplainer{.item = kCoinExplainer + index,
                                  .item2 = index + 1,
                                  .useY = levy == Levy::Army ? 700 + mes.dh : 300},
            .mStepNext = onTap(
                {.feedback = scaleOn({panel.node, "tradeBtn1"}), .log = logName(clicks, panel.log), .act = collect})};
}

GuideStep kingdomEntryStep(std::string_view speechKey, Clicks clicks) {
    return {.area = {640, 10, 100, 110},
            .say = speech(speechKey, 500),
            .mStepNext = onTap({.feedback = bottomBarScale(kKingdomButton),
                                .log = logName(clicks, "btnManor"),
                                .act = sendAndAdvance(upNewGuide_BottomBtnEvent, "manorEnter")})};
}

// Sends the same event as bossStageStep, with stage 1 in place of 6.
GuideStep firstStageStep(Clicks clicks) {
    return {.area = {200, 100, 206, 215},
            .say = speech("guidesay_txt2_18", 700),
            .mStepNext =
                onTap({.log = logName(clicks, "build1"), .act = sendAndAdvance(upNewGuide_FightBtnIn, kFirstStage)})};
}

GuideStep stageFightStep(const GuideLayout& mes, Clicks clicks, KeyMoment onFought) {
    // All three slots are armed on one release: the first stands by and sends continueFight, the
    // second runs onFought, and the third ends the step. Nothing else here advances it.
    const auto prepare = [onFought = std::move(onFought)](GuideRunner& runner) {
        withdraw(runner);
        arm(mNewGuide_FightToCb, runner, [](GuideRunner& opened) {
            standBy(opened);
            dorv().command(GuideCommand::continueFight);
        });
        guide().arm(mNewGuide_ContinueFightCb, onFought);
        arm(mNewGuide_WinFightCb, runner, showAndAdvance);
    };
    return {.area = centred(mes, {55, 200, 646, 834}),
            .inner = centred(mes, {265, 250, 220, 80}),
            .say = speech("guidesay_txt2_19", 30, kLowSpeech),
            .mStepNext = onTap({.feedback = scaleOn({"Button_2"}),
                                .prepare = prepare,
                                .log = logName(clicks, "intoFight"),
                                .act = sending(upNewGuide_FightProBtnEvent, "showFightEvent")})};
}

GuideStep bossStageStep(const GuideLayout& mes, Clicks clicks) {
    const auto prepare = [](GuideRunner& runner) {
        withdraw(runner);
        arm(mNewGuide_ContinueBossCb, runner, [](GuideRunner& opened) {
            // The lock is lifted and the guide shown before the advance, so the boss fight step
            // that follows starts unlocked and visible.
            opened.mNextLock = false;
            opened.show();
            advance();
        });
    };
    return {
        .area = fromTop(mes, {250, 880, 400, 310}),
        .say = speech("guidesay_txt3_10", 550),
        .mStepNext = onTap(
            {.prepare = prepare, .log = logName(clicks, "build6"), .act = sending(upNewGuide_FightBtnIn, kBossStage)})};
}

GuideStep bossFightStep(Clicks clicks, KeyMoment onFought) {
    const auto prepare = [onFought = std::move(onFought)](GuideRunner& runner) {
        runner.setStepShow(false);
        runner.awaitAnswer();
        // An empty onFought is not armed at all, and the step still ends through the win slot
        // below.
        if (onFought) guide().arm(mNewGuide_FightBossCb, onFought);
        arm(mNewGuide_WinBossCb, runner, showAndAdvance);
    };
    return {.area = {645, 5, 100, 100},
            .say = speech("guidesay_txt3_11", 250),
            .noMark = true,
            .mStepNext = onTap({.feedback = scaleOn({"buttom", "btn_fight"}),
                                .prepare = prepare,
                                .log = logName(clicks, "bossFight"),
                                .act = sending(upNewGuide_FightBossBtnEvent, "fightEvent")})};
}

GuideStep leaveKingdomStep(const GuideLayout& mes, std::string_view speechKey, Clicks clicks, int nextGuide) {
    return {.area = fromTop(mes, kBackButton),
            .say = speech(speechKey, 250),
            .mStepNext = leaving("FileNode_1", upNewGuide_FightBtnEvent, clicks, nextGuide)};
}

// The claim is answered in two parts: the first slot stands by and runs onClaimed, which must not
// be empty, and the second runs onOver.
GuideStep taskClaimStep(GuideSpeech say, Clicks clicks, KeyMoment onClaimed, Action onOver, Action armAfter) {
    const auto prepare = [onClaimed = std::move(onClaimed), onOver = std::move(onOver),
                          armAfter = std::move(armAfter)](GuideRunner& runner) {
        withdraw(runner);
        arm(mNewGuide_MainTaskFirstCb1, runner, [onClaimed](GuideRunner& claimed) {
            standBy(claimed);
            onClaimed();
        });
        // onOver takes the place of the advance. A caller that replaces the default showAndAdvance
        // has to advance some other way, for example from a slot armed in armAfter.
        arm(mNewGuide_MainTaskFirstCb2, runner, onOver);
        if (armAfter) armAfter(runner);
    };
    return {.area = kTaskBar,
            .say = std::move(say),
            .mStepNext = onTap({.feedback = taskBarScale(),
                                .prepare = prepare,
                                .log = logName(clicks, "mainTaskGet"),
                                .act = sending(upNewGuide_HomeBtnEvent, "mainTaskEvent")})};
}

// Adds no advance of its own, so either prepare or act must bring one, directly or through a slot.
GuideStep taskButtonStep(const GuideLayout& mes, Action prepare, Action act) {
    return {.area = centred(mes, {270, 325, 210, 80}),
            .mStepNext = onTap(
                {.feedback = scaleOn({"boxNode", "btnGo"}), .prepare = std::move(prepare), .act = std::move(act)})};
}

void pressTaskWindow(const std::string& event) {
    guide().new_guideOnceUpdate(upNewGuide_MainTaskBtnOnceEvent, event);
}

}  // namespace kingdom::steps
