/*
 * Checks the guide's step lists as data, without the screens they point at. Builders fill a list
 * from a starting number and a layout; the fixture touches a step, then fires the slots that the
 * touch has armed. Commands, button scales and calls on the runner are all written as words into
 * one string, so a comparison covers what happened and in which order. Taking the notes empties
 * them, which lets each expectation cover just the latest action.
 */
#include <numeric>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "game/guide/guide_proxy.h"
#include "game/guide/step_builders.h"
#include "services/commands/game_box_command.h"
#include "services/commands/guide_command.h"
#include "services/commands/home_command.h"
#include "services/commands/welfare_command.h"
#include "services/game_box_proxy.h"
#include "support/app/client_test.h"
#include "tolmmvc/game_key.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum GuideSlot;
using enum GuideTouch;
using ListBuilder = void (*)(int, GuideSteps&, const GuideLayout&);

// Writes into the fixture's own notes through a reference, so calls on the runner fall in order
// between the notes of the commands. Waiting for an answer leaves no note; tests read mNextLock
// instead.
struct NotingRunner final : GuideRunner {
    explicit NotingRunner(std::string& notes) : notes(notes) {}
    void hide() override { notes += "hide "; }
    void show() override { notes += "show "; }
    void setStepShow(bool shown) override { notes += shown ? "stepOn " : "stepOff "; }
    void awaitAnswer() override {}
    std::string& notes;
};

/// The guide's commands only take notes, and no screen is there to act.
struct GuideLists : ClientTest {
    GuideLists() : ClientTest({.screen = {750, 1624}, .insets = {44, 0}, .scenario = "fresh"}) {
        Hub& hub = dorv();
        hub.command(GameKey::hideHomePage);
        hub.define(GuideCommand::new_goStep, [this] { notes += "next "; });
        hub.define(GuideCommand::continueFight, [this] { notes += "continue "; });
        hub.define(GuideCommand::new_showStep, [this](int number) { note("list", number); });
        hub.define(GameKey::showHomePage, [this](int place) { note("home", place); });
        hub.define(GameKey::sound, [this](const std::string&) { notes += "click "; });
        hub.define(SetCommand::submitGameInfoOnce, [this](const std::string& name) { note("report", name); });
        hub.define(GameBoxCommand::log_guideSaveUI, [this](const std::string& name, Vec2) { note("tap", name); });
        hub.define(GameBoxCommand::mJumpOut, [] {});
        // The callback is dropped without being called, so nothing goes on from this command by
        // itself.
        hub.define(HomeCommand::showWifeView, [](const Done&) {});
        // Saves are noted for the order among other events, and also kept as numbers for the check
        // of a whole set. Drop-out points are treated the same way.
        hub.define(GuideCommand::saveNewerStep, [this](int number) {
            note("save", number);
            saves.push_back(number);
        });
        hub.define(GameBoxCommand::log_guideSaveOut, [this](double point) {
            note("out", point);
            dropOuts.push_back(static_cast<int>(point));
        });
        guide.subscribe(hub, upNewGuide_CommonBtnScale,
                        [this](const NodePath& path, float scale) { note(path.back(), scale); });
    }

    // Numbers print in their shortest form, a scale of 1.1 as 1.1 and a point of 15.0 as 15. The
    // expected strings rely on this and on the space after each note.
    void note(std::string_view what, const auto& value) { notes += fmt::format("{}:{} ", what, value); }
    std::string takeNotes() { return std::exchange(notes, {}); }
    std::string touch(const GuideStep& step, GuideTouch phase) {
        // The step's mStepBefore is not run here; a test that needs it calls it itself.
        step.mStepNext(phase, {}, runner);
        return takeNotes();
    }
    std::string fire(GuideSlot slot) {
        guide.new_guideCommonCall(slot);
        return takeNotes();
    }

    GuideSteps build(ListBuilder builder, int id, const GuideLayout& mes) {
        GuideSteps list;
        builder(id, list, mes);
        return list;
    }
    /// Without their prefix.
    static std::string idsOf(const GuideSteps& list) {
        std::string ids;
        for (const GuideStep& step : list) {
            const auto* text = std::get_if<std::string>(&step.newId);
            // An id is either text or a number. Text that begins with game loses its first six
            // characters, while others such as 19_2 stay whole.
            ids += text ? text->substr(text->starts_with("game") ? 6 : 0) : std::to_string(std::get<int>(step.newId));
            ids += ' ';
        }
        return ids;
    }
    /// Taps each step and lets everything happen that it waits for.
    void playThrough(const GuideSteps& list) {
        for (const GuideStep& step : list) {
            if (step.mStepBefore) step.mStepBefore(runner);
            if (step.mStepNext) step.mStepNext(Release, {}, runner);
            // Slots are fired in rising order, and one that is armed again by its own callback is
            // fired again. A callback that arms a lower slot leaves it for the next step's pass. A
            // slot numbered above mNewGuide_ZhengWuCb2 would not be fired.
            for (int slot = 0; slot <= static_cast<int>(mNewGuide_ZhengWuCb2); ++slot) {
                while (guide.isArmed(GuideSlot{slot})) guide.new_guideCommonCall(GuideSlot{slot});
            }
        }
    }
    static std::vector<int> counting(int first, int last) {
        // Both ends are included, so counting(4, 37) has 34 numbers.
        std::vector<int> numbers(static_cast<std::size_t>(last - first + 1));
        std::iota(numbers.begin(), numbers.end(), first);
        return numbers;
    }

    GuideProxy& guide = dorv().getProxy<GuideProxy>();
    std::string notes;
    std::vector<int> saves;
    std::vector<int> dropOuts;
    NotingRunner runner{notes};
};

TEST_F(GuideLists, EachListBeginsAtTheStepThatIsStillToBeDone) {
    const GuideLayout plain{.mh = 1334};
    const GuideLayout switched{.mh = 1334, .open3 = true, .open4 = true};
    const auto classic = steps::new_getGuideStep_old;
    const auto set1 = steps::new_getGuideStep_game;
    const auto set2 = steps::new_getGuideStep_game2;
    // A row holds the builder, the number to start from, the layout and the ids still to be done.
    // Starting later cuts steps from the front: in the first set 29 begins at 43, 30 at 49 and 31
    // at 57. Number 0 and numbers past the end, such as 9, 33 and 32 for the three builders, give
    // an empty list.
    const std::vector<std::tuple<ListBuilder, int, GuideLayout, std::string>> cases{
        {classic, 0, plain, ""},
        {classic, 1, plain, "1 4 6 7 9 11 13 16 "},
        {classic, 1, switched, "1 4 5 6 7 10 11 "},
        {classic, 40002, plain, "4 5 6 7 10 11 "},
        {classic, 2, switched, "4 6 7 9 11 13 16 "},
        {classic, 4, plain, "6 7 11 13 16 "},
        {classic, 5, plain, "6 7 13 16 "},
        {classic, 6, switched, "17 19_2 21 22 31 48 50 51 53 "},
        {classic, 7, plain, "31 48 50 51 53 54 "},
        {classic, 8, plain, "56 60 61 "},
        {classic, 9, plain, ""},
        {set1, 0, plain, ""},
        {set1, 3, plain, "3 5 6 "},
        {set1, 5, plain, "5 6 "},
        {set1, 7, plain, "12 13 14 19 20 "},
        {set1, 8, plain, "13 14 19 20 "},
        {set1, 13, plain, "13 19 20 "},
        {set1, 20, plain, "28 33 34 35 "},
        {set1, 23, plain, "36 39 40 41 "},
        {set1, 29, plain, "43 48 50 51 52 53 54 55 56 58 59 "},
        {set1, 30, plain, "49 50 51 52 53 54 55 56 58 59 "},
        {set1, 31, plain, "57 58 59 "},
        {set1, 32, plain, "58 59 "},
        {set1, 33, plain, ""},
        {set2, 5, plain, "5 6 7 8 "},
        {set2, 12, plain, "15 20 21 "},
        {set2, 20, plain, "29 35 36 37 38 "},
        {set2, 21, plain, "39 40 41 42 43 44 "},
        {set2, 29, plain, "52 53 54 55 56 57 58 59 61 62 "},
        {set2, 30, plain, "60 61 62 "},
        {set2, 32, plain, ""},
    };
    for (const auto& [builder, id, mes, ids] : cases) EXPECT_EQ(idsOf(build(builder, id, mes)), ids) << id;
}

TEST_F(GuideLists, TheSetsSaveAndLogEveryNumberOnceAndInOrder) {
    // The numbers are where the lists of the set begin. Played one after another they have to save
    // 1 to 32 without a gap, a repeat or a swap; two lists that overlapped would save a number
    // twice.
    for (const int id : {1, 6, 7, 14, 15, 22, 24}) playThrough(build(steps::new_getGuideStep_game, id, {.ver = 1}));
    EXPECT_EQ(std::exchange(saves, {}), counting(1, 32));
    EXPECT_EQ(std::exchange(dropOuts, {}), counting(4, 37));

    for (const int id : {1, 6, 7, 13, 14, 21, 23}) playThrough(build(steps::new_getGuideStep_game2, id, {.ver = 2}));
    EXPECT_EQ(saves, counting(1, 31));
    EXPECT_EQ(dropOuts, counting(4, 36));
}

TEST_F(GuideLists, ARunOfLevelsSavesEachWinAndMovesOnWhenTheGameCloses) {
    // The step is copied out of the temporary list, so it outlives it.
    const GuideStep level = build(steps::new_getGuideStep_game, 11, {.ver = 1})[1];
    // A reference, so that the checks below see the lock change.
    const int& closeLock = dorv().getProxy<GameBoxProxy>().mPlayCloseLock;
    EXPECT_EQ(touch(level, Release), "stepOff tap:intoPlay ");
    EXPECT_EQ(closeLock, 1);
    // The win is saved as soon as it is reported, but the guide moves on and lifts the lock only
    // with the second callback, when the game closes.
    EXPECT_EQ(fire(mNewGuide_GamePlayWinCb1), "save:11 out:15 ");
    EXPECT_EQ(fire(mNewGuide_GamePlayWinCb2), "stepOn next ");
    EXPECT_EQ(closeLock, 0);

    // The same step saves 12 on its second run, so the number is not fixed when the list is built.
    // Its slot is used up by firing, which makes the repeated call silent.
    touch(level, Release);
    EXPECT_EQ(fire(mNewGuide_GamePlayWinCb1), "save:12 out:16 ");
    EXPECT_EQ(fire(mNewGuide_GamePlayWinCb1), "");
}

TEST_F(GuideLists, AStepGivesFeedbackAndArmsItsSlotsBeforeTheScreenHears) {
    // This listener answers at once, while the release is still running. If the step armed its
    // slot after telling the screen, the answer would be lost and "show stepOff continue" would be
    // missing below.
    guide.subscribe(dorv(), upNewGuide_FightProBtnEvent,
                    [this](const std::string&) { guide.new_guideCommonCall(mNewGuide_FightToCb); });
    const GuideStep fight = build(steps::new_getGuideStep_game, 22, {.ver = 1})[2];
    EXPECT_EQ(touch(fight, Press), "click Button_2:1.1 ");
    EXPECT_EQ(touch(fight, Cancel), "Button_2:1 ");
    EXPECT_EQ(touch(fight, Release), "hide tap:intoFight Button_2:1 show stepOff continue ");
    // The answer came during the release, so nothing is waited for. The claim further down gets
    // none, and its lock stays on.
    EXPECT_FALSE(runner.mNextLock);
    EXPECT_EQ(fire(mNewGuide_ContinueFightCb), "save:22 out:28 report:f_hook1Guide ");
    EXPECT_EQ(fire(mNewGuide_WinFightCb), "stepOn next ");

    const GuideStep claim = build(steps::new_getGuideStep_old, 8, {})[0];
    EXPECT_EQ(touch(claim, Press), "mainTaskBg:0.95 ");
    EXPECT_EQ(touch(claim, Release), "hide mainTaskBg:1 ");
    EXPECT_TRUE(runner.mNextLock);
    EXPECT_EQ(fire(mNewGuide_MainTaskFirstCb1), "show stepOff save:8 ");
}

TEST_F(GuideLists, AClaimFromTheTaskBarArmsTheGuideOversCloseAtItsRelease) {
    const std::vector<std::tuple<ListBuilder, int, GuideLayout>> sets{{steps::new_getGuideStep_game, 31, {.ver = 1}},
                                                                      {steps::new_getGuideStep_game2, 30, {.ver = 2}}};
    for (const auto& [builder, claimed, mes] : sets) {
        const GuideStep claim = build(builder, claimed, mes)[0];
        // The release has to arm the slot for closing the guide-over screen, which opens only with
        // the claim's second callback. That callback's notes are thrown away, so the last check
        // sees what closing alone causes.
        EXPECT_EQ(touch(claim, Release), "hide tap:mainTaskGet mainTaskBg:1 ");
        EXPECT_TRUE(guide.isArmed(mNewGuide_GameGuideOverCb2)) << claimed;
        EXPECT_FALSE(guide.isArmed(mNewGuide_GameGuideOverCb1)) << claimed;
        EXPECT_EQ(fire(mNewGuide_MainTaskFirstCb1), fmt::format("show stepOff save:{} ", claimed));
        fire(mNewGuide_MainTaskFirstCb2);
        ASSERT_TRUE(dorv().isActivate(kGameGuideOverView));
        back();
        step();
        EXPECT_EQ(takeNotes(), "stepOn next ") << "on closing the guide-over screen";
    }
}

TEST_F(GuideLists, TheSecondBoxNeedsNoStoryAndOnlyTheFirstListLeadsHome) {
    const GuideSteps first = build(steps::new_getGuideStep_game, 5, {.ver = 1});
    touch(first[0], Release);
    // The first box stops here because a story follows. The second has none, so the same callback
    // goes straight on with "stepOn next".
    EXPECT_EQ(fire(mNewGuide_GameGetBarCb), "show stepOff save:5 out:8 ");
    EXPECT_EQ(touch(first[1], Release), "out:9 tap:close btnBack:1 next home:1 ");

    const GuideSteps second = build(steps::new_getGuideStep_game, 13, {.ver = 1});
    EXPECT_TRUE(first[0].say && !second[1].say);
    touch(second[1], Release);
    EXPECT_EQ(fire(mNewGuide_GameGetBarCb), "show stepOff save:13 out:17 stepOn next ");
    EXPECT_EQ(touch(second[2], Release), "out:18 tap:close btnBack:1 next list:14 ");
}

TEST_F(GuideLists, ALevelIsPointedAtWhereItsListWillHaveScrolledIt) {
    std::function<void()> arrive;
    // The callback is kept instead of called, which holds the list in the middle of its scrolling
    // until the checks are done.
    guide.subscribe(dorv(), upNewGuide_GameListGun, [&](int place, const std::function<void()>& arrived) {
        note("scroll", place);
        arrive = arrived;
    });
    GuideLayout mes = guide.layout();
    // From the screen of 1624 and its inset of 44: mh is 1624 - 44 = 1580, dh is 1580 - 1334 = 246
    // and dh1 is 1624 - 1334 = 290.
    EXPECT_THAT((std::array{mes.mh, mes.dh, mes.dh1}), ElementsAre(1580, 246, 290));

    // Positions are shifted by dh, so level 2 is expected at 560 + 246 = 806. Level 7 shares the
    // place of level 5, because the list is first scrolled to 3.
    const std::vector<std::tuple<int, int, Rect, float, std::string>> cases{
        {1, 2, {520, 560 + 246, 156, 63}, 200 + 246, ""},
        {1, 5, {520, 275 + 246, 156, 63}, 610 + 246, ""},
        {1, 7, {520, 275 + 246, 156, 63}, 610 + 246, "scroll:3 "},
        {2, 16, {GameBoxList2Map::kPlacements[0].x - 110, 196 + 631 - 100, 220, 200}, 196 + 631 - 350, "scroll:16 "},
    };
    for (const auto& [ver, level, area, speechY, scrolling] : cases) {
        GuideSteps list;
        mes.ver = ver;
        steps::new_pushStep_comLockGuan2(list, mes, 1, level);
        if (list[0].mStepBefore) list[0].mStepBefore(runner);
        EXPECT_EQ(list[0].area, area);
        EXPECT_EQ(list[0].say->useY, speechY);
        EXPECT_EQ(takeNotes(), scrolling);
        // The guide stays locked while the list scrolls, so the player cannot tap a place the
        // level has not reached. Calling arrive frees it before the next case.
        EXPECT_EQ(runner.mNextLock, !scrolling.empty());
        if (arrive) arrive();
    }
    EXPECT_FALSE(runner.mNextLock);
}

TEST_F(GuideLists, TriggersDependOnTheVersionAndOnTheHomeScreensAnswer) {
    EXPECT_THAT(*guide.new_getGuideStep(1000), IsEmpty());
    EXPECT_THAT(*guide.new_getGuideStep(1002), IsEmpty());
    EXPECT_EQ(guide.new_getGuideStep(40002)->front().storyId, 40001);
    guide.isOpenGameGuide = 1;
    EXPECT_EQ(idsOf(*guide.new_getGuideStep(1000)), "1000_1 1000_2 1000_3 ");

    std::function<void(Rect)> answer;
    guide.subscribe(dorv(), upNewGuide_HomeCity_RightScrollItemRect,
                    [&](int, const std::function<void(Rect)>& callback) { answer = callback; });
    // The list is handed out empty and filled once the home screen answers, so the caller has to
    // keep this same object.
    const auto list = guide.new_getGuideStep(1001);
    EXPECT_THAT(*list, IsEmpty());
    // Set after the request but before the answer, this shows that the offset is read when the
    // answer comes: 500 - 34 + 8 = 474.
    Config().LIUDI = 34;
    answer({600, 500, 90, 100});
    EXPECT_EQ(list->at(0).area, Rect(600, 500 - 34 + 8, 90, 100));
    EXPECT_EQ(guide.mAllUIShow, true);
}

TEST_F(GuideLists, SlotsCountersAndIdentifiers) {
    guide.arm(mNewGuide_StoryEndCb, [this] { notes += "told "; });
    // This call runs the callback and leaves it armed, whereas the one behind fire uses it up.
    // Hence two notes, then none.
    guide.new_guideCommonCall2(mNewGuide_StoryEndCb);
    EXPECT_EQ(fire(mNewGuide_StoryEndCb), "told told ");
    EXPECT_EQ(fire(mNewGuide_StoryEndCb), "");

    guide.subscribe(dorv(), upNewGuide_MainTaskBtnOnceEvent,
                    [this](int counter, const std::string& event) { note(event, counter); });
    // The counter belongs to the update and not to the text sent with it, so close gets 2 although
    // it is sent for the first time.
    guide.new_guideOnceUpdate(upNewGuide_MainTaskBtnOnceEvent, "goEvent");
    guide.new_guideOnceUpdate(upNewGuide_MainTaskBtnOnceEvent, "close");
    EXPECT_EQ(notes, "goEvent:1 close:2 ");

    const GuideSteps list = build(steps::new_getGuideStep_old, 1, {});
    // The list begins 1, 4, 6, 7, and positions count from 0, so 7 is at 3. The text "7" does not
    // match the number 7, and an id that is not found gives 0.
    EXPECT_EQ(GuideProxy::new_guideGetStepIdByNewId(list, 7), 3u);
    EXPECT_EQ(GuideProxy::new_guideGetStepIdByNewId(list, "7"), 0u);
}

}  // namespace
}  // namespace kingdom
