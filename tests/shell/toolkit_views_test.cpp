/*
 * Checks the shared widgets of the screens: the resource bar, the buy button, the help page, the
 * tip of an icon, the floating rewards and the note of a lost request. Widgets are built on the
 * test's own canvas above all views, while state is set directly or patched into the server. The
 * tests then tap, wait or send commands, and look at the text shown or the views active.
 */
#include "shell/toolkit/toolkit_views.h"

#include "catalog/lang.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/in_process_transport.h"
#include "protocol/network.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/commands/player_command.h"
#include "services/commands/popup_command.h"
#include "services/commands/welfare_command.h"
#include "support/app/client_test.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

// A screen with nothing in it, registered below under the path of the charge view, so that this
// path can be shown and hidden without any content.
struct BareScreen : View {
    static constexpr ViewStyle kStyle = ViewStyle::Screen;
    void using_() {}
};

struct ToolkitViewsTest : ClientTest {
    PanelUI& addScreen() {
        auto& stu = canvas().add<PanelUI>("common.main");
        UICommon::setMain(&stu, {}, "servant", "Title");
        return stu;
    }
};

TEST_F(ToolkitViewsTest, RegisteredBarsFollowThePlayersResources) {
    PanelUI& kept = addScreen();
    PanelUI& cleared = addScreen();
    // This screen leaves the canvas right after its bar is set up, so the update below also runs
    // with one that is gone.
    addScreen().removeFromParent();
    UICommon::clearRes(cleared);
    dorv().state().update(R"({"user": {"user": {"food": 1, "army": 2, "coin": 3, "cash": 12345}}})");

    // Food 1, army 2 and coin 3 read "123" in this order only, so two swapped fields would show.
    EXPECT_EQ(kept.getChild("foodVal").shownText() + kept.getChild("armyVal").shownText() +
                  kept.getChild("moneyVal").shownText(),
              "123");
    EXPECT_EQ(kept.getChild("cashVal").shownText(), lang("parseNum", 12345));
    EXPECT_NE(cleared.getChild("cashVal").shownText(), lang("parseNum", 12345));
}

TEST_F(ToolkitViewsTest, TheBuyButtonGoesForGoodOnceTheRechargeIsOpen) {
    int purchases = 0;
    dorv().define(PlayerCommand::goldBuy, [&] { ++purchases; });
    PanelUI& stu = addScreen();
    tap(stu.getChild("Button_1").worldBox().center());
    EXPECT_EQ(purchases, 1);

    dorv().defineView<BareScreen>(ViewKey<>{kChargeView.path});
    dorv().show(kChargeView.path);
    // The bar is refreshed once while the view is open and once after it is hidden; the button
    // must still be gone after the second.
    UICommon::updateRes();
    dorv().hide(kChargeView);
    UICommon::updateRes();
    EXPECT_FALSE(stu.getChild("Button_1").isVisible());
}

TEST_F(ToolkitViewsTest, HelpShowsThePageOfItsKey) {
    tap(addScreen().getChild("help").worldBox().center());
    // The canvas lies above all views, so its screen is taken away before the help is read and
    // tapped.
    canvas().removeAllChildren();
    wait(0.3);
    EXPECT_TRUE(showsText(lang("help_show2_1")) && showsText(lang("help_show_2")));
    run("tap bg/close\nwait 0.3");
    EXPECT_FALSE(dorv().isActivate(kHelpView));

    dorv().command(HelpCommand::showHelp, "1289");
    EXPECT_TRUE(showsText(lang("help_show_630")));
    dorv().command(HelpCommand::showHelp, "nowhere");
    EXPECT_TRUE(showsText(lang("help.none")));
}

TEST_F(ToolkitViewsTest, AnIconOpensItsTip) {
    // The player owns 1200 while the icon stands for 3: the tip has to show the owned count,
    // grouped as 1,200.
    patchServer(R"({"state": {"item": {"itemList": [{"id": 505, "count": 1200}]}}})");
    auto& icon = canvas().add<ThingIcon>(Reward{.id = 505, .count = 3});
    icon.setPosition(100, 100);
    icon.pickShow();
    tap({50, 50});
    EXPECT_TRUE(showsText(lang("item_explain_505")) && showsText("Owned: 1,200"));
}

TEST_F(ToolkitViewsTest, RewardsFloatUpInTurnAndOnlyOnce) {
    // The second item is of a kind with no name, which shows as "thing.unknown".
    dorv().state().set(R"({"msgwin": {"items": [{"kind": 1, "id": 505, "count": 77}, {"kind": 99, "id": 1}]}})");
    dorv().command(AwardCommand::float_);
    // Sent twice for the same items, so that the last check also covers a repeat.
    dorv().command(AwardCommand::float_);
    wait(0.3);
    EXPECT_TRUE(showsText(lang("item_name_505")) && showsText("+77"));
    EXPECT_FALSE(showsText(lang("thing.unknown")));
    // The waits add up: at 0.3 seconds only the first reward shows, at 0.7 the second has come,
    // and at 2.3 both are gone.
    wait(0.4);
    EXPECT_TRUE(showsText(lang("thing.unknown")));
    wait(1.6);
    EXPECT_FALSE(showsText("+77") || showsText(lang("thing.unknown")));
}

TEST_F(ToolkitViewsTest, AWatchListNarrowsTheNoteOfALostExchange) {
    const auto noteOfALoss = [this] {
        dorv().network().send(cs::user::adok, {});
        settle();
        return Config().HTTP_ERROR;
    };
    // A silent line leaves the request unanswered, which makes it a lost exchange.
    setLine(LineConditions::silent());
    EXPECT_THAT(noteOfALoss(), testing::StartsWith("user.adok"));
    // The list names only the request "user" of the group "user", so the loss of "user.adok"
    // leaves an empty note.
    dorv().state().set(R"({"loginMod": {"listenConfig": {"jsonConfig": "{\"user\": [\"user\"]}"}}})");
    EXPECT_EQ(noteOfALoss(), "{}");
}

}  // namespace
}  // namespace kingdom
