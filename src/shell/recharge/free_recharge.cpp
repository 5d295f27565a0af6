/*
 * Lists the products that are gems alone and, on a tap, orders one. An order takes two requests:
 * getOrderId creates it, and orderBack then reports it with the id found in the received state.
 * The dialog allows one such pair at a time.
 */
#include "shell/recharge/free_recharge.h"

#include "catalog/lang.h"
#include "engine/ui/text.h"
#include "game/activity/activity_proxy.h"
#include "game/activity/merge_state.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/tools.h"
#include "protocol/records/payment.h"
#include "services/commands/player_command.h"
#include "services/shortcuts.h"
#include "services/welfare_proxies.h"
#include "shell/toolkit/toolkit_views.h"
#include "tolmmvc/request.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

constexpr std::string_view kOfferLayout = "charge/freeOffer";
/// The `type` of a product that is gems alone.
constexpr double kPlainGems = 1;

// The second request starts only when the first has succeeded; if the first fails, done fails
// without it.
void recharge(double dc, const Done& done) {
    const Done credited = done.after([] {
        proxy<ActivityProxy>().update(loadChongZhiBtns);
        floatAwards();
    });
    // The id is read inside the callback, because the order is in the state only after getOrderId
    // has been answered.
    const auto complete = [credited] { send(cs::order::orderBack, {.id = stateOf(sc::order.rorder).id}, credited); };
    send(cs::order::getOrderId, {.id = dc}, Done(complete, [done] { done.fail(); }));
}

class FreeRechargeView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    void using_(ChargeProxy& charge) {
        Node& offers = openDialog(*this, "charge.freeRechargeView").getChild("offers");
        for (const SCT_Srshop& product : charge.getGeneralList()) {
            if (product.type != kPlainGems) continue;
            Widget& offer = offers.addChild(StudioItem::create(kOfferLayout));
            UITools::getChild<Text>(offer, "gems").setString(lang("parseNum", product.diamond));
            // Copies the dc, as the handler outlives this loop.
            UITools::getChild<Widget>(offer, "take").onClick([this, dc = product.dc] { take(dc); });
        }
        const Size cell = StudioItem::sizeOf(kOfferLayout);
        tools::layoutBox(offers, cell.width, cell.height);
    }

private:
    void take(double dc) {
        // The server keeps one order at a time.
        if (std::exchange(busy_, true)) return;
        const auto release = [this] { busy_ = false; };
        // Success and failure both clear the flag, so a failed order can be tried again.
        recharge(dc, whileOpen(release, release));
    }

    bool busy_ = false;
};

}  // namespace

void installFreeRecharge(Hub& hub) {
    hub.defineView<FreeRechargeView>(kFreeRechargeView);
    hub.define(PlayerCommand::goldBuy, [&hub] { hub.show(kFreeRechargeView); });
}

}  // namespace kingdom
