// Logging in, the clock and the switches.

#include <nlohmann/json.hpp>

#include "base/clocks.h"
#include "offline/rulebook.h"
#include "protocol/records/guide.h"
#include "protocol/records/login.h"
#include "protocol/records/system.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

constexpr std::string_view kClockStore = "clock";

/// The server lives on the player's own device and has one player, so whoever names an account is that player.
void openSession(Context& context, const SCT_LoginAccount& account) {
    require(!account.openid.empty());
    context.reply(sc::loginMod.loginAccount) = {
        .uid = context.get(sc::user.user).uid, .token = context.issueToken(), .useraccount = account.openid};
}

void keepTime(Context& context) {
    context.reply(sc::system.sys) = {.time = context.now(), .nextTime = context.startOfDay() + kSecondsPerDay};

    // A clock that is set back and forth brings no day twice.
    const auto lastDay = context.stored(kClockStore)["day"].number();
    if (lastDay && context.day() <= *lastDay) return;
    context.store(kClockStore)["day"] = context.day();
    if (lastDay) context.rules().run(context, Moment::NewDay);
}

void sendSwitches(Context& context) {
    const ValueView switches = context.stored(Context::kSwitchStore);
    auto& derail = context.reply(sc::derail.list) = context.get(sc::derail.list);
    derail.switch_ = switches.isObject() ? switches.json() : "{}";
}

}  // namespace

void addSessionRules(Rulebook& rules) {
    rules.on(cs::login::loginAccount, openSession, Rulebook::Access::Anyone);
    rules.on(cs::guide::login, [](Context& context) { context.rules().run(context, Moment::Login); });
    // The heartbeat asks for what comes with every answer: the time, and whatever it has brought about.
    rules.on(cs::user::adok, [](Context&) {});

    // The day of the last request, by which the next one tells that a new day has come.
    rules.declareStore(kClockStore, shape::fields({{"day", shape::whole(whole::day)}}));
    // Each switch is what the scenario gave it: a flag, a number, or a list of server ids and ranges.
    rules.declareStore(Context::kSwitchStore, shape::mapOf(shape::anything()));
    rules.at(Moment::BeforeRequest, keepTime);
    rules.at(Moment::Login, sendSwitches);
    rules.at(Moment::Login, [](Context& context) { context.send(sc::system); });
}

}  // namespace kingdom::offline
