/*
 * Defines the backyard, the maiden list and the result of a summons, and registers them with the
 * commands behind them. The backyard's "wife" event runs showWifeView, which shows the list; the
 * list's "randomEvent" sends the summons, and a successful answer opens the result view for the
 * maiden named in the received state. Rows and energy are drawn apart: the rows follow upWifeList,
 * while the energy also follows upSecond.
 */
#include <algorithm>

#include "catalog/lang.h"
#include "catalog/realm.h"
#include "engine/action/actions.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "gameui/figures/art_paths.h"
#include "gameui/figures/portraits.h"
#include "gameui/kit/studio_item.h"
#include "services/commands/home_command.h"
#include "services/commands/servant_command.h"
#include "services/time_proxy.h"
#include "services/wife_proxy.h"
#include "shell/realm/realm.h"
#include "shell/realm/realm_view.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

constexpr ViewKey<double /*wifeId*/> kWifeSummonsView{"game.wife.WifeSummonsView"};
constexpr Command<Done> kRandomXo{"game.wife.WifeCommand.randomXo"};

constexpr std::string_view kRowLayout = "realm.maidenRow";
constexpr double kEntranceTime = 0.5;

class BackyardView final : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    void using_() {
        build("backyardView");
        steeredBy(upNewGuide_BackyardBtnEvent);
        stu().addEvent("wife", [this] { command(HomeCommand::showWifeView); });
        // The guide names the button by a path, which is looked up at each event; a path that
        // finds no node is ignored.
        on(upNewGuide_BackyardBtnOpacity, [this](const NodePath& path, int opacity) {
            if (Node* button = findGuideNode(root(), path)) UITools::getChild(*button, "highlight").setOpacity(opacity);
        });
    }
};

/// The player's maidens and, after them, those still to be met. One that is asked for comes first.
class WifeListView final : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    // The mode is ignored. The maiden with the id wifeId goes to the head of the list, and onOpen,
    // if given, runs once after the first drawing.
    WifeListView(int /*mode*/, double wifeId, std::function<void()> onOpen)
        : wanted_(wifeId), onOpen_(std::move(onOpen)) {}

    void using_(WifeProxy& wives, TimeProxy& time) {
        build("maidenListView");
        steeredBy(upNewGuide_WifeListBtnEvent);
        stu().addEvent("randomEvent", [this] { summon(); });
        stu().getChild<ListView>("rows").plus(StudioItem::sizeOf(kRowLayout),
                                              [] { return StudioItem::create(kRowLayout); });

        const auto showEnergy = [this, &time] {
            showStock("box1", summonsStock(dorv().state().get(sc::wife.jingLi)).at(time.getTime()));
        };
        const auto refresh = [this, &wives, showEnergy] {
            showRows(wives);
            showEnergy();
        };
        on(upSecond, showEnergy);
        on(upWifeList, refresh);
        refresh();
        if (onOpen_) onOpen_();
    }

private:
    void showRows(const WifeProxy& wives) {
        std::vector<WifePtr> rows = wives.wifeSortList();
        for (WifePtr& wife : wives.flanceeSortList()) rows.push_back(std::move(wife));
        // A stable partition keeps the order of the others: met A, B, C and unmet D with C wanted
        // become C, A, B, D. An id that matches no one changes nothing.
        std::stable_partition(rows.begin(), rows.end(), [this](const WifePtr& wife) { return wife->id == wanted_; });
        stu().getChild<ListView>("rows").upList(std::move(rows), [&wives](Node& row, const WifePtr& wife) {
            // The rows mix both kinds, so the proxy is asked about each one; a maiden it does not
            // find is drawn grey, with a text in place of her intimacy.
            const bool isMet = wives.getWifeById(wife->id) != nullptr;
            auto& head = UITools::getChild<ImageView>(row, "head");
            UICommon::setWifeHeadImg(&head, wife.get());
            head.setGray(!isMet);
            UITools::getChild(row, "heart").setGray(!isMet);
            UITools::getChild<Text>(row, "name").setString(wife->wname);
            UITools::getChild<Text>(row, "state")
                .setString(isMet ? lang("realm.intimacy", fullNumber(wife->love)) : lang("realm.notMet"));
        });
    }

    void summon() {
        if (isBusy()) return;
        command(kRandomXo, awaiting([] {
                    tellGuide(GuideSlot::mNewGuide_RandomXoToCb1);
                    // The id is read only when the answer has come, since the winner is part of
                    // the state that the server sends.
                    dorv().show(kWifeSummonsView, dorv().state().get(sc::wife.win).ooxx.id);
                }));
    }

    double wanted_;
    std::function<void()> onOpen_;
};

/// The maiden who has answered the summons.
class WifeSummonsView final : public RealmView {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    explicit WifeSummonsView(double wifeId) : wifeId_(wifeId) {}

    void using_(WifeProxy& wives) {
        build("summonsView");
        const WifePtr wife = wives.getWifeById(wifeId_);
        if (!wife) return;
        auto& figure = stu().getChild<ImageView>("figure");
        UICommon::setWifeImg(&figure, wife.get());
        figure.runAction(act::fadeIn(kEntranceTime));
        setText("message", lang("realm.summoned", wife->wname));
        // The "+1" is fixed text; the number before it is the maiden's present intimacy, with
        // nothing added here.
        setText("intimacy", lang("realm.intimacy", fullNumber(wife->love)) + " (+1)");
    }

private:
    // Runs the base step first, then gives the guide its second signal; the first went out in
    // WifeListView::summon just before this view was shown.
    void used() override {
        RealmView::used();
        tellGuide(GuideSlot::mNewGuide_RandomXoToCb2);
    }

    double wifeId_;
};

}  // namespace

void installMaidens(Hub& hub) {
    hub.defineView<BackyardView>(kBackyardView);
    hub.defineView<WifeListView>(kWifeListView);
    hub.defineView<WifeSummonsView>(kWifeSummonsView);
    hub.define(kRandomXo, [](const Done& done) { send(cs::wife::sjxo, {}, done); });
    // Showing a view has no answer to wait for, so done is called at once and a waiting caller can
    // go on.
    hub.define(HomeCommand::showWifeView, [](const Done& done) {
        dorv().show(kWifeListView);
        done();
    });
}

}  // namespace kingdom
