/*
 * Dresses a screen with its title bar, resource bar and help button, and keeps the amounts in the
 * resource bars up to date. A screen either has a finished frame filled by setMain, or adds the
 * parts with addMain and places them with resMainPos. The amounts come from the player's proxy,
 * which initPlayerProxyBy must bind first. After that, showResData enters a bar in the proxy's
 * table, updateRes refills the bars entered there, and clearRes takes one out.
 */
#include "gameui/common/screen_frame.h"

#include <fmt/core.h>

#include "base/log.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/ui/button.h"
#include "gameui/common/text_fitting.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"
#include "protocol/records/user.h"
#include "services/commands/player_command.h"
#include "services/commands/popup_command.h"
#include "services/commands/welfare_command.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

using UITools::getChild;

constexpr float kResourceBarX = 375;
constexpr float kResourceBarHeight = 46;
constexpr float kTitleBarX = 427;
constexpr float kTitleBarLevel = 1328.0f / 1334;  // of the window's height
constexpr float kTitleX = -52;
constexpr float kTitleWidth = 400;
constexpr float kOrnamentGap = 50;
constexpr int kBuyDecorationTag = 4959;

// Pairs the name of a text in the bar with the user field that fills it, so a new amount needs
// both an entry here and a text of that name in the layout.
constexpr std::pair<std::string_view, double SCT_UserInfo::*> kAmounts[] = {{"foodVal", &SCT_UserInfo::food},
                                                                            {"armyVal", &SCT_UserInfo::army},
                                                                            {"moneyVal", &SCT_UserInfo::coin},
                                                                            {"cashVal", &SCT_UserInfo::cash}};

class PlayerBinding final : public Proxy {
public:
    static constexpr std::string_view kPath = "gameui.PlayerBinding";

    // Held weakly, so boundPlayer gives null before initPlayerProxyBy and again once the proxy is
    // gone.
    Weak<PlayerProxy> player;
};

PlayerProxy* boundPlayer() {
    return dorv().getProxy<PlayerBinding>().player.get();
}

// The key is the view's address: clearRes must get the same object as showResData, and a second
// bar for one view replaces the first.
std::string keyOf(const Tracked& view) {
    return fmt::format("{}resId=xxx", static_cast<const void*>(&view));
}

Vec2 helpPosition() {
    return {704, mTotalHeight() - 86};
}

void arrangeTitle(Node& bar) {
    auto& text = getChild<Text>(bar, "title");
    text.setX(kTitleX);
    setMaxWidthForText(&text, kTitleWidth);
    text.setVerticalAlignment(VAlign::Center);
    // Read after the text has been fitted to kTitleWidth, as the ornaments follow the fitted
    // width. A width of 300 gives a reach of 200 and puts them at -252 and 148.
    const float reach = text.width() / 2 + kOrnamentGap;
    for (const auto& [name, x] : {std::pair("left", kTitleX - reach), std::pair("right", kTitleX + reach)}) {
        Node& ornament = getChild(bar, name);
        ornament.setVisible(true);
        ornament.setX(x);
    }
    bar.attach<TitleBar>().bar = &bar;
}

}  // namespace

float mTotalHeight() {
    return Director::current().size().height - Config().LIUHAI;
}

void setMain(Node* stu, std::function<void()> closeFunc, std::optional<std::string> help, std::string_view title,
             std::optional<bool> isShowDi) {
    if (!stu) return;
    Node& frame = getChild(*stu, "main");
    getChild<Text>(frame, "title/title").setString(title);
    if (isShowDi) {
        Node& footer = getChild(frame, "di");
        footer.setVisible(*isShowDi);
        if (*isShowDi) footer.setY(0);
    }
    getChild<Widget>(frame, "title/btnBack").onClick(std::move(closeFunc));
    getChild<Widget>(frame, "help").onClick([help = std::move(help)] {
        if (help) dorv().command(HelpCommand::showHelp, *help);
    });
    dorv().show(kResTopView, stu, &getChild(frame, "res"));
}

MainFrame addMain(Node* stu, std::function<void()> helpCall) {
    if (!stu) return {};
    auto& frame = stu->attach<MainFrame>();
    frame.addTitle = &stu->addChild(StudioItem::create("common.publicBar"));
    frame.addRes = &stu->addChild(StudioItem::create("common.topCom"));
    if (helpCall) {
        frame.addHelpBtn = &stu->add<Button>("assetsRes/res/common/btn_guizhe.png");
        frame.addHelpBtn->setName("help");
        frame.addHelpBtn->setPosition(helpPosition());
        frame.addHelpBtn->onClick(std::move(helpCall));
    }
    return frame;
}

void TitleBar::setZbFunc(std::string_view path, Vec2 position) const {
    if (!bar) return;
    auto& decoration = getChild<ImageView>(*bar, "zb");
    decoration.loadTexture(path);
    decoration.setUsesPictureSize(true);
    decoration.setVisible(true);
    decoration.setPosition(position);
}

void resMainPos(Node* res, Node* title, Node* help, bool withoutResources) {
    const Vec2 lift(0, withoutResources ? kResourceBarHeight : 0);
    if (res) {
        res->setPosition(Vec2(kResourceBarX, mTotalHeight()) + lift);
        if (withoutResources) res->setVisible(false);
    }
    if (title) {
        // A window 1334 high with an inset of 44 gives 1284, or 1330 once the lift of 46 is added.
        const float y = Director::current().size().height * kTitleBarLevel - Config().LIUHAI;
        title->setPosition(Vec2(kTitleBarX, y) + lift);
        arrangeTitle(*title);
    }
    if (help) help->setPosition(helpPosition() + lift);
}

void initPlayerProxyBy() {
    // The table belongs to the proxy, so it is cleared through the old binding before that is
    // overwritten.
    if (PlayerProxy* old = boundPlayer()) old->resTable.clear();
    dorv().getProxy<PlayerBinding>().player = &dorv().getProxy<PlayerProxy>();
}

void setResData(Node* res) {
    const PlayerProxy* player = boundPlayer();
    if (!player || !res) return;
    // A player without user data still gets a filled bar, with zeros.
    const SCT_UserInfo* user = player->user();
    for (const auto& [name, amount] : kAmounts) {
        getChild<Text>(*res, name).setString(lang("parseNum", user ? user->*amount : 0));
    }
    auto& buy = getChild<Widget>(*res, "Button_1");
    buy.onClick([] { dorv().command(PlayerCommand::goldBuy); });
    // The button has its handler either way; an active kChargeView then hides it, and its
    // decoration if the bar has one.
    if (!dorv().isActivate(kChargeView)) return;
    buy.setVisible(false);
    if (Node* decoration = res->childByTag(kBuyDecorationTag)) decoration->setVisible(false);
}

void showResData(const Tracked& view, Node* res) {
    PlayerProxy* player = boundPlayer();
    // Without a binding the bar is not entered in the table either, so a view that comes too early
    // has to call again.
    if (!player || !res) return;
    setResData(res);
    player->resTable[keyOf(view)] = res;
}

void clearRes(const Tracked& view) {
    if (PlayerProxy* player = boundPlayer()) player->resTable.erase(keyOf(view));
}

void updateRes() {
    const PlayerProxy* player = boundPlayer();
    if (!player || player->resTable.empty()) return;
    // setResData passes over a null bar, but its entry stays in the table, and in the logged
    // count, until clearRes or a new binding.
    for (const auto& [key, bar] : player->resTable) setResData(bar.get());
    logInfo("==resSize==={}", player->resTable.size());
}

Vec2 getSit(const Node* node) {
    return node ? node->worldPosition() : Vec2{};
}

// Climbs until the parent is the root: a row in a panel below the root gives the panel's position.
// The root gives its own, and null gives zero.
Vec2 getTopParentSit(const Node* node) {
    while (node && node->parent() && node->parent()->parent()) node = node->parent();
    return getSit(node);
}

}  // namespace kingdom::UICommon
