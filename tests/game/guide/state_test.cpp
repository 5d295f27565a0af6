/*
 * Checks how the guide tables are shortened, patched by a server's switches and restored, and how
 * the guide's services keep shown guides, questionnaire rewards and server lists. The fixture
 * writes the switches into the client's state and then has the tables initialise themselves again,
 * so a test enters one server after another on the same client. Whole tables are compared as JSON
 * text read from the shared configuration, which brings out a change in a row that no single check
 * names.
 */
#include <fmt/core.h>

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "engine/key_value_store.h"
#include "game/guide/guide_proxy.h"
#include "game/guide/guide_services.h"
#include "game/guide/guide_tables.h"
#include "protocol/state_tree.h"
#include "services/award_proxy.h"
#include "services/baner_proxy.h"
#include "support/app/client_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::Field;

constexpr std::string_view kAllSwitches = R"({"ThroneRoomStyle": 2, "newHeroStyleServer": 3, "newKingdomJump": 1,
                                              "openNewWifeView": [1], "newZhenShouSkill": [[1, 9]]})";

struct GuideState : ClientTest {
    // The switches travel as a JSON text inside a string of the state, hence the quoting. The
    // state has to be set before mInitGuideChange runs, because the patches are worked out from it
    // in that call.
    void enterServerWith(std::string_view switches) {
        dorv().state().set(fmt::format(R"({{"derail": {{"list": {{"switch": {}}}}}}})", quoted(switches)));
        tables.mInitGuideChange();
    }
    static std::string quoted(std::string_view json) {
        std::string text = "\"";
        // A quote gets a backslash, and a line break becomes a space, because JSON allows no raw
        // line break in a string and kAllSwitches contains one. Backslashes are copied as they
        // are, so the text passed in must not rely on escapes of its own.
        for (const char c : json) text += c == '"' ? "\\\"" : std::string(1, c == '\n' ? ' ' : c);
        return text + '"';
    }
    // Positions count from 1, so position 1 reads index 0. Position 0 would wrap round to a huge
    // index.
    ValueView stepAt(int id, std::size_t position) { return tables.getGuideConfById(id)["info"][position - 1]; }
    // Ids can be numbers or texts. A text is taken as it stands and a number through its JSON, so
    // 17 followed by "19_2" gives "17 19_2 ", with a space after the last id too.
    std::string idsOf(int id) {
        std::string ids;
        for (const ValueView step : tables.getGuideConfById(id)["info"].items()) {
            ids += step["newId"].textOr(step["newId"].json()) + ' ';
        }
        return ids;
    }
    static std::string bothTables() { return getConf("guide").json() + getConf("guidesay").json(); }

    GuideProxy& guide = dorv().getProxy<GuideProxy>();
    GuideTables& tables = guide.tables();
    GuideServices& services = guide.services();
};

TEST_F(GuideState, EveryServerGetsTheShortenedTables) {
    EXPECT_EQ(idsOf(1), "1 2 3 4 5 6 7 9 10 11 12 13 14 16 ");
    EXPECT_EQ(idsOf(5), "6 7 13 14 16 ");
    EXPECT_EQ(idsOf(6), "17 18 19 20 21 22 23 27 28 29 30 47 48 49 50 51 52 53 54 ");
    EXPECT_EQ(idsOf(8), "56 57 58 60 61 ");
    // Positions refer to the shortened list, not to the ids: the fourth step of guide 5 is step
    // 14, and the tenth of guide 6 is step 29.
    EXPECT_EQ(stepAt(5, 4)["isWait"].number(), 1);
    EXPECT_EQ(stepAt(5, 5)["x"].number(), 690);
    EXPECT_EQ(stepAt(6, 10)["isSave"].number(), 2);
    EXPECT_EQ(stepAt(6, 15)["hx"].number(), 700);
    EXPECT_EQ(stepAt(7, 3)["y"].number(), 693);
}

TEST_F(GuideState, AServersSwitchesPatchTheTablesAndLeaveNoTraceOnTheNext) {
    enterServerWith("{}");
    const std::string plain = bothTables();

    enterServerWith(kAllSwitches);
    const std::string patched = bothTables();
    EXPECT_EQ(stepAt(3, 2)["y"].number(), 450);
    EXPECT_EQ(tables.getGuideSayById(6)->useY, 249.5f);
    EXPECT_EQ(stepAt(7, 8)["x"].number(), 133);
    EXPECT_EQ(stepAt(7, 1)["say"].number(), 800);
    // Against the plain list, steps 18 and 54 are gone and 19 has been replaced by 19_2.
    EXPECT_EQ(idsOf(6), "17 19_2 20 21 22 23 27 28 29 30 47 48 49 50 51 52 53 ");
    EXPECT_THAT(idsOf(7), testing::EndsWith("44 46_2 47 48 49 50 51 52 53 "));
    EXPECT_EQ(stepAt(508, 2)["x"].number(), 380);
    EXPECT_EQ(idsOf(203), "1 2 3 210-4 210-5 210-6 210-7 ");

    // Entering with the same switches again must give the same text. Patches laid over already
    // patched rows would remove or add steps a second time.
    enterServerWith(kAllSwitches);
    EXPECT_EQ(bothTables(), patched);
    enterServerWith("{}");
    EXPECT_EQ(bothTables(), plain);
}

TEST_F(GuideState, TheUntouchedTablesOutliveTheProxyThatCopiedThem) {
    enterServerWith("{}");
    const std::string plain = bothTables();
    enterServerWith(kAllSwitches);

    // A second set of tables starts while the shared configuration is still patched. It can only
    // get back to the plain text if the untouched rows are kept outside the first set.
    GuideTables later;
    // The state is set directly here, since enterServerWith would also initialise the fixture's
    // own tables and undo the patches before the new ones had to.
    dorv().state().set(R"({"derail": {"list": {"switch": "{}"}}})");
    later.mInitGuideChange();
    EXPECT_EQ(bothTables(), plain);
}

TEST_F(GuideState, APatchThatMissesChangesNothing) {
    const ParsedValue step = parseValue(R"({"newId": "new"})");
    const std::string before = bothTables();
    tables.mDoGuideChange(99, 1, step.view());
    // Guide 8 has five steps, so 0 and 6 both lie outside the positions that can be replaced. A
    // push reaches one further: 6 appends, as shown below, while 7 would leave a gap and is
    // ignored.
    tables.mDoGuideChange(8, 0, step.view());
    tables.mDoGuideChange(8, 6, step.view());
    tables.mDoGuidePush(8, 7, step.view());
    tables.mDoGuideSayChange(99999, step.view());
    tables.mReGuideRemove(8, "56");
    tables.mGuideByNewSkin(1);
    EXPECT_EQ(bothTables(), before);

    tables.mDoGuidePush(8, 6, step.view());
    EXPECT_EQ(idsOf(8), "56 57 58 60 61 new ");
    // The count is cut off at the end of the list: 30 steps from position 3 takes the four that
    // are there, 58, 60, 61 and the new one.
    tables.mDoGuideRemoves(8, 3, 30);
    EXPECT_EQ(idsOf(8), "56 57 ");
    tables.mGuideByNewSkin(0.5);
    EXPECT_EQ(stepAt(2, 3)["height"].number(), 422);
}

TEST_F(GuideState, SpeechIsLocalisedOnACopy) {
    EXPECT_EQ(tables.getGuideSayById(2)->txt2, lang("guidesay_txt2_2"));
    // The configuration row must still hold the key, or a later lookup would try to translate text
    // that is already translated.
    EXPECT_EQ(getConf("guidesay", "id", 2)["txt2"].text(), "guidesay_txt2_2");
    EXPECT_FALSE(tables.getGuideSayById(99999));
    EXPECT_FALSE(tables.getGuideByTaskID(99999));
}

TEST_F(GuideState, ShownGuidesAreKeptForEachPlayerOfTheDevice) {
    KeyValueStore& store = director().store();
    // An object where a list is expected must count as nothing shown, even though its id matches.
    store.setString("yindao", R"({"id": 7})");
    EXPECT_FALSE(services.getIsYinDaoGuo(7));

    // Guide 7 is noted for player 5, and the bare 3 is no entry at all. Neither may hide the guide
    // from the current player, and the other player's entry must survive the write that follows.
    store.setString("yindao", R"([{"id": 7, "uid": 5}, 3])");
    EXPECT_FALSE(services.getIsYinDaoGuo(7));
    services.setYinDaoLe(7);
    EXPECT_TRUE(services.getIsYinDaoGuo(7));
    EXPECT_EQ(parseValue(store.getString("yindao")).view()[0]["uid"].number(), 5);
}

TEST_F(GuideState, TheQuestionnaireRewardsWhatWasAnsweredWithinTheRange) {
    int done = 0;
    const auto answer = [&](std::string_view fourth) {
        dorv().state().set(
            fmt::format(R"({{"fuli": {{"questions": [{{"id": 1, "answer": "1"}}, {{"id": 2, "answer": "3"}},
            {{"id": 3, "answer": "9"}}, {{"id": 4, "answer": "{}"}}, {{"id": 5, "answer": "1"}}]}}}})",
                        fourth));
        services.getAllAnswerRwd([&] { ++done; }, {{2, 4}, {1, 9}});
    };
    // With question 4 unanswered there is nothing to reward, so the callback has to run without a
    // view being opened; otherwise the caller would wait for ever. An unknown question such as 77
    // counts as answered.
    answer("");
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(dorv().isActivate(kShopRewardsView));
    EXPECT_TRUE(!services.isAnswer(4) && services.isAnswer(3) && services.isAnswer(77));

    answer("2");
    EXPECT_THAT(dorv().getProxy<AwardProxy>().awards,
                ElementsAre(Field(&ShownReward::reward, Reward{.id = 4, .count = 20000}),
                            Field(&ShownReward::reward, Reward{.id = 3, .count = 40000})));
    run("expect-node ico[2]\nexpect-fit\ntap btnContinue");
    // The callback has now run once for each of the two calls, the second time with the reward
    // view continued.
    EXPECT_EQ(done, 2);

    services.getLastSceneRwd({});
    run("expect-node ico[3]\nback");
}

TEST_F(GuideState, AnOldAccountsKnownServersReplaceTheList) {
    auto& baner = dorv().getProxy<BanerProxy>();
    baner.allList[2][8] = {};
    services.loadOlderUserList({});
    // An empty answer leaves the list alone, so a player without older accounts keeps the servers
    // already loaded.
    EXPECT_TRUE(!services.isOldUser() && baner.allList.contains(2));

    services.loadOlderUserList({{.server = 99, .name = "Gone"}, {.server = 1, .name = "Rowan", .shili = 300}});
    EXPECT_TRUE(services.isOldUser() && !baner.allList.contains(2));
    // Stops the test if the entry is absent, before the indexing below could create an empty one.
    ASSERT_EQ(baner.allList[1].size(), 1u);
    EXPECT_EQ(baner.allList[1][1].userID, "Rowan");
    EXPECT_EQ(baner.allList[1][1].userPower, 300);
}

TEST_F(GuideState, GatesAndAvatarRanges) {
    EXPECT_TRUE(guide.checkNewFunc(4));
    // Function 5 belongs to guide 10005. While that guide is set only its own function passes,
    // whereas 4 passed when none was set; the lock then stops even 5.
    guide.newFuncGuidId = 10005;
    EXPECT_TRUE(guide.checkNewFunc(5) && !guide.checkNewFunc(4));
    guide.newFuncGuidLock = true;
    EXPECT_FALSE(guide.checkNewFunc(5));

    guide.isNewGuiding = true;
    EXPECT_TRUE(guide.isGameGuideUIShow() && !guide.isGuideUIShow());
    guide.isOpenGameGuide = 1;
    EXPECT_FALSE(guide.isGameGuideUIShow());

    std::string kinds;
    for (int id = 3000; id <= 3019; ++id) {
        // The first matching kind wins, so an id claimed by two ranges shows as the earlier one.
        // The ends 3000 and 3019 lie just outside the ranges and show as dashes.
        kinds += services.isVip9Icon(id) ? '9' : services.isVip10Icon(id) ? 'X' : services.isCustomIcon(id) ? 'c' : '-';
    }
    EXPECT_EQ(kinds, "-99XXcccccXXXXXXXXX-");
}

}  // namespace
}  // namespace kingdom
