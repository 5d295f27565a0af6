// Recharging. Nobody pays the built-in server: it credits every order that is reported complete, once.

#include <nlohmann/json.hpp>

#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/records/payment.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

/// Holds `dc`, the product of the order that is open.
constexpr std::string_view kStore = "recharge";

const SCT_Srshop& gemProduct(const Context& context, double dc) {
    const SCT_Srshop& product = required(context.get(sc::order.rshop).findBy(&SCT_Srshop::dc, dc), kNotAvailable);
    require(product.type == 1, kNotAvailable);
    return product;
}

void placeOrder(Context& context, const SCT_CgetOrderId& params) {
    context.store(kStore)["dc"] = gemProduct(context, params.id.numberOr(0)).dc;
    ++context.edit(sc::order.rorder).id;
}

void completeOrder(Context& context, const SCT_CorderBack& params) {
    const ValueView dc = context.stored(kStore)["dc"];
    require(dc.exists() && params.id.number() == context.get(sc::order.rorder).id);
    const double gems = gemProduct(context, dc.numberOr(0)).diamond;
    context.store(kStore).erase("dc");
    context.edit(sc::user.user).cashbuy += gems;
    grant(context, {.id = ItemId::cash, .count = gems});
    context.report({kRecharged, gems});
}

}  // namespace

void addRechargeRules(Rulebook& rules) {
    rules.declareStore(kStore, shape::fields({{"dc", shape::number()}}));
    // A product's gems are added to the player's and to what the player has bought, so they are an amount as well.
    rules.declareNumber<SCT_Srshop>("diamond", whole::amount);
    rules.on(cs::order::getOrderId, placeOrder);
    rules.on(cs::order::orderBack, completeOrder);
}

}  // namespace kingdom::offline
