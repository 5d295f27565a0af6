// The guides, walked through the real screens by touch alone.

#include <fmt/core.h>

#include "base/file_io.h"
#include "catalog/conf.h"
#include "catalog/guide_progress.h"
#include "catalog/things.h"
#include "game/guide/guide_proxy.h"
#include "offline/server.h"
#include "protocol/in_process_transport.h"
#include "protocol/network.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"
#include "services/award_proxy.h"
#include "services/bag_proxy.h"
#include "services/commands/fight_command.h"
#include "services/commands/game_box_command.h"
#include "services/commands/guide_command.h"
#include "services/commands/home_command.h"
#include "services/commands/huaan_command.h"
#include "services/game_box_proxy.h"
#include "services/main_task_proxy.h"
#include "services/player_proxy.h"
#include "shell/guide/guide_view.h"
#include "support/app/client_test.h"
#include "support/app/spoiling_line.h"
#include "support/offline/loopback_listener.h"
#include "support/shell/guide_walker.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::Field;

// These switches choose the other branch of the guides, which changes the opening story and some
// of the steps expected below.
constexpr std::string_view kOtherStyles =
    R"({"LadysMnewGuideStory": true, "newKingdomJump": true, "ThroneRoomStyle": 2, "newHeroStyleServer": 3})";

class GuideWalk : public ClientTest {
protected:
    /// A new account on a server with these switches.
    void begin(std::string_view scenario, std::string_view switches = "{}", std::string_view state = "{}") {
        // The scenario is a small file that names a ready one as its base and lays switches and
        // state over it.
        options.scenario = dir.path() + "/start.json";
        // A folder that the test has already chosen is kept. Accounts live there, so a new folder
        // means a new account and the same folder the old one.
        if (options.dataDir.empty()) options.dataDir = dir.path() + "/player";
        const auto part = fmt::format(R"({{"basedOn": "{}", "switches": {}, "state": {}}})", scenario, switches, state);
        ASSERT_TRUE(writeFileAtomically(options.scenario, part));
        ASSERT_EQ(start(options), "");
    }

    int saved() { return static_cast<int>(dorv().state().get(sc::user.guide).gnew); }
    bool isGuiding() { return dorv().getProxy<GuideProxy>().isGuiding; }
    double task() { return dorv().getProxy<MainTaskProxy>().taskId(); }

    /// Quits as soon as the server has a new step, and gives each saved number with the step that the guide resumes at.
    std::string resumptions() {
        std::string found;
        // A new account has 0 saved, so the first change is the first step kept. On the last round
        // nothing resumes, and the text ends with a number that has no step behind it, as in "8:
        // ".
        for (int last = 0; isGuiding(); last = saved()) {
            const std::string fault = walker.walkUntil([&] { return saved() != last; });
            // The fault is returned behind what was found so far, so the failed comparison shows
            // how far the guide came.
            if (!fault.empty()) return found + fault;
            EXPECT_EQ(restart(), "");
            found += fmt::format("{}:{} ", saved(), GuideWalker::currentStep());
        }
        return found;
    }

    ClientOptions options;
    // The walker acts on this fixture and gathers the steps it sees until somebody clears them.
    GuideWalker walker{*this};
};

/// On the shortest screen, and in a wordy language on a tall one with a small and with a large notch.
class GuideWalkOnScreen : public GuideWalk, public testing::WithParamInterface<std::string_view> {
protected:
    GuideWalkOnScreen() {
        const Insets insets = GetParam() == "Notch" ? Insets{88, 68} : Insets{44, 34};
        // The options are replaced whole, which has to happen before begin fills in the scenario
        // and the data folder. The short screen keeps the defaults.
        if (GetParam() != "Short") options = {.locale = "ru", .screen = {750, 1624}, .insets = insets};
    }

    /// Both trigger guides follow a set, once each.
    void walkTriggers() {
        // Forgets the steps of the set, so that the list compared below holds those of the trigger
        // guides alone.
        walker.steps.clear();
        ASSERT_TRUE(tap("gTop/btnBack"));
        ASSERT_TRUE(waitUntil([this] { return isGuiding(); }, 5));
        // The first trigger guide leads from the home screen into an entry; it has done its work
        // once something other than home is on top.
        const auto entryIsOpen = [] { return topView()->style() != ViewStyle::Home; };
        ASSERT_EQ(walker.walkUntil(entryIsOpen), "");
        back();
        EXPECT_FALSE(isGuiding());
        EXPECT_EQ(dorv().getProxy<GuideProxy>().mAllUIShow, false);

        // Copied before the second guide, in which the player collects coins.
        const double coin = dorv().getProxy<PlayerProxy>().user()->coin;
        dorv().command(HuaanCommand::showHuaanView);
        ASSERT_EQ(walker.walkToEnd(), "");
        EXPECT_THAT(walker.steps, ElementsAre("game5_1001_1", "game4_1000_1", "game4_1000_2", "game4_1000_3"));
        EXPECT_GT(dorv().getProxy<PlayerProxy>().user()->coin, coin);

        ASSERT_EQ(restart(), "");
        // Gives the first trigger time to start again if the restart had forgotten it. The single
        // check below then speaks for both guides.
        wait(3);
        dorv().command(HuaanCommand::showHuaanView);
        EXPECT_FALSE(isGuiding());
    }

    void walkSet(std::string_view scenario, std::string_view switches, int lastStep, std::size_t stepsShown) {
        begin(scenario, switches);
        ASSERT_EQ(walker.walkToEnd(), "");
        settle();
        EXPECT_EQ(saved(), lastStep);
        EXPECT_EQ(walker.steps.size(), stepsShown) << testing::PrintToString(walker.steps);
        EXPECT_EQ(task(), 5);
        // The set leaves twenty levels cleared, so level 21 is the current one.
        EXPECT_EQ(dorv().getProxy<GameBoxProxy>().getCurGuan(GameBoxProxy::kStickman), 21);
        // The walk through the triggers begins with this screen's back button, so it has to be on
        // top.
        ASSERT_EQ(topView()->path(), kGameBoxListView.path);
        walkTriggers();
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, GuideWalkOnScreen, testing::Values("Short", "Tall", "Notch"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(GuideWalkOnScreen, Classic) {
    begin("new");
    ASSERT_EQ(walker.walkToEnd(), "");
    EXPECT_THAT(walker.steps, ElementsAre("1", "4", "6", "7", "9", "11", "13", "16", "17", "18", "19", "21", "22", "31",
                                          "48", "50", "51", "53", "54", "56", "60", "61"));
    EXPECT_EQ(saved(), 8);
    EXPECT_EQ(task(), 2);
    EXPECT_EQ(dorv().getProxy<PlayerProxy>().level(), 2);
}

TEST_P(GuideWalkOnScreen, MaidenOpeningAndTheOtherStyles) {
    begin("new", kOtherStyles);
    ASSERT_EQ(walker.walkToEnd(), "");
    // The numbers 4, 6, 7 and 11 come twice, because the opening here counts its own steps before
    // the list that follows starts again at 4.
    EXPECT_THAT(walker.steps, ElementsAre("1", "4", "5", "6", "7", "10", "11", "4", "6", "7", "9", "11", "13", "16",
                                          "17", "19_2", "21", "22", "31", "48", "50", "51", "53", "56", "60", "61"));
    EXPECT_EQ(saved(), 8);
    // One level more than after the classic opening.
    EXPECT_EQ(dorv().getProxy<PlayerProxy>().level(), 3);
}

TEST_P(GuideWalkOnScreen, FirstSetAndTriggers) {
    walkSet("new-set1", "{}", 32, 43);
}

TEST_P(GuideWalkOnScreen, SecondSetAndTriggers) {
    // The second set saves one number fewer than the first but shows three steps more.
    walkSet("new-set2", kOtherStyles, 31, 46);
}

TEST_F(GuideWalk, TheOpeningStoryRisesInOfficeAsItEndsAndShowsWhatThatGaveOverTheNextStory) {
    begin("new");
    // Copied whole, because the user record behind the pointer changes when the answer arrives.
    const SCT_UserInfo before = *dorv().getProxy<PlayerProxy>().user();
    run("tap storyNext\ntap storyNext");
    settle();
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(GuideWalker::currentStep(), "4");
    const SCT_UserInfo& after = *dorv().getProxy<PlayerProxy>().user();
    EXPECT_EQ(after.level, 2);

    ASSERT_EQ(topView()->path(), kShopRewardsView.path);
    const ValueView scenes = getConf("storySceneRwd");
    const std::vector<Reward> lastScene = readRewards(scenes[scenes.size() - 1]["rwd"]);
    std::vector<Reward> shown;
    // The awards carry more than the bare reward, so the rewards are taken out for the comparison
    // with the table.
    for (const ShownReward& award : dorv().getProxy<AwardProxy>().awards) shown.push_back(award.reward);
    EXPECT_EQ(shown, lastScene);
    // The order is fixed here because the lines below take coin, food and item 61 by index.
    EXPECT_THAT(lastScene, ElementsAre(Field(&Reward::id, ItemId::coin), Field(&Reward::id, ItemId::food),
                                       Field(&Reward::id, 61)));
    EXPECT_EQ(after.coin, before.coin + lastScene[0].count);
    EXPECT_EQ(after.food, before.food + lastScene[1].count);
    // A new account holds none of item 61, so the count in the bag is the whole reward.
    EXPECT_EQ(dorv().getProxy<BagProxy>().getItemCountById(61), lastScene[2].count);

    // The next story waits under the reward until it has been closed.
    run("back\ntap 315 80\ntap storyNext\nwait 1");
    EXPECT_EQ(topView()->path(), kShopRewardsView.path);
    run("tap btnContinue\nexpect-key story_txt_2");
    EXPECT_EQ(topView()->path(), kStoryView.path);
}

TEST_F(GuideWalk, AFailedRiseAtTheEndOfTheOpeningStoryIsNotSavedPastButTheStoryIsToldAgain) {
    begin("new");
    run("tap storyNext");
    // The request fails once by refusal and once by silence. Both have to end in the same place:
    // nothing saved, no reward shown and the story at its beginning.
    for (const LineConditions line : {LineConditions::refusing(), LineConditions::silent()}) {
        setLine(line);
        run("tap storyNext");
        settle();
        setLine({});
        wait(3);
        EXPECT_EQ(saved(), 0);
        EXPECT_EQ(dorv().getProxy<PlayerProxy>().level(), 1);
        EXPECT_FALSE(dorv().isActivate(kShopRewardsView));
        EXPECT_EQ(GuideWalker::currentStep(), "1");
        // Brings the story back to its last page, where the next round and the lines after the
        // loop take it up.
        run("expect-key story_txt_1\ntap storyNext");
    }
    run("tap storyNext\nwait 1");
    settle();
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(dorv().getProxy<PlayerProxy>().level(), 2);
    EXPECT_TRUE(dorv().isActivate(kShopRewardsView));
}

TEST_F(GuideWalk, AnAnswerToTheOpeningStorysRiseThatComesAfterEnteringAServerAgainMovesNothing) {
    begin("new");
    run("tap storyNext");
    // The answer takes 2 seconds. The server is entered again in the meantime, and the wait of 3
    // seconds lasts until the old answer has come.
    setLine(LineConditions::late(2));
    run("tap storyNext");
    dorv().getProxy<PlayerProxy>().update(upLogin);
    setLine({});
    wait(3);
    EXPECT_EQ(GuideWalker::currentStep(), "1");
    EXPECT_EQ(saved(), 0);
    EXPECT_FALSE(dorv().isActivate(kShopRewardsView));
}

TEST_F(GuideWalk, TheClassicGuideResumesAfterEverySavedStep) {
    begin("new", R"({"LadysMnewGuideStory": true})");
    // Saved numbers are not steps: 40001 and 1 both resume at a step called 4, but in different
    // lists, and 2 to 4 all go back to step 6. No 6 is saved on this way.
    EXPECT_EQ(resumptions(), "40001:4 1:4 2:6 3:6 4:6 5:17 7:56 8: ");
}

TEST_F(GuideWalk, TheFirstSetResumesAfterEverySavedStep) {
    begin("new-set1");
    // Several numbers in a row may lead back to one step, as 7 to 12 do to game4_13. The last, 32,
    // is the one that the whole walk of this set ends on.
    EXPECT_EQ(resumptions(),
              "1:game4_2 2:game4_3 3:game4_4 4:game4_5 5:game4_7 6:game4_12 7:game4_13 8:game4_13 9:game4_13 "
              "10:game4_13 11:game4_13 12:game4_13 13:game4_21 14:game4_27 15:game4_28 16:game4_28 17:game4_28 "
              "18:game4_28 19:game4_28 20:game4_28 21:game4_36 22:game4_36 23:game4_42 24:game4_43 25:game4_43 "
              "26:game4_43 27:game4_43 28:game4_43 29:game4_49 30:game4_57 31:game4_58 32: ");
}

TEST_F(GuideWalk, TheSecondSetResumesAfterEverySavedStep) {
    begin("new-set2");
    // The last number, 31, again agrees with the whole walk of this set.
    EXPECT_EQ(resumptions(),
              "1:game6_2 2:game6_3 3:game6_4 4:game6_5 5:game6_9 6:game6_14 7:game6_15 8:game6_15 9:game6_15 "
              "10:game6_15 11:game6_15 12:game6_22 13:game6_28 14:game6_29 15:game6_29 16:game6_29 17:game6_29 "
              "18:game6_29 19:game6_29 20:game6_39 21:game6_39 22:game6_45 23:game6_46 24:game6_46 25:game6_46 "
              "26:game6_46 27:game6_46 28:game6_52 29:game6_60 30:game6_61 31: ");
}

TEST_F(GuideWalk, AProgressThatCannotBeCountedStartsNoGuideAndSavesNoStepOverIt) {
    // Besides negatives, fractions and huge values there is 40002, one past the special number
    // 40001 that the guide does save.
    for (const char* gnew : {"-1", "1e-9", "40002", "2147483647", "9007199254740992", "1e308", "-1e308"}) {
        SCOPED_TRACE(gnew);
        options.dataDir = dir.path() + "/player-" + gnew;  // each a new account
        begin("new", "{}", fmt::format(R"({{"user": {{"guide": {{"gnew": {}}}}}}})", gnew));
        wait(3);
        EXPECT_FALSE(isGuiding());
        // A request here would overwrite the odd value with a step of the guide's own.
        EXPECT_THAT(requests, testing::Not(testing::Contains(testing::StartsWith("guide.guide "))));
        EXPECT_THAT(log.lines(), testing::Contains(testing::HasSubstr("\"user.guide.gnew\" is no count")));
        // Cleared so that the next value has to be reported on its own account.
        log.clear();
    }
}

TEST_F(GuideWalk, AnAccountSavedAtSixIsBroughtToTheBoss) {
    begin("new");
    ASSERT_EQ(walker.walkTo("48"), "");
    // The guide's ordinary way saves 5 and then 7, so an account at 6 has to be made by hand.
    patchServer(R"({"state": {"user": {"guide": {"gnew": 6}}}})");
    dorv().command(HuaanCommand::jyCoin);  // so that the server writes its save
    settle();
    ASSERT_EQ(restart(), "");
    // Step 31 comes before step 48, where the walk had stopped, so the account goes back to the
    // fight and plays on from there.
    EXPECT_EQ(GuideWalker::currentStep(), "31");
    EXPECT_TRUE(dorv().isActivate(kFightView));
    EXPECT_EQ(walker.walkToEnd(), "");
    EXPECT_EQ(saved(), 8);
}

TEST_F(GuideWalk, TheBossFightCannotBeLeftHalfWay) {
    begin("new");
    ASSERT_EQ(walker.walkTo("51"), "");
    // The fight has run for 0.2 seconds when both ways out are tried. If either worked, the walk
    // to the next step would fail.
    run("tap guidePoint\nwait 0.2\nback\ntap btnBack");
    EXPECT_EQ(walker.walkTo("53"), "");
}

TEST_F(GuideWalk, WhatWasDoneButNotSavedIsNotAskedForAgain) {
    // A saved 2 alone would resume at game4_3. With five levels already cleared on the server the
    // guide passes over what they cover, and saves 4 to match.
    begin("new-set1", "{}", R"({"smallGame": {"MatchManInfo": {"floor": 5}}, "user": {"guide": {"gnew": 2}}})");
    settle();
    EXPECT_EQ(GuideWalker::currentStep(), "game4_5");
    EXPECT_EQ(saved(), 4);
}

TEST_F(GuideWalk, AClaimWhoseAnswerIsLostDoesNotStrandThePlayer) {
    begin("new-set1");
    ASSERT_EQ(walker.walkTo("game4_12"), "");
    settle();
    // The claim reaches the server and only the answer is lost, so the second tap asks for what
    // has already been given.
    setLine(LineConditions::losingAnswers());
    ASSERT_TRUE(tap("guidePoint"));
    settle();
    setLine({});
    ASSERT_TRUE(tap("guidePoint"));
    EXPECT_TRUE(waitUntil([] { return GuideWalker::currentStep() == "game4_13"; }));
    EXPECT_EQ(walker.walkTo("game4_19"), "");
}

TEST_F(GuideWalk, EnteringAServerDropsWhatTheLastListHadArmed) {
    begin("new-set1", "{}", R"({"smallGame": {"MatchManInfo": {"floor": 1}}})");
    ASSERT_EQ(walker.walkTo("game4_1"), "");
    ASSERT_TRUE(tap("guidePoint"));
    // A reference, so that the checks below see the proxy's present value and not the one at the
    // time of the tap.
    const int& closeLock = dorv().getProxy<GameBoxProxy>().mPlayCloseLock;
    ASSERT_EQ(closeLock, 1);

    dorv().getProxy<PlayerProxy>().update(upLogin);
    // Fires the slot that the old list had armed. Had it survived the new login, this call would
    // save a step.
    dorv().getProxy<GuideProxy>().new_guideCommonCall(GuideSlot::mNewGuide_GamePlayWinCb1);
    settle();
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(closeLock, 0);
}

// Entering again started the guide's list on the mini-game box, under the board of the tutorial's level: two guides at
// once, and the board's hand on a line that the list's highlight kept from being touched.
TEST_F(GuideWalk, ASessionThatEndsOnTheTutorialBoardLeavesOneGuideToFollow) {
    begin("new-set2");
    ASSERT_TRUE(tap("guidePoint"));
    // The tutorial board runs a guide of its own, apart from the scripted list; the session has to
    // end while it is up.
    ASSERT_TRUE(waitUntil([] { return GuideView::current()->onScreen().isRunning(); }));
    // The account is entered elsewhere, so the next heartbeat finds the session ended.
    server().answer(R"({"group": "login", "name": "loginAccount", "params": {"openid": "elsewhere"}})");
    // Any request would do to learn that the session is over; this one is the heartbeat.
    send(cs::user::adok, {});
    settle();

    EXPECT_EQ(topView()->path(), kGameBoxListView.path);
    // The board's guide has to stop with its board, so that the list's highlight is the one left
    // to follow.
    EXPECT_FALSE(GuideView::current()->onScreen().isRunning());
    EXPECT_EQ(walker.walkTo("game6_1"), "");
}

// A way to falsify an answer, with the name it gives its test.
struct WrongClaim {
    const char* name;
    Spoil spoil;
};

// Not built on ClientTest, because the game here talks over a real loopback connection whose
// answers can be altered on the way.
class GuideWalkAfterAWrongClaim : public testing::TestWithParam<WrongClaim> {};

INSTANTIATE_TEST_SUITE_P(All, GuideWalkAfterAWrongClaim,
                         testing::Values(WrongClaim{"BareOk", bareAnswer},
                                         WrongClaim{"AnotherRequestsAnswer", previousAnswer},
                                         WrongClaim{"UnknownRefusal",
                                                    [](const std::string&, const std::string&) {
                                                        return wire::writeRefusal({.message = "server.rule42Refused"});
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server passed the level but said otherwise, so the board came back and each later claim was refused as made: the
// player could neither leave nor win it again, and the guide waited on it for good.
TEST_P(GuideWalkAfterAWrongClaim, TheLevelCountsAsWonOnceTheServerTellsTheTruth) {
    // The order of these locals matters: each uses the one before, and they are destroyed in
    // reverse, so the game is gone before the listener and the line.
    const LogCapture log;
    SpoilingLine line("new-set2");
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});
    GuideWalker walker(game);
    ASSERT_EQ(walker.walkTo("game6_1"), "");
    // Set after the walk to the level, and for one answer only, so the claim is falsified once and
    // the next answer is the server's own.
    line.spoils["user.getMatchManRwd"] = once(GetParam().spoil);

    const auto saved = [] { return static_cast<int>(dorv().state().get(sc::user.guide).gnew); };
    // Reaching 2 means that the guide got beyond the level whose claim was answered wrongly.
    EXPECT_EQ(walker.walkUntil([&] { return saved() >= 2; }), "");
    EXPECT_THAT(log.missing(), testing::IsEmpty());
}

/// Every highlight is first tapped in vain, then twice while the answer is on its way.
class GuideWalkOnABadLine : public GuideWalk, public testing::WithParamInterface<const char*> {};

// The index names the tests, since the scenario names hold hyphens, which GoogleTest does not
// take.
INSTANTIATE_TEST_SUITE_P(All, GuideWalkOnABadLine, testing::Values("new", "new-set1", "new-set2"),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_P(GuideWalkOnABadLine, ARefusedStepCanBeTriedAgainAndADoubleTapCountsOnce) {
    begin(GetParam(), R"({"LadysMnewGuideStory": true})");
    const std::vector<std::string> ordinarySteps = [&] {
        EXPECT_EQ(walker.walkToEnd(), "");
        // Hands over the recorded steps and leaves the walker's list empty.
        return std::exchange(walker.steps, {});
    }();
    // Another data folder makes a second new account from the same scenario file.
    options.dataDir += "2";
    ASSERT_EQ(start(options), "");

    GuideWalker unlucky(*this);
    // A hand shown by a board's own guide does not count, as the scripted step is not the one that
    // takes its touches.
    const auto isPointing = [this] { return find("guidePoint") && !GuideView::current()->onScreen().isRunning(); };
    const auto isOver = [] { return !dorv().getProxy<GuideProxy>().isNewGuiding; };
    while (!isOver()) {
        // Waits until no request is pending, so that the refusal below meets the tap and not
        // something sent earlier.
        ASSERT_EQ(unlucky.walkUntil([&] { return isOver() || (isPointing() && dorv().network().pending() == 0); }), "");
        if (isOver()) break;
        // The turn tells this showing of the step from a later one of the same name.
        const int turn = GuideView::current()->scripted().turn();
        const std::string step = GuideWalker::currentStep();
        const Vec2 point = find("guidePoint")->rect.center();
        setLine(LineConditions::refusing());
        tap(point);
        settle();
        wait(0.1);
        setLine({});
        // Some steps need nothing from the server and go on in spite of the refusal; there is then
        // nothing left to try again.
        if (GuideWalker::currentStep() != step || !isPointing()) continue;

        // Half a second of delay lets the second tap fall while the first is still unanswered.
        setLine(LineConditions::late(0.5));
        tap(point);
        tap(point);
        settle();
        setLine({});
        // Still pointing on the same turn means that the refused tap left the step unable to go
        // on.
        ASSERT_FALSE(GuideView::current()->scripted().turn() == turn && isPointing()) << "stuck at " << step;
    }
    // A double tap that counted twice would skip a step, and a refusal that threw the guide back
    // would repeat one; either would change this list.
    EXPECT_EQ(unlucky.steps, ordinarySteps);
}

}  // namespace
}  // namespace kingdom
