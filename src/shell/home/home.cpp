#include "shell/home/home.h"

#include "catalog/lang.h"
#include "engine/ui/text.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/user.h"
#include "services/commands/home_command.h"
#include "services/player_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

class HomeView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Home;

    void using_(PlayerProxy& player) {
        auto& stu = root().add<PanelUI>("home.homeView");
        stu.addEvent("greet", [this, &player] {
            if (player.user()) command(GameKey::TIP, lang("home.greeting", player.user()->name));
        });
    }
};

class ElsewhereView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit ElsewhereView(std::string title) : title_(std::move(title)) {}

    void using_() {
        auto& stu = root().add<PanelUI>("home.elsewhereView");
        if (!title_.empty()) stu.getChild<Text>("title").setString(title_);
        stu.addEvent("close", [this] { hideSelf(); });
    }

private:
    std::string title_;
};

void showHomePage(int) {
    if (!dorv().isActivate(kHomeView)) dorv().show(kHomeView);
}

}  // namespace

void installHome(Hub& hub) {
    hub.defineView<HomeView>(kHomeView);
    hub.defineView<ElsewhereView>(kElsewhereView);
    hub.define(GameKey::showHomePage, showHomePage);
    hub.define(GameKey::hideHomePage, [&hub] { hub.hide(kHomeView); });
    hub.getProxy<PlayerProxy>().subscribe(hub, upLogin, [&hub] { hub.command(GameKey::showHomePage); });
}

}  // namespace kingdom
