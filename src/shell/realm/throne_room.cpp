/*
 * Draws the throne room and its two offices, one for levying taxes and one for ruling on
 * petitions, and defines the commands that send those requests. The numbers come from HuaanProxy
 * and are read again at each upHuaan and upSecond, so the screens keep no copy of them. The
 * offices share OfficeView, whose buildOffice loads the layout, subscribes and calls the
 * subclass's refresh. A tap runs a command, whose handler sends the request and floats the awards
 * on success.
 */
#include <array>

#include "catalog/lang.h"
#include "gameui/figures/art_paths.h"
#include "protocol/records/user.h"
#include "services/commands/guide_command.h"
#include "services/commands/home_command.h"
#include "services/commands/huaan_command.h"
#include "services/commands/popup_command.h"
#include "services/huaan_proxy.h"
#include "services/shortcuts.h"
#include "services/switch_proxy.h"
#include "services/time_proxy.h"
#include "shell/realm/realm.h"
#include "shell/realm/realm_view.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

/// In the throne room's second style the ministers stand this much nearer the throne.
constexpr Vec2 kNearThrone{12, 448};

// One levy: the node that shows it, the item it yields and the command that collects it. The taxes
// screen, the red mark and the command handlers all loop over the table below, so a row added
// there reaches each of them.
struct LevyPanel {
    const char* name;
    int itemId;
    Command<Done> collect;
};
constexpr std::array<LevyPanel, 3> kLevyPanels{{{"tradeBg1", ItemId::coin, HuaanCommand::jyCoin},
                                                {"tradeBg2", ItemId::food, HuaanCommand::jyFood},
                                                {"tradeBg3", ItemId::army, HuaanCommand::jyArmy}}};

/// The court figure who brings each petition: the merchant, the farmer and the guard.
constexpr std::array<int, kPetitions> kPetitioners{4, 6, 3};

class ThroneRoomView final : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    void using_(HuaanProxy& estate, TimeProxy&, GobalSwitchProxy& switches) {
        build("throneRoomView");
        stu().addEvent("taxes", [this] { command(HuaanCommand::showHuaanView); });
        stu().addEvent("affairs", [] { dorv().show(kShiyeView); });
        if (switches.getSwitchAreaToNum("ThroneRoomStyle", 1) == 2) {
            // The offset is added to the position that the layout gives, so it may be applied only
            // once per build.
            Node& ministers = stu().getChild("ministers");
            ministers.setPosition(ministers.position() + kNearThrone);
        }

        const auto refresh = [this, &estate] {
            bool levyDue = false;
            // One levy ready to collect is enough to light the mark.
            for (const LevyPanel& panel : kLevyPanels) levyDue |= estate.levies(panel.itemId).num > 0;
            stu().getChild("btnTaxes/red").setVisible(levyDue);
            stu().getChild("btnAffairs/red").setVisible(estate.affairs().num > 0);
        };
        on(upHuaan, refresh);
        on(upSecond, refresh);
        refresh();
    }
};

/// A minister's screen, which has a way straight home beside the way back.
class OfficeView : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

protected:
    // The layout must be loaded before events are attached to it. The virtual refresh is called
    // from here and not from a constructor, so the subclass's version runs.
    void buildOffice(std::string_view layout, Event<std::string> guideEvent) {
        build(layout);
        steeredBy(guideEvent);
        // Hides this office and the throne room as well before the home page is asked for the
        // palace.
        stu().addEvent("gohome", [this] {
            hideSelf();
            dorv().hide(kThroneRoomView);
            dorv().command(GameKey::showHomePage, kPalace);
        });
        on(upHuaan, [this] { refresh(); });
        on(upSecond, [this] { refresh(); });
        refresh();
    }

    virtual void refresh() = 0;

    static const HuaanProxy& estate() { return dorv().getProxy<HuaanProxy>(); }
};

class HuaanView final : public OfficeView {
public:
    void using_(HuaanProxy&, TimeProxy&) {
        buildOffice("taxesView", upNewGuide_HuaanBtnEvent);
        for (const LevyPanel& panel : kLevyPanels) {
            stu().getChild<Widget>(std::string(panel.name) + "/tradeBtn1").onClick([this, panel] {
                if (!isBusy()) command(panel.collect, awaiting({}));
            });
        }
        command(GuideCommand::trigger, GuideProxy::kCollectTrigger);
    }

private:
    void refresh() override {
        for (const LevyPanel& panel : kLevyPanels) {
            const std::string name = panel.name;
            const Stock stock = estate().levies(panel.itemId);
            showStock(name, stock);
            setText(name + "/yield", "+" + fullNumber(estate().yield(panel.itemId)));
            stu().getChild(name + "/tradeBtn1").setGray(stock.num < 1);
        }
    }
};

class ShiyeView final : public OfficeView {
public:
    void using_(HuaanProxy&, TimeProxy&) {
        buildOffice("affairsView", upNewGuide_ShiyeBtnEvent);
        stu().addEvent("goods", [this] { rule(Ruling::Goods); });
        stu().addEvent("experience", [this] { rule(Ruling::Experience); });
    }

private:
    void refresh() override {
        const Stock stock = estate().affairs();
        const bool isWaiting = stock.num >= 1;
        const int petition = estate().petition();
        showStock("stock", stock);
        // Petitions count from 1: petition 2 takes entry 1, which is figure 6, and the text
        // "realm.petition2". The array is read even when nothing waits, so the number must lie
        // between 1 and kPetitions at all times.
        setImage("petitioner", UICommon::getNpcBodyUrl(kPetitioners[petition - 1]));
        setText("petition", lang(isWaiting ? "realm.petition" + std::to_string(petition) : "realm.noPetition"));
        showRewards("option1/reward", {estate().reward(Ruling::Goods)});
        showRewards("option2/reward", {estate().reward(Ruling::Experience)});
        // With no petition waiting, the figure and both options are hidden, and the text set above
        // says so.
        for (const char* name : {"petitioner", "option1", "option2"}) stu().getChild(name).setVisible(isWaiting);
    }

    // The busy test comes before the guide's first signal, so a repeated tap does not send that
    // signal again; the second signal follows a successful answer.
    void rule(Ruling ruling) {
        if (isBusy()) return;
        tellGuide(GuideSlot::mNewGuide_ZhengWuCb1);
        command(HuaanCommand::zhengWu, static_cast<int>(ruling),
                awaiting([] { tellGuide(GuideSlot::mNewGuide_ZhengWuCb2); }));
    }
};

}  // namespace

void installThroneRoom(Hub& hub) {
    hub.defineView<ThroneRoomView>(kThroneRoomView);
    hub.defineView<HuaanView>(kHuaanView);
    hub.defineView<ShiyeView>(kShiyeView);

    hub.define(HuaanCommand::showHuaanView, [](const Done& done) {
        dorv().show(kHuaanView);
        done();
    });
    // Defines one command for each levy; the handler copies its panel and sends the item id to
    // tell the server which levy is meant.
    for (const LevyPanel& panel : kLevyPanels) {
        hub.define(panel.collect, [panel](const Done& done) {
            send(cs::user::jingYing, {.jyid = static_cast<double>(panel.itemId)}, done.after(floatAwards));
        });
    }
    hub.define(HuaanCommand::zhengWu, [](int ruling, const Done& done) {
        send(cs::user::zhengWu, {.act = static_cast<double>(ruling)}, done.after(floatAwards));
    });
}

}  // namespace kingdom
