/*
 * Checks how ids, levels and account state become picture paths, and how they become the words,
 * colours and order in which things are shown. The first tests compare paths as text, including
 * those for malformed ids and for ids that the content tables lack. Later ones change the shared
 * state tree through switches, VIP level or version and ask for the same path again. Two tests
 * walk the content tables and look for the files themselves, so a new table row without art fails
 * here.
 */
#include "gameui/figures/art_paths.h"

#include <algorithm>
#include <functional>
#include <set>

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "catalog/things.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ui/image_view.h"
#include "gameui/figures/display_values.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/state_tree.h"
#include "services/dress_proxy.h"
#include "services/servant_proxy.h"
#include "support/app/client_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

struct ArtPaths : ClientTest {
    // Takes the inside of a JSON object without its braces. The object is put into the state as
    // text, not as a nested object: AnyValue quotes and escapes it, so "isNewVip": 2 arrives as a
    // string holding {"isNewVip": 2}. An empty argument gives the text {}.
    void setSwitches(const std::string& fields) {
        dorv().state().update(R"({"derail": {"list": {"switch": )" + AnyValue("{" + fields + "}").json() + "}}}");
    }

    void expectFiles(std::initializer_list<std::string> paths) {
        // EXPECT rather than ASSERT, so that one run names every missing path in the list.
        for (const std::string& path : paths) EXPECT_TRUE(director().files().exists(path)) << path;
    }
};

TEST_F(ArtPaths, FollowTheNamesOfTheArtFolders) {
    // The pairs fix the shifts between an id and its file number: consorts add 300000 (5 gives
    // 300005), home skins 200 (5 gives 205), ranks 90 (3 gives 93), and chests count from 0 (3
    // gives case2). Values past the end fall back, as VIP 11 to t_v0 and frame 999 to 0. A
    // servant's background at step 1 is skinBg1 for id 5, while at step 3 the id names the file. A
    // text id that is no number, such as a relative path, gives the default icon.
    const std::pair<std::string, std::string> cases[] = {
        {getIconUrl(505), "package/itemicon/505.png"},
        {getIconUrl("505"), "package/itemicon/505.png"},
        {getIconUrl("../../save"), "material/material63.png"},
        {getNum23IconUrl(0), "figure/23/0.png"},
        {junJiChuSetNeedProperty("wisdom"), "imperialTask/wisdom.png"},
        {getIconUrl(), "material/material63.png"},
        {countIconMeValUrl(), "material/material63.png"},
        {countIconMeValUrl(1000), "package/meVal/4.png"},
        {getActTitle2Url("fair", 2), "activity/fair/title_2.png"},
        {getUnionIconUrl(), "newUnion/icon/1.png"},
        {getUnionIconUrl(-3), "newUnion/icon/1.png"},
        {getUnionIconUrl(4), "newUnion/icon/4.png"},
        {getRareAnimalImgUrl(), "zhanma/zsImg/0.png"},
        {getUserFrameNew(2), "user/newFrame/2.png"},
        {getUserFrameNew(999), "user/newFrame/0.png"},
        {getChildAdultIconUrl(7, 2), "child/chengnian/girl/7.png"},
        {getHusbandHeadIconUrl(5), "beauty/headIcon/300005.png"},
        {getHusbandDressHeadIconUrl(5), "dress/wifehead/300005.png"},
        {getHusbandDressHeadIconUrl("5"), "dress/wifehead/300005.png"},
        {getServantBgUrl({.id = 5, .step = 1}), "dress/scenceBg/servant/1/skinBg1.jpg"},
        {getServantBgUrl({.id = 5, .step = 3}), "dress/scenceBg/servant/3/skinBg5.jpg"},
        {getWifeFrontViewBgUrl({.id = 5, .step = 1}), "dress/scenceBg/wife/1/skinBg5_front.png"},
        {getRewardIcon1Url(3, ChestState::Open), "imperialCollege/box/case2_open.png"},
        {getRewardIcon1Url(1), "imperialCollege/box/case0_default.png"},
        {getRankIconUrl(3), "extra/extra93.png"},
        {getSkinImgUrl(5), "homeSkin/205.jpg"},
        {getSkinImgUrl(10), "homeSkin/210.jpg"},
        {getVIPIcon(10), "role/t_v10.png"},
        {getVIPIcon(11), "role/t_v0.png"},
        {getBellePropertyIcon(6), "hero/icon_yingxiong_kapai_shuxing_shuangshuxing.png"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(path, "assetsRes/res/" + expected);

    // An absent mark is told by nullopt here, while the two functions below tell it by an empty
    // string.
    EXPECT_EQ(getIconMeSpUrl(), std::nullopt);
    EXPECT_EQ(getChildCircleHandUrl(1, 0), "");
    EXPECT_EQ(getBellePropertyIcon(7), "");
}

TEST_F(ArtPaths, AnIdThatIsNoPositiveWholeNumberNamesNoPictureOrTheDefault) {
    const ArtId good[] = {5, "5"};
    // Each value breaks the rule in its own way: a fraction, a tiny positive number, a negative,
    // zero, a word, the same faults written as text, and a whole number that is too large.
    const ArtId bad[] = {2.5, 1e-09, -1, 0, "abc", "2.5", "-1", 1e20};
    struct Entry {
        std::function<std::string(const ArtId&)> path;
        std::string ofFive;
        // A "#" in the file name takes the place of the id where a function has no default picture
        // to offer.
        std::string ofBad;
    };
    const Entry entries[] = {
        {getServantFullIconUrl, "disciple/whole/5.png", "disciple/whole/#.png"},
        {getIconUrl, "package/itemicon/5.png", "material/material63.png"},
        {getUnionIconUrl, "newUnion/icon/5.png", "newUnion/icon/1.png"},
        {getRareAnimalImgUrl, "zhanma/zsImg/5.png", "zhanma/zsImg/0.png"},
        {getUserFrame, "user/newFrame/5.png", "user/newFrame/0.png"},
        {[](const ArtId& id) { return getChildAdultIconUrl(id, 2); }, "child/chengnian/girl/5.png",
         "child/chengnian/girl/#.png"},
        {getUserTitle1IconUrl, "package/itemicon/5.png", "package/itemicon/#.png"},
        {getWifenodressDressImgUrl, "dress/wifenodress/5.png", "dress/wifenodress/#.png"},
        {[](const ArtId& id) { return getIconMeSpUrl(id).value_or("no mark"); }, "package/meSp/5.png", "no mark"},
    };
    // The "no mark" text stands for nullopt and is no path, so it gets no folder in front.
    const auto expected = [](const std::string& path) { return path == "no mark" ? path : "assetsRes/res/" + path; };
    for (const Entry& entry : entries) {
        for (const ArtId& id : good) EXPECT_EQ(entry.path(id), expected(entry.ofFive)) << id.text();
        for (const ArtId& id : bad) EXPECT_EQ(entry.path(id), expected(entry.ofBad)) << entry.ofFive;
    }

    // Those that move an id on must not move what is none onto another's picture, as -1 onto consort 299999.
    for (const double id : {2.5, 1e-09, -1.0, 0.0}) {
        EXPECT_EQ(getHusbandHeadIconUrl(id), "assetsRes/res/beauty/headIcon/#.png") << id;
        EXPECT_EQ(getRankIconUrl(id), "assetsRes/res/extra/extra#.png") << id;
        EXPECT_EQ(getWifeFrontViewBgUrl({.id = id, .step = 3}),
                  "assetsRes/res/dress/scenceBg/wife/3/skinBg#_front.png");
    }
    // A valid id is still moved on, which shows that the "#" above comes from the check of the id.
    EXPECT_EQ(getHusbandHeadIconUrl(5), "assetsRes/res/beauty/headIcon/300005.png");
}

TEST_F(ArtPaths, AThingThatOnlyANewerServerKnowsTakesItsKindsPlaceholder) {
    // Hero 9, wife 901 and item 990001 are in no table of the content and have no art.
    const std::pair<std::string, std::string> cases[] = {
        {getServantFullIconUrl(9), "disciple/whole/0.png"},
        {getServantFullIconUrl2(9), "disciple/whole2/0.png"},
        {getNewServantFullIconUrl(9), "disciple/newPart/0.png"},
        {getServantHalfIconUrl(9), "disciple/part/0.png"},
        {getServantHalfIconUrl2(9), "disciple/part2/0.png"},
        {getServantNameIconUrl(9), "disciple/compellation/0.png"},
        {getServantNameIconUrl2(9), "disciple/compellation2/0.png"},
        {getServantFullIconUrl(5), "disciple/whole/5.png"},
        {getWifeIconUrl(901), "beauty/dress/0.png"},
        {getWifeInformalIconUrl(901), "beauty/nodress/0.png"},
        {getWifeHeadIconUrl(901), "beauty/headIcon/0.png"},
        {getWifeNameIconUrl(901), "beauty/title/0.png"},
        {getWifeCardIconUrl(901), "beauty/card/0.png"},
        {getWifeBgIconUrl(901), "beauty/backdrop/0.jpg"},
        {getWifeHeadIconUrl(5), "beauty/headIcon/5.png"},
        {getIconUrl(990001), "material/material63.png"},
        {getIconUrl(505), "package/itemicon/505.png"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(path, "assetsRes/res/" + expected);
        // The placeholder is of use only if its own file exists.
        expectFiles({path});
    }
    const auto told = [this](std::string_view what) {
        return std::ranges::count_if(log.lines(),
                                     [&](const std::string& line) { return line.find(what) != line.npos; });
    };
    // Seven paths above ask for hero 9 and six for wife 901, yet each id is noted a single time.
    EXPECT_EQ(told(R"(names 9 of the table "hero")"), 1) << "once";
    EXPECT_EQ(told(R"(names 990001 of the table "item")"), 1);
    EXPECT_EQ(told(R"(names 901 of the table "wife")"), 1);

    // A thing that the content lists keeps its path, so that its missing picture stays a fault; one that it does not
    // list keeps the art that it has.
    EXPECT_FALSE(isNewerThanContent("hero", "heroid", 5, "assetsRes/res/disciple/nowhere/5.png"));
    // Two things must hold: the table lacks the id, and the given path has no file. The next line
    // fails the second with an existing picture, and the one after it has an id that is no valid
    // number.
    EXPECT_TRUE(isNewerThanContent("hero", "heroid", 9, "assetsRes/res/disciple/nowhere/9.png"));
    EXPECT_FALSE(isNewerThanContent("hero", "heroid", 9, "assetsRes/res/disciple/whole/1.png"));
    EXPECT_FALSE(isNewerThanContent("hero", "heroid", -9, "assetsRes/res/disciple/nowhere/#.png"));
    // Nor is a consort, whose head lies among the wives' under a number that their table never lists.
    EXPECT_EQ(getHusbandHeadIconUrl(901), "assetsRes/res/beauty/headIcon/300901.png");
    log.clear();
}

TEST_F(ArtPaths, BandsEndWhereTheyShould) {
    // Tier 1 takes everything below 100, negatives included; 100 starts tier 2, and 999 is the
    // last value of tier 3, since 1000 already gives picture 4 in the first test.
    for (const auto& [value, tier] : {std::pair{-5, 1}, {99, 1}, {100, 2}, {200, 3}, {999, 3}, {1999, 4}, {2000, 5}}) {
        EXPECT_EQ(countIconMeVal(value), tier) << value;
    }
    EXPECT_EQ(countIconMeVal("150"), 2);
    // Text is read as a number, and a word that is none counts as the lowest tier.
    EXPECT_EQ(countIconMeVal("much"), 1);
    // Crown 4 serves both ends, below level 4 and from 13 on; in between, 4 to 6 give 1, 7 gives
    // 2, and 10 to 12 give 3.
    for (const auto& [level, crown] : {std::pair{3, 4}, {4, 1}, {6, 1}, {7, 2}, {10, 3}, {12, 3}, {13, 4}}) {
        EXPECT_THAT(getChatIconUrl(level), EndsWith(fmt::format("icon_{}.png", crown))) << level;
    }
    for (const auto& [level, band] : {std::pair{5, 1}, {6, 2}, {15, 3}, {16, 4}}) {
        EXPECT_THAT(getAcademySkImgUrl(level), EndsWith(fmt::format("jn/{}.png", band))) << level;
    }
}

TEST_F(ArtPaths, TheInformalLookDependsOnSwitchVipAndStore) {
    dorv().state().update(R"({"user": {"user": {"vip": 5}}})");
    EXPECT_TRUE(isOpenNoDress());
    // The player has VIP 5. The values 5 and 6 are compared with that level, so 5 opens the look
    // and 6 does not. But 1 closes it, although VIP 5 would reach it: 0 and 1 act as plain show
    // and hide.
    for (const auto& [value, open] :
         {std::pair{"0", true}, {"1", false}, {"5", true}, {"6", false}, {"false", false}}) {
        setSwitches(std::string(R"("isHideNoDress": )") + value);
        EXPECT_THAT(getWifenodressDressImgUrl(16), EndsWith(open ? "wifenodress/16.png" : "wifefull/16.png")) << value;
    }

    setSwitches("");
    // Drops the VIP level along with the rest of the state, so that the channel setting alone
    // opens the look below.
    dorv().state().reset();
    EXPECT_FALSE(isOpenNoDress());
    Config().channelRes = "1";
    EXPECT_TRUE(isOpenNoDress());
}

TEST_F(ArtPaths, SwitchesAndVersionsChooseTheSetOfArt) {
    EXPECT_THAT(getVipIconUrl(3), EndsWith("vip3_1.png"));
    EXPECT_THAT(getUserTitle1IconUrl(22), EndsWith("/22.png"));
    // Title art turns to the "_1" file when its switch is 0, while VIP art loses its "_1" when its
    // switch is 2.
    setSwitches(R"("isNewVip": 2, "isShowNewTitle": 0)");
    EXPECT_THAT(getVipIconUrl(3), EndsWith("vip3.png"));
    EXPECT_THAT(getUserTitle1IconUrl(22), EndsWith("/22_1.png"));
    // The switches are emptied first, so that the account's version is what picks the VIP art.
    setSwitches("");
    dorv().state().update(R"({"user": {"banben": {"vipver": 2}}})");
    EXPECT_THAT(getVipIconUrl(3), EndsWith("vip3.png"));
}

TEST_F(ArtPaths, EveryItemHasAnIconOfItsOwn) {
    std::set<std::string> pictures;
    for (const ValueView row : getConf("item").items()) {
        const auto picture = director().files().read(getIconUrl(row["icon"].number()), FileKind::Picture);
        // ASSERT, because the picture is dereferenced below.
        ASSERT_TRUE(picture) << "assets/art/catalogue/items.art lacks item " << row["id"].json();
        // The set holds file contents, not paths, so two files with equal bytes are caught. Rows
        // that borrow another item's icon are left out, since they share its picture by design.
        if (row["icon"].number() == row["id"].number()) {
            EXPECT_TRUE(pictures.insert(*picture).second) << "item " << row["id"].json() << " looks like another";
        }
    }
    for (const ValueView row : getConf("enumItem").items()) expectFiles({getIconUrl(row["icon"].number())});
}

TEST_F(ArtPaths, EveryRowOfTheTablesHasItsPictures) {
    // A set asks once for a number that several rows share, as quest_type may be. A row without
    // the field counts as 0. An empty table fails here, since the loops below would otherwise pass
    // without having looked at anything.
    const auto ids = [](std::string_view table, std::string_view field = "id") {
        std::set<double> found;
        for (const ValueView row : getConf(table).items()) found.insert(row[field].numberOr(0));
        EXPECT_FALSE(found.empty()) << table;
        return found;
    };
    auto& dresses = dorv().getProxy<DressProxy>();

    for (const double id : ids("hero", "heroid")) {
        expectFiles({getServantFullIconUrl(id), getServantFullIconUrl2(id), getNewServantFullIconUrl(id),
                     getServantHalfIconUrl(id), getServantHalfIconUrl2(id), getServantNameIconUrl(id),
                     getServantNameIconUrl2(id)});
        // Skins have their art under their own id; the background also depends on the step, so it
        // takes the whole record.
        for (const DressVO* skin : dresses.getServantDressesByHid(id)) {
            expectFiles({getServantfullDressImgUrl(skin->id), getServantfullDressImgUrl2(skin->id),
                         getNewServantfullDressImgUrl(skin->id), getServantheadDressImgUrl(skin->id),
                         getServantheadDressImgUrl2(skin->id), getServantBgUrl(*skin),
                         getDressQualityImgUrl(skin->step)});
        }
    }
    for (const double id : ids("wife")) {
        expectFiles({getWifeIconUrl(id), getWifeNameIconUrl(id), getWifeCardIconUrl(id), getWifeHeadIconUrl(id),
                     getWifeBgIconUrl(id)});
    }
    for (const double id : ids("wifeDress")) {
        // The id comes from the same table that the proxy looks it up in, so a record is expected.
        const DressVO& skin = *dresses.getWifeDressByDid(id);
        expectFiles({getWifefullDressImgUrl(id), getNewWifefullDressImgUrl(id), getWifeheadDressImgUrl(id),
                     getWifenodressDressImgUrl(id), getWifeBgUrl(skin), getWifeRoomBgUrl(skin),
                     getWifeFrontViewBgUrl(skin)});
    }
    for (const double id : ids("husband")) {
        expectFiles({getHusbandHeadIconUrl(id), getHusbandDeafultDressUrl(id), getHusbandDeafultNoDressUrl(id)});
    }
    for (const double id : ids("husbandDress")) {
        expectFiles({getHusbandDressHeadIconUrl(id), getHusbandDressDressImgUrl(id), getHusbandNodressDressImgUrl(id)});
    }
    for (const double id : ids("fashion")) {
        expectFiles(
            {getUserTitle1IconUrl(id), getUserTitle2IconUrl(id), getUserTitle3IconUrl(id), getUserTitle4IconUrl(id)});
    }
    for (const double id : ids("houseHold")) {
        expectFiles({getHouseHoldBuildBg(id), getHouseHoldBuildOverBg(id), getHouseHoldBuildTitle(id),
                     getHouseHoldBuildTitle2(id)});
    }
    for (const double id : ids("rebelBoss")) expectFiles({getRebelBossIcon(id), getRebelBossImg(id)});
    for (const double id : ids("nobility")) expectFiles({getServantSeniorIconUrl(id)});
    for (const double id : ids("betroom")) expectFiles({getBetroomBgUrl(id)});
    for (const double id : ids("achieveName")) expectFiles({getAchieveIcon(id)});
    for (const double id : ids("equipBoxTemp", "icon")) expectFiles({getEquipBoxUrl(id)});
    for (const double id : ids("weeklyTask", "quest_type"))
        expectFiles({getWeeklyTaskIcon(id), getWeeklyTaskNewIcon(id)});

    for (int n = 1; n <= 3; ++n) expectFiles({getRankIconUrl(n), getActRankImgUrl(n), getRewardIcon1Url(n)});
    for (int n = 0; n <= 15; ++n) expectFiles({getVipIconUrl(n), getVIPIcon(n), getUserFrame(n)});
    // The multiples reach the upper tiers of the value mark: 400 and 800 give 3, 1200 and 1600
    // give 4, and 2000 gives 5.
    for (int n = 1; n <= 6; ++n) expectFiles({getBellePropertyIcon(n), countIconMeValUrl(n * 400)});
    expectFiles({getDefaultIconUrl(), getServantExileBgUrl(), getTouMingPng(), getDefaultServantBgUrl(),
                 getDefaultWifeBgUrl(), getDefaultWifeRoomBgUrl(), getChildBabyIconUrl(), getUnionIconUrl()});
}

using DisplayValues = ClientTest;

TEST_F(DisplayValues, ItemsWithoutAGroupSortLast) {
    std::vector<Thing> things = {{.kind = 2, .id = 1},
                                 {.id = 2},
                                 {.id = 3, .meType = 9},
                                 {.id = 4, .meBigType = 2},
                                 {.id = 5, .meBigType = 2, .meType = 1},
                                 {.id = 6, .meBigType = 1}};
    std::sort(things.begin(), things.end(), sortItemIconCheck);
    std::vector<int> ids;
    for (const Thing& thing : things) ids.push_back(thing.id);
    // The lower meBigType comes first, which puts 6 before 5 and 4. Within group 2 the thing with
    // a meType precedes the one without. Thing 3 has a meType but no group, so it follows all
    // grouped things and precedes those that have neither.
    EXPECT_THAT(ids, ElementsAre(6, 5, 4, 3, 2, 1));
    // std::sort needs a strict order: a comparison that put a thing before itself would make the
    // sort undefined.
    EXPECT_FALSE(sortItemIconCheck(things[0], things[0]));
}

TEST_F(DisplayValues, WordsAndColoursGoByIdAndSurviveUnknownOnes) {
    EXPECT_EQ(XGTitle("2_10", "Fair"), "Fair " + lang("nature.gift_middle", "X"));
    // A code needs two known parts. Missing parts, a first part of 5 or a second part of 13 leave
    // the plain title instead of an error.
    for (const char* code : {"", "_", "5_1", "1_13", "1"}) EXPECT_EQ(XGTitle(code, "Fair"), "Fair") << code;
    EXPECT_EQ(getHeroPropertyText1(4), lang("servant.txtCharm1"));
    EXPECT_EQ(getHeroPropertyText(5), "");

    EXPECT_EQ(getChenghaoColor(12).outline, (Color{255, 219, 185}));
    EXPECT_EQ(getChenghaoColor(14).text, (Color{61, 21, 13}));
    EXPECT_EQ(getChenghaoChatBg(22), 2);
    EXPECT_TRUE(getIsShowChengHao(22));
    EXPECT_FALSE(getIsShowChengHao(13));
    EXPECT_FALSE(getIsShowChengHao(999));
}

TEST_F(DisplayValues, AnItemIsFramedUnlessItsTipSaysOtherwise) {
    const auto isFramed = [](ItemReference& item) {
        const auto icon = createItem(item);
        const auto parts = icon->children();
        return std::any_of(parts.begin(), parts.end(), [](Node* part) { return dynamic_cast<FrameAnimation*>(part); });
    };
    ItemReference plain{.id = 51, .tip = 0};
    ItemReference unsaid{.id = 51};
    EXPECT_FALSE(isFramed(plain));
    EXPECT_TRUE(isFramed(unsaid));
    // createItem writes the default back into the caller's record, which is why it takes a
    // changeable reference and why the unset tip reads 1 afterwards.
    EXPECT_EQ(unsaid.tip, 1);
}

TEST_F(DisplayValues, OnlyTheFighterOfAFacingDuelIsMirrored) {
    const auto& heroes = dorv().getProxy<ServantProxy>().servantSortList();
    ImageView image;
    // The first figure names no hero of the list, and the second has 0 where the mirrored one
    // below has 1.
    for (const DuelFigure duel : {DuelFigure{99, 1}, DuelFigure{1, 0}}) getSkinface(&duel, heroes, &image);
    EXPECT_FALSE(image.isFlippedX());
    const DuelFigure duel{1, 1};
    getSkinface(&duel, heroes, &image);
    // The repeated call shows that the flip is set and not toggled; a toggle would turn the
    // picture back.
    getSkinface(&duel, heroes, &image);
    EXPECT_TRUE(image.isFlippedX());
}

}  // namespace
}  // namespace kingdom::UICommon
