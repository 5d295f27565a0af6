#include "shell/home/home_bars.h"

#include <algorithm>

#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/surroundings.h"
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
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

/// The buttons of the bottom bar by the numbers that the guide calls them.
constexpr std::pair<int, std::string_view> kGuidedButtons[] = {{1, "btnServant"}, {6, "btnManor"}};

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
        for (const auto& [number, name] : kGuidedButtons) {
            if (number == button) stu.getChild(name).setScale(scale);
        }
    });
    stu.addEvent("greet", [] {
        const SCT_UserInfo* user = proxy<PlayerProxy>().user();
        if (user) dorv().command(GameKey::TIP, lang("home.greeting", user->name));
    });

    UICommon::showResData(view, &stu.getChild("gRes"));
    showPlayer();
    showTicker();
    showBadges();
}

void HomeBars::showPlayer() {
    const SCT_UserInfo* user = proxy<PlayerProxy>().user();
    if (!user) return;
    UICommon::meSetPlayerHead(&stu_.getChild("player/face"), user);
    stu_.getChild<ImageView>("player/greet").loadTexture(UICommon::getUserFrame(user->frame));
    stu_.getChild<Text>("player/name").setString(user->name);
    stu_.getChild<Text>("player/level").setString(lang("home.level", user->level));
    stu_.getChild<ImageView>("player/vip").loadTexture(user->vip > 0 ? UICommon::getVipIconUrl(user->vip) : "");
}

void HomeBars::showTicker() {
    const std::optional<ChatLine> line = proxy<ChatProxy>().latestLine();
    auto& speaker = stu_.getChild<Text>("ticker/speaker");
    speaker.setString(line && !line->name.empty() ? line->name + ": " : "");

    std::string words = line ? line->text : lang("home.chatEmpty");
    std::replace(words.begin(), words.end(), '\n', ' ');
    auto& text = stu_.getChild<Text>("ticker/words");
    text.setString(words);
    text.setX(speaker.x() + speaker.width());
}

void HomeBars::showBadges() {
    stu_.getChild("btnServant/red").setVisible(proxy<MarkProxy>().getVal("servant") > 0);
    stu_.getChild("btnWelfare/red").setVisible(proxy<ActivityProxy>().getPermanentRed());
    stu_.getChild("quest/red").setVisible(proxy<GameBoxProxy>().isRed());
}

}  // namespace kingdom
