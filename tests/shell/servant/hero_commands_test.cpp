/*
 * Sends hero, wife, horse and dress commands to a "veteran" game and checks the records, marks,
 * notifications and dialogs that result. Most tests issue a command, wait briefly for the reply,
 * and then read the proxies again, because a hero's record is replaced rather than changed in
 * place. The last two tests look at the layout of a long rank and at which hero ids may play a
 * sound.
 */
#include "catalog/lang.h"
#include "engine/audio.h"
#include "engine/ui/text.h"
#include "services/award_proxy.h"
#include "services/commands/home_command.h"
#include "services/commands/servant_command.h"
#include "services/mark_proxy.h"
#include "services/servant_proxy.h"
#include "services/war_horse_proxy.h"
#include "services/wife_proxy.h"
#include "support/app/client_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// The base starts the game before the members are set up, which is why the servants reference can
// be bound in its initializer and used in the constructor's body. As a member of the derived
// class, listener ends before the base takes the game down.
struct HeroCommandsTest : ClientTest {
    HeroCommandsTest() : ClientTest({.scenario = "veteran"}) { servants.detailId = 1; }

    ServantPtr hero(double id) const { return servants.getServantById(id); }
    static double mark(double heroId, std::string_view kind) {
        return dorv().getProxy<MarkProxy>().getVal("servant", heroId, kind);
    }

    ServantProxy& servants = dorv().getProxy<ServantProxy>();
    Lifetime listener;
};

TEST_F(HeroCommandsTest, TheModeDecidesHowManyLevelsAreBoughtAndOnlyThatHeroGetsANewRecord) {
    // Both handles are kept across the command: the old record of hero 1 must stay at level 180
    // while a lookup gives 181, and hero 2 must still be the same record.
    const ServantPtr before = hero(1);
    const ServantPtr other = hero(2);
    int refreshes = 0;
    servants.subscribe(listener, upServantList, [&] { ++refreshes; });

    dorv().command(ServantCommand::lvUp, 1, 180);
    run("wait 0.2");
    EXPECT_EQ(hero(1)->level, 181);
    EXPECT_EQ(before->level, 180);
    EXPECT_EQ(hero(2), other);
    EXPECT_EQ(refreshes, 1);  // a second one would stop the experience bar

    // The mode stays on for later commands: one more lvUp now goes from 181 to 191.
    dorv().command(ServantCommand::setTenLvUp, true);
    dorv().command(ServantCommand::lvUp, 1, 181);
    run("wait 0.2");
    EXPECT_EQ(hero(1)->level, 191);

    bool failed = false;
    run("line refusing");
    // The first callback of Done, for success, is left empty; the second runs on failure.
    dorv().command(ServantCommand::lvUp, 1, 191, Done({}, [&] { failed = true; }));
    run("wait 0.2");
    EXPECT_TRUE(failed);
}

TEST_F(HeroCommandsTest, MarksFollowTheHeroesAndTheBag) {
    EXPECT_EQ(mark(1, "advancement"), 0);
    EXPECT_EQ(mark(2, "advancement"), 1);
    // With none of item 163 left, hero 2 can no longer advance and the mark goes out.
    patchServer(R"({"state": {"item": {"itemList": [{"id": 163, "count": 0}]}}})");
    EXPECT_EQ(mark(2, "advancement"), 0);

    EXPECT_EQ(mark(33, "pkSkill"), 1);  // the other is at its top
    EXPECT_EQ(mark(8, "pkSkill"), 2);
    servants.detailId = 8;
    // A single upgrade takes the mark of hero 8 from 2 straight to 0.
    dorv().command(ServantCommand::upPkForHero, hero(8)->pkskill[1], hero(8)->pkexp);
    run("wait 0.2");
    EXPECT_EQ(mark(8, "pkSkill"), 0);
}

TEST_F(HeroCommandsTest, AHeroGainedAfterTheLoginIsHighlighted) {
    // Hero 6 arrives in an update after the login and counts as new, while hero 1 was there from
    // the start and does not.
    patchServer(R"({"state": {"hero": {"heroList": [{"id": 6}]}}})");
    EXPECT_TRUE(dorv().getProxy<AwardProxy>().isNewHero(6));
    EXPECT_FALSE(dorv().getProxy<AwardProxy>().isNewHero(1));
}

TEST_F(HeroCommandsTest, TheScreensHearOfAChangeOnceEveryProxyHoldsIt) {
    // Each callback here reads data that could be stored later than the notice is sent, here from
    // another proxy than the one that announces the change. Starting at 0 also makes the check
    // fail if the callback is not called at all.
    double bondLevel = 0;
    servants.subscribe(listener, upServantList,
                       [&] { bondLevel = dorv().getProxy<WifeProxy>().getWifeById(1)->skills[0].level; });
    dorv().command(WifeCommand::skillLvUp, 1, 1);
    run("wait 0.2");
    EXPECT_EQ(bondLevel, 2);

    const DressVO* worn = hero(1)->skinVO;
    servants.subscribe(listener, updateRoleData, [&] { worn = hero(1)->skinVO; });
    dorv().command(DressCommand::heroDress, 1, 0);
    run("wait 0.2");
    EXPECT_EQ(worn, nullptr);

    auto& stable = dorv().getProxy<WarHorseProxy>();
    // Starts as true, so only a callback that finds hero 1 without a horse can make the check
    // pass.
    bool rides = true;
    stable.subscribe(listener, zsTouBtn, [&] { rides = stable.getNowHorseByServantId(1).has_value(); });
    dorv().command(WarHorseCommand::useHorse, 0, 6001);
    run("wait 0.2");
    EXPECT_FALSE(rides);
}

TEST_F(HeroCommandsTest, HorsesAreListedOwnedFirstThenThoseThatCanBeUnlocked) {
    patchServer(R"({"state": {"item": {"itemList": [{"id": 83, "count": 10}]}}})");
    dorv().command(WarHorseCommand::sortByProperty);
    std::vector<double> ids;
    for (const HorseVO& horse : dorv().getProxy<WarHorseProxy>().horseList()) ids.push_back(horse.id);
    // Compares the head of the list alone; with fewer than five horses this would pad with zeros
    // and the comparison would fail.
    ids.resize(5);
    EXPECT_THAT(ids, ElementsAre(6201, 6001, 6101, 6002, 6102));
}

TEST_F(HeroCommandsTest, ADialogSendsOneRequestAtATimeAndWorksAgainAfterARefusal) {
    dorv().command(ServantCommand::item);
    run("line refusing\ntap rows/use\nwait 0.2\nline late 1");
    // Forgets the refused request, so the count below covers only the two taps made while the
    // reply is late.
    requests.clear();
    run("tap rows/use\ntap rows/use\nwait 3");
    EXPECT_THAT(requests, testing::Contains(HasSubstr("useforhero")).Times(1));
    EXPECT_EQ(hero(1)->info.hep.e1, 100);
    // The 23 items left give 100 each, so 100 + 2300 = 2400. The dialog is closed before the late
    // reply comes, and the gain must be stored all the same.
    run("expect-text 23/1\ntap rows/useAll\nback\nwait 3");
    EXPECT_EQ(hero(1)->info.hep.e1, 2400);
}

TEST_F(HeroCommandsTest, OffersCloseOnceTheyAreTaken) {
    servants.detailId = 2;
    dorv().command(ServantCommand::showAdvance);
    run("expect-fit\ntap accept\nexpect-no-view game.servant.ServantAdvance");
    EXPECT_EQ(hero(2)->senior, 3);

    // This second advance is turned down because the hero's level is too low: the offer stays open
    // and a toast gives the reason.
    dorv().command(ServantCommand::showAdvance);
    run("tap accept\nwait 0.2\nexpect-view game.servant.ServantAdvance\nback");
    EXPECT_EQ(toasts.back(), lang("servant.heroTooLow"));

    // Hero 2 is the last argument, as the mount checked below shows.
    dorv().show(kWarHorseBDView, 6201, 8, 2);
    run("expect-text /240\ntap accept\nexpect-no-view game.warHorse.WarHorseBDView");
    EXPECT_EQ(hero(2)->info.mount, 6201);

    servants.detailId = 52;
    dorv().show(kUpLevelView, 52, hero(52)->ghskill[0].upItem);
    run("tap accept\nexpect-no-view game.servant.UpLevelView");
    EXPECT_EQ(hero(52)->ghskill[0].level, 1);
}

TEST_F(HeroCommandsTest, GoingHomeClosesWhatWasOpenButNotWhatOpensAfterwards) {
    dorv().command(ServantCommand::item);
    dorv().command(SetCommand::closeAllShowHome);
    // The command does not close the dialog at once. A view shown in this gap must survive when
    // the closing takes place.
    EXPECT_TRUE(dorv().isActivate("game.servant.ServantItemView"));
    dorv().show(kFightWorldView);
    run("expect-no-view game.servant.ServantItemView");
    EXPECT_TRUE(dorv().isActivate(kElsewhereView));
}

// The rank "Tòng nam tước" is wider than the box of either value, but the labels beside it leave room: Aldric holds
// it, and Bertram would be raised to it.
TEST(HeroOfferTest, ALongRankTakesTheRoomThatTheLabelsLeave) {
    struct Case {
        double heroId;
        std::string_view part;
    };
    for (const auto& [heroId, part] : {Case{1, "from"}, Case{2, "to"}}) {
        SCOPED_TRACE(part);
        // Declared before the game, so it is still there while the game shuts down.
        LogCapture log;
        // Each case starts its own game, since the locale differs from that of the fixture.
        Game game({.locale = "vn", .scenario = "veteran"});
        dorv().getProxy<ServantProxy>().detailId = heroId;
        dorv().command(ServantCommand::showAdvance);
        game.run("expect-fit");

        const auto label = game.find("changes/box/label");
        const auto from = game.find("changes/box/from");
        const auto to = game.find("changes/box/to");
        ASSERT_TRUE(label && from && to);
        const auto& rank = dynamic_cast<const Text&>(*game.find(std::string("changes/box/") + std::string(part))->node);
        EXPECT_EQ(rank.string(), "Tòng nam tước");
        // Equal sizes mean that the rank was not shrunk to fit its box.
        EXPECT_EQ(rank.drawnFontSize(), rank.fontSize());
        // From left to right the label, the old value and the new one must not touch, and the last
        // must end inside the box.
        EXPECT_LT(label->rect.right(), from->rect.x);
        EXPECT_LT(from->rect.right(), to->rect.x);
        EXPECT_LE(to->rect.right(), game.find("changes/box")->rect.right());
    }
}

TEST_F(HeroCommandsTest, AHeroCallsOnlyWhenTheServerNamesItByAPositiveWholeNumber) {
    // Records paths instead of playing them. The audio takes ownership of the device, so the list
    // is kept outside and held by reference, where the test can still read it.
    struct Speaker final : SoundDevice {
        explicit Speaker(std::vector<std::string>& played) : played(played) {}
        void playEffect(const std::string& fullPath) override { played.push_back(fullPath); }
        void stopEffects() override {}
        void playMusic(const std::string&, bool) override {}
        void stopMusic() override {}
        std::vector<std::string>& played;
    };
    std::vector<std::string> played;
    director().audio().setDevice(std::make_unique<Speaker>(played));

    // Only 7 is a positive whole number in range: 2.5 and 1e-09 are fractions, -1 and 0 are not
    // positive, and 1e20 is beyond a 64-bit integer. One sound is therefore expected from six
    // commands.
    for (const double id : {7.0, 2.5, 1e-09, -1.0, 0.0, 1e20}) dorv().command(SoundListenerCommand::forServantSay, id);
    EXPECT_THAT(played, ElementsAre(EndsWith("servant/call3.mp3")));
}

}  // namespace
}  // namespace kingdom
