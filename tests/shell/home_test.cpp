/*
 * Drives the home screen of the "veteran" scenario and checks what the player sees, what a tap
 * opens and what the guide is told. Tests place their data straight in the client's state tree or
 * send it through patchServer, then tap and read nodes by their paths under the home view. Guide
 * slots armed through listen report into one shared vector, so the order in which they fire can be
 * compared. Time passes only when a test steps, waits or skips, so checks on late effects come
 * after one of these.
 */
#include <nlohmann/json.hpp>

#include "base/value.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/guide/guide_proxy.h"
#include "gameui/common/timers.h"
#include "gameui/kit/ui_tools.h"
#include "protocol/state_tree.h"
#include "services/commands/home_command.h"
#include "services/commands/main_task_command.h"
#include "services/commands/welfare_command.h"
#include "support/app/client_test.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

using testing::ElementsAre;

class HomeTest : public ClientTest {
protected:
    HomeTest() : ClientTest({.scenario = "veteran"}) {}

    static GuideProxy& guide() { return dorv().getProxy<GuideProxy>(); }
    static ActivityProxy& activities() { return dorv().getProxy<ActivityProxy>(); }
    // Resolves the path under the root of the home view, which must already be registered because
    // the lookup is dereferenced at once. Tests that expect a node to be absent use
    // UITools::findChild, whose result can be null.
    static Node& node(std::string_view path) {
        return UITools::getChild(dorv().views().find(kHomeView.path)->root(), path);
    }

    /// Notes `number` in `fired` when the slot is fired.
    void listen(GuideSlot slot, int number) {
        // The callback keeps a pointer to the fixture, so the slot must not fire after the test
        // object is gone.
        guide().arm(slot, [this, number] { fired.push_back(number); });
    }

    std::vector<int> fired;
};

TEST_F(HomeTest, ComesBackWhereThePlayerWas) {
    dorv().command(GameKey::showHomePage, 2);
    dorv().command(GameKey::hideHomePage);
    EXPECT_FALSE(dorv().isActivate(kCityView));

    // The city view was hidden before this view opened, yet back must bring it up again, and not
    // the home view.
    dorv().show(kPermanentView);
    back();
    EXPECT_TRUE(dorv().isActivate(kCityView));
    EXPECT_FALSE(dorv().isActivate(kHomeView));

    // The same visit ended by closeAllView: the city view was active just before and must not
    // return.
    dorv().show(kPermanentView);
    UICommon::closeAllView();
    EXPECT_FALSE(dorv().isActivate(kCityView));
}

TEST_F(HomeTest, TheTickerShowsTheLatestMessageToItsEnd) {
    // The second message is long on purpose: it has to be wider than the ticker, or there would be
    // nothing to scroll.
    dorv().state().set(R"({"chat": {"sev": [
        {"id": 9001, "type": 1, "msg": "Hello", "user": {"uid": 7, "name": "Berta"}},
        {"id": 9002, "type": 1, "msg": "Who rides with me to the border at dawn, when the mists are still on the river?",
         "user": {"uid": 8, "name": "Conrad"}}]}})");
    run("expect-text Conrad:\nexpect-text Who rides\nexpect-no-text Hello");

    // Turns a node's right edge into world coordinates, so that the words and the ticker around
    // them can be compared although each has its own local space.
    const auto endOf = [](const Node& shown) { return shown.toWorld({shown.width(), 0}).x; };
    const auto endIsInView = [&] { return endOf(node("ticker/words")) < endOf(node("ticker")); };
    // Must be false first; otherwise the wait below would succeed at once without any scrolling.
    EXPECT_FALSE(endIsInView());
    EXPECT_TRUE(waitUntil(endIsInView, 10));
}

TEST_F(HomeTest, ThePlayersNameAndTheTickerShowWhatTheyCanOfHostileText) {
    // Takes a string rather than a char because the accent U+0301 is more than one byte in UTF-8.
    const auto repeated = [](std::string_view part, int times) {
        std::string text;
        for (int time = 0; time < times; ++time) text += part;
        return text;
    };
    // An override, a NUL and noncharacters before a name of 10,000 letters; a letter under 10,000 accents.
    const std::string name = "\u202EAda" + std::string(1, '\0') + "\uFFFE\uFFFF\U0010FFFF" + repeated("n", 10'000);
    Value user;
    user["user"]["user"]["name"] = name;
    dorv().state().update(user.dump());
    Value chat;
    chat["chat"]["sev"] = {{{"id", 9001},
                            {"type", 1},
                            {"msg", "e" + repeated("\u0301", 10'000) + "\uFFFE"},
                            {"user", {{"uid", 7}, {"name", "Berta\uFFFF"}}}}};
    dorv().state().set(chat.dump());
    step();

    // The control characters are dropped and the 10,003 letters are cut to 19: "Ada" and sixteen
    // times "n".
    EXPECT_EQ(dynamic_cast<Text&>(node("player/name")).string(), "Ada" + repeated("n", 16)) << "as other names are";
    EXPECT_EQ(dynamic_cast<Text&>(node("ticker/speaker")).string(), "Berta: ");
    // Of 10,000 accents 30 stay on the letter, and the noncharacter after them is gone.
    EXPECT_EQ(dynamic_cast<Text&>(node("ticker/words")).string(), "e" + repeated("\u0301", 30))
        << "the letter, with as many marks as any script needs";
}

TEST_F(HomeTest, LearnsOfNewsWhileThePlayerOnlyLooksOn) {
    const std::string firstLine = dynamic_cast<Text&>(node("ticker/words")).string();
    skip(240);
    // Shows that the entry is still unknown after the skip, so its arrival below happens during
    // the wait, with no tap or command from the test.
    EXPECT_FALSE(activities().getActivityInfo(1771));

    EXPECT_TRUE(waitUntil([] { return UITools::findChild(node("activities"), "act1771") != nullptr; }, 25));
    EXPECT_NE(dynamic_cast<Text&>(node("ticker/words")).string(), firstLine);
}

TEST_F(HomeTest, TheFestivalsBadgeClearsOnceInEachOfItsPeriods) {
    patchServer(R"({"state": {"huodonglist": {"all": [
        {"id": 1633, "type": 1633, "news": 1, "eTime": "@now+1m", "showTime": "@now+2d"}]}}})");
    // One visit: the badge is there, the tap opens the other screen, and after the return the
    // badge is gone.
    const char* visit =
        "expect-node act1633/red\ntap act1633/Button_pf\nexpect-view game.home.ElsewhereView\nback\n"
        "expect-no-node act1633/red";
    run(visit);
    // Passes the eTime of one minute while showTime is still two days off. The second visit begins
    // by expecting the badge, so it fails unless the new period has brought it back.
    skip(60);
    run(visit);
}

TEST_F(HomeTest, TheTaskBarOpensThePopupAndClaimsAFinishedTaskOnce) {
    int popups = 0;
    std::vector<Done> claims;
    dorv().redirectView(kMainTaskView, [&] { ++popups; });
    // Replaces the real claim with one that only stores its Done, so the test decides when each
    // claim ends and whether it succeeds.
    dorv().define(MainTaskCommand::claim, [&](const Done& done) { claims.push_back(done); });
    listen(GuideSlot::mNewGuide_MainTaskFirstCb1, 1);
    listen(GuideSlot::mNewGuide_MainTaskFirstCb2, 2);

    dorv().state().set(R"({"task": {"tmain": {"id": 1, "num": 2, "max": 3}}})");
    run("expect-text 2/3\nexpect-no-node mainTaskBg/finished\ntap mainTaskBg");
    EXPECT_EQ(popups, 1);

    // Progress of 5 out of 3 is shown as 3/3. The second tap comes while the first claim is
    // unanswered and must not send another.
    dorv().state().set(R"({"task": {"tmain": {"id": 1, "num": 5, "max": 3}}})");
    run("expect-text 3/3\nexpect-node mainTaskBg/finished\ntap mainTaskBg\ntap mainTaskBg");
    ASSERT_EQ(claims.size(), 1u);

    // A failed claim fires no guide slot but frees the bar, so the next tap claims again.
    claims[0].fail();
    EXPECT_THAT(fired, ElementsAre());
    run("tap mainTaskBg");
    ASSERT_EQ(claims.size(), 2u);
    claims[1]();
    EXPECT_THAT(fired, ElementsAre(1, 2));
    // Still the one popup from the unfinished task: taps on a finished one claim instead of
    // opening it.
    EXPECT_EQ(popups, 1);
}

TEST_F(HomeTest, TellsTheGuideWhereAnEventIsAndWhenItsScreenHasClosed) {
    patchServer(R"({"state": {"huodonglist": {"all": [
        {"id": 1148, "type": 1148, "eTime": "@now+1d", "showTime": "@now+1d"}]}}})");
    listen(GuideSlot::mNewGuide_HomeCity_RightToActCb1, 1);
    listen(GuideSlot::mNewGuide_HomeCity_RightToActCb2, 2);
    run("tap events/fold");

    Rect entry;
    // The order matters: the column is opened and scrolled to the event before its rectangle is
    // asked for, since scrolling moves the entry. The rectangle is used without a step in between,
    // so the callback has to run within these calls.
    guide().update(upNewGuide_HomeCity_RightScrollOpen, true);
    guide().update(upNewGuide_HomeCity_RightScrollToItem, 1148);
    guide().update(upNewGuide_HomeCity_RightScrollItemRect, 1148, [&](Rect rect) { entry = rect; });
    guide().update(upNewGuide_HomeCity_RightScrollLock, false);
    tap(entry.center());
    wait(1);
    // Only the opening has been reported; the second slot waits until the event's screen is
    // closed.
    EXPECT_THAT(fired, ElementsAre(1));

    back();
    step();
    EXPECT_THAT(fired, ElementsAre(1, 2));
}

TEST_F(HomeTest, AnEventThatTheGuideHoldsStillTakesEveryTouchOnIt) {
    patchServer(R"({"state": {"huodonglist": {"all": [
        {"id": 1148, "type": 1148, "eTime": "@now+1d", "showTime": "@now+1d"}]}}})");
    listen(GuideSlot::mNewGuide_HomeCity_RightToActCb1, 1);
    Rect entry;
    guide().update(upNewGuide_HomeCity_RightScrollOpen, true);
    guide().update(upNewGuide_HomeCity_RightScrollItemRect, 1148, [&](Rect rect) { entry = rect; });
    guide().update(upNewGuide_HomeCity_RightScrollLock, false);

    // Around its picture the entry lies over the throne room; the fold overlaps the column's first entry, which the
    // guide's highlight, a little higher than the entry, takes in when that is the only one.
    const Vec2 fold = find("events/fold")->rect.center();
    for (const Vec2 point : {Vec2(entry.x + 6, entry.y + 12), fold}) {
        tap(point);
        wait(1);
        // The last view is still home, so the throne room did not open, and the entry is still
        // listed, so the column did not fold.
        EXPECT_EQ(dorv().viewPool().back(), kHomeView.path) << point.x << ", " << point.y;
        EXPECT_TRUE(find("events/body/list/act1148")) << point.x << ", " << point.y;
    }
    EXPECT_TRUE(fired.empty());
    tap(entry.center());
    wait(1);
    EXPECT_THAT(fired, ElementsAre(1));
}

TEST_F(HomeTest, TheColumnKeepsItsPlaceWhenAHookChangesAnEntry) {
    auto& list = dynamic_cast<ListView&>(node("activities/list"));
    list.jumpToBottom();
    run("expect-node onlineRwd/timer\nexpect-no-node onlineRwd/hourglass");

    activities().invalidateEntries();
    // Gives the invalidated entries time to be rebuilt; the list must then still rest at the
    // bottom, where its inner y is 0.
    step(3);
    EXPECT_FLOAT_EQ(list.innerPosition().y, 0);

    skip(600);
    run("expect-node onlineRwd/hourglass\nexpect-no-node onlineRwd/timer\ntap onlineRwd/eff");
    run("expect-view game.home.ElsewhereView");
}

TEST_F(HomeTest, AListOfDeadGiftsShowsNoEntryAndRebuildsNothing) {
    dorv().state().set(R"({"surpriseOffer": {"info": []},
                           "ConditionalTouchGift": {"info": {"giftStatus": [{"id": 1, "type": 1, "eTime": 1}]}}})");
    wait(1);
    // A weak handle to an unrelated entry, taken once the new state has settled. If the list were
    // rebuilt during the next wait, the old node would be destroyed and the handle would be empty.
    const Weak<Node> entry = &node("activities/act1329");
    wait(2);
    EXPECT_TRUE(entry);
    EXPECT_EQ(UITools::findChild(node("activities"), "act1064"), nullptr);
}

}  // namespace
}  // namespace kingdom
