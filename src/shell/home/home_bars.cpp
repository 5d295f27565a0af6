/*
 * Keeps the bars in step with the player, chat, mark and game box proxies. Each event only says
 * that something has changed: the redraw methods read the current state from the proxies
 * themselves. The constructor therefore ends by calling all three of them, which fills the bars
 * before any event has come.
 */
#include "shell/home/home_bars.h"

#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/chat/chat_message.h"
#include "game/chat/chat_proxy.h"
#include "game/guide/guide_events.h"
#include "gameui/common/screen_frame.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/player_heads.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/user.h"
#include "services/game_box_proxy.h"
#include "services/mark_proxy.h"
#include "services/player_proxy.h"
#include "services/shortcuts.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

/// The buttons of the bottom bar by the numbers that the guide calls them.
constexpr std::pair<int, std::string_view> kGuidedButtons[] = {{1, "btnServant"}, {6, "btnManor"}};

constexpr double kTickerPause = 2.5;  // seconds, at either end
constexpr double kTickerSpeed = 70;   // points a second

/// Shows a line that is longer than its node bit by bit, again and again.
void slideThrough(Node& line, float length) {
    // The old slide has to go first, or two would move the line at once; a line that now fits
    // would also stay shifted without the reset of x.
    line.stopAllActions();
    line.setX(0);
    // A text of 500 points in a node of 360 hides 140: it waits 2.5 seconds, slides left for 140 /
    // 70 = 2 seconds, waits again and jumps back. Both moves end at y 0, so the layout must place
    // the line at that height.
    const float hidden = length - line.width();
    if (hidden <= 0) return;
    line.runAction(
        act::repeatForever(act::sequence(act::delay(kTickerPause), act::moveTo(hidden / kTickerSpeed, {-hidden, 0}),
                                         act::delay(kTickerPause), act::moveTo(0, {0, 0}))));
}

}  // namespace

HomeBars::HomeBars(View& view, PanelUI& stu) : stu_(stu) {
    view.bindProxy(proxy<PlayerProxy>());
    view.bindProxy(proxy<ChatProxy>());
    view.bindProxy(proxy<MarkProxy>());
    view.bindProxy(proxy<GameBoxProxy>());

    view.on(upUser, [this] {
        showPlayer();
        showBadges();
    });
    view.on(upChat, [this] { showTicker(); });
    view.on(upMark, [this] { showBadges(); });
    view.on(upGameBox, [this] { showBadges(); });
    view.on(loadTestLeftAct, [this] { showBadges(); });
    view.on(upNewGuide_BottomBtnEvent, [&stu](const std::string& event) { stu.fireEvent(event); });
    view.on(upNewGuide_BottomBtnScale, [&stu](int button, float scale) {
        // A number that is not in the table changes no button.
        for (const auto& [number, name] : kGuidedButtons) {
            if (number == button) stu.getChild(name).setScale(scale);
        }
    });
    stu.addEvent("greet", [] {
        const SCT_UserInfo* user = proxy<PlayerProxy>().user();
        // Before the user's record is there, a tap on the figure does nothing.
        if (user) dorv().command(GameKey::TIP, lang("home.greeting", shownName(user->name)));
    });

    UICommon::showResData(view, &stu.getChild("gRes"));
    showPlayer();
    showTicker();
    showBadges();
}

void HomeBars::showPlayer() {
    const SCT_UserInfo* user = proxy<PlayerProxy>().user();
    // Until there is a record the layout's own contents stay; upUser brings the call that fills
    // them.
    if (!user) return;
    UICommon::meSetPlayerHead(&stu_.getChild("player/face"), user);
    stu_.getChild<ImageView>("player/greet").loadTexture(UICommon::getUserFrame(user->frame));
    stu_.getChild<Text>("player/name").setString(shownName(user->name));
    stu_.getChild<Text>("player/level").setString(lang("home.level", user->level));
    stu_.getChild<ImageView>("player/vip").loadTexture(user->vip > 0 ? UICommon::getVipIconUrl(user->vip) : "");
}

void HomeBars::showTicker() {
    // With no chat yet, a fixed text stands in, with no speaker and so no colon.
    const ChatLine line = proxy<ChatProxy>().latestLine().value_or(ChatLine{"", lang("home.chatEmpty")});
    const std::string name = line.name.empty() ? "" : line.name + ": ";
    auto& speaker = stu_.getChild<Text>("ticker/speaker");
    auto& words = stu_.getChild<Text>("ticker/words");
    // The same line again must not restart the slide, which would throw the reader back to its
    // beginning.
    if (speaker.string() == name && words.string() == line.text) return;

    speaker.setString(name);
    words.setString(line.text);
    // The words start where the speaker ends, so the speaker's text must be set before its width
    // is read; the two widths together are the length to slide through.
    words.setX(speaker.width());
    slideThrough(stu_.getChild("ticker/line"), speaker.width() + words.width());
}

// Any of the events that concern a badge redraws all three, so none of them has to know which
// badge it belongs to.
void HomeBars::showBadges() {
    stu_.getChild("btnServant/red").setVisible(proxy<MarkProxy>().getVal("servant") > 0);
    stu_.getChild("btnWelfare/red").setVisible(proxy<ActivityProxy>().getPermanentRed());
    stu_.getChild("quest/red").setVisible(proxy<GameBoxProxy>().isRed());
}

}  // namespace kingdom
