/*
 * Drives the hero list of a logged-in client and checks where its first card lies, how the guide
 * opens and closes it, and which of its rows exist. The fixture starts from the scenario "veteran"
 * and looks the list up afresh at each call of `rows`, so the view must be open by then. The tests
 * open it by script or command, act on it, and read the outcome from the views, the proxy or the
 * list itself.
 */
#include <fmt/core.h>

#include "engine/ui/list_view.h"
#include "game/guide/guide_events.h"
#include "game/guide/guide_proxy.h"
#include "gameui/kit/ui_tools.h"
#include "protocol/state_tree.h"
#include "services/commands/servant_command.h"
#include "services/commands/servant_detail_command.h"
#include "services/servant_proxy.h"
#include "support/app/client_test.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

struct HeroListTest : ClientTest {
    HeroListTest() : ClientTest({.scenario = "veteran"}) {}

    static ListView& rows() {
        return UITools::getChild<ListView>(dorv().views().find(kServantView.path)->root(), "rows");
    }
};

TEST_F(HeroListTest, TheFirstCardLiesWhereTheGuidePointsAndOpensTheLayoutOfTheSwitch) {
    const struct {
        int style;
        Vec2 point;
        std::string_view view;
    } cases[] = {{1, {132, 903}, kServantDetailView.path},
                 {2, {130, 870}, kServantDetailView.path},
                 {3, {131, 959}, kServantDetail3View.path}};
    for (const auto& [style, point, view] : cases) {
        // The switch is JSON text within a JSON string, and fmt halves the doubled braces: style 1
        // sets it to {"newHeroStyleServer": 1}. It is set before the view opens.
        dorv().state().set(
            fmt::format(R"({{"derail": {{"list": {{"switch": "{{\"newHeroStyleServer\": {}}}"}}}}}})", style));
        run("open game.servant.ServantView");
        run(fmt::format("tap {} {}\nexpect-view {}", point.x, point.y, view));
        EXPECT_EQ(dorv().getProxy<ServantProxy>().detailId, 1);
        run("back");
    }
}

TEST_F(HeroListTest, TheGuideLeadsInToTheFirstHeroAndOutAgain) {
    GuideProxy& guide = dorv().getProxy<GuideProxy>();
    dorv().command(PlayerCommand::servant);
    guide.update(upNewGuide_ServantFirstItemTouch, GuideTouch::Press);
    guide.update(upNewGuide_ServantFirstItemTouch, GuideTouch::Cancel);
    // A press that is cancelled must open nothing; the release below does.
    EXPECT_FALSE(dorv().isActivate(kServantDetailView));
    guide.update(upNewGuide_ServantFirstItemTouch, GuideTouch::Release);
    EXPECT_TRUE(dorv().isActivate(kServantDetailView));

    run("back");
    guide.update(upNewGuide_ServantBtnEvent, "close");
    EXPECT_FALSE(dorv().isActivate(kServantView));
}

TEST_F(HeroListTest, OnlyTheRowsInViewExistAndTheListReturnsToTheHeroLastShown) {
    std::string heroes = R"({"id": 1000})";
    for (int id = 1001; id < 1190; ++id) heroes += fmt::format(R"(, {{"id": {}}})", id);
    patchServer(fmt::format(R"({{"state": {{"hero": {{"heroList": [{}]}}}}}})", heroes));

    dorv().command(PlayerCommand::servant, 1189);
    // Items are rows, not heroes, and `itemAt` gives null for a row that is not built at present.
    const std::size_t lastRow = rows().itemCount() - 1;
    EXPECT_NE(rows().itemAt(lastRow), nullptr);
    EXPECT_LE(rows().inner().childCount(), 6u);

    dorv().command(PlayerCommand::servant, 1);
    EXPECT_EQ(rows().itemAt(lastRow), nullptr);
    const Vec2 top = rows().innerPosition();
    dorv().command(PlayerCommand::servant, 5);  // in the second row
    // Hero 5 is in view already when the list stands at hero 1, so showing it must not scroll.
    EXPECT_EQ(rows().innerPosition(), top);
    // `TearDown` fails the test on anything left in the missing log.
    log.clear();  // the added heroes have no art
}

}  // namespace
}  // namespace kingdom
