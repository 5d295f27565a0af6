// Ruling the realm: levies, affairs of state, the summons of a maiden, and the main quest that counts such deeds.

#include <nlohmann/json.hpp>

#include "base/random.h"
#include "catalog/main_tasks.h"
#include "catalog/realm.h"
#include "offline/goods.h"
#include "offline/rulebook.h"
#include "protocol/records/hero.h"
#include "protocol/records/management.h"
#include "protocol/records/mini_games.h"
#include "protocol/records/task.h"
#include "protocol/records/user.h"
#include "protocol/records/wife.h"

namespace kingdom::offline {
namespace {

/// How often each deed has been done, by the number of its task type.
constexpr std::string_view kDeedStore = "mainTask";
// Must be an id that the wife list can hold, as `summon` draws from that list right after granting
// it.
constexpr int kFirstMaiden = 1;
constexpr double kExperiencePerCharm = 5;
constexpr double kLeviesPerPetition = 2;

// Ties the stock a levy draws on to the deed it counts as, so that `levy` can handle the three
// goods with one path.
struct Levy {
    StateKey<SCT_CdjyNum> stock;
    MainTaskType task;
};

// The store is a JSON object, so the enum's number becomes a text key. Renumbering `MainTaskType`
// would detach counts already saved.
std::string deedKey(MainTaskType type) {
    return std::to_string(static_cast<int>(type));
}

void countDeed(Context& context, MainTaskType type) {
    const double before = context.stored(kDeedStore)[deedKey(type)].numberOr(0);
    context.store(kDeedStore)[deedKey(type)] = whole::addedTo(before, 1);
}

// Works on any record with `num` and `next`. The stock is worked out for the present moment, and a
// refusal comes before the record is written.
template <class Record>
void useTurn(Context& context, Record& record, const Stock& stock) {
    require(stock.at(context.now()).num >= 1, "realm.noTurns");
    const Stock left = stock.spent(context.now());
    record.num = left.num;
    record.next = left.next;
}

/// The player's attributes are those of all heroes together.
void sumAttributes(Context& context) {
    SCT_FourEp sum;
    for (const SCT_HeroInfo& hero : context.get(sc::hero.heroList)) {
        sum.e1 += hero.aep.e1;
        sum.e2 += hero.aep.e2;
        sum.e3 += hero.aep.e3;
        sum.e4 += hero.aep.e4;
    }
    // This runs after every request, so the record is opened for editing only when the totals
    // differ; otherwise it would count as changed each time.
    if (attributesOf(sum) != attributesOf(context.get(sc::user.ep))) context.edit(sc::user.ep) = sum;
}

// Reads the totals that `sumAttributes` last stored, so a hero changed within the same request
// does not count yet.
double yieldOf(const Context& context, int itemId) {
    return levyYield(itemId, context.get(sc::user.user).level, attributesOf(context.get(sc::user.ep)));
}

void levy(Context& context, const SCT_jingYingId& params) {
    // The order must follow the item ids from coin to army, because the id's distance from coin is
    // the index: coin + 1 picks the second row, food.
    const Levy levies[] = {{sc::jingYing.coin, MainTaskType::LevyCoin},
                           {sc::jingYing.food, MainTaskType::LevyFood},
                           {sc::jingYing.army, MainTaskType::LevyArmy}};
    // This range check is also what keeps the index below inside the table.
    const int itemId = requiredWhole(params.jyid, ItemId::coin, ItemId::army);
    const Levy& kind = levies[itemId - ItemId::coin];
    SCT_CdjyNum& stock = context.edit(kind.stock);
    useTurn(context, stock, levyStock(stock));
    grant(context, {.id = itemId, .count = yieldOf(context, itemId)});
    countDeed(context, kind.task);
}

void settleAffair(Context& context, const SCT_zhengWuAct& params) {
    const auto ruling = static_cast<Ruling>(requiredWhole(params.act, 1, 2));
    SCT_zwCdNum& affair = context.edit(sc::jingYing.exp);
    useTurn(context, affair.cd, affairStock(affair.cd));
    // The offer must be granted before the lines below overwrite it with the next one.
    grant(context, ruling == Ruling::Goods
                       ? Reward{.id = toInt(affair.itemid), .count = affair.count}
                       : Reward{.id = ItemId::exp, .count = affairExperience(context.get(sc::user.user).level)});
    countDeed(context, MainTaskType::Affairs);

    // The petitions offer coin, food and soldiers in turn.
    const int next = toInt(affair.type) % kPetitions;
    // `type` counts from 1 and `next` from 0. With three petitions, type 1 gives next 1, so type 2
    // and item coin + 1; type 3 wraps to next 0, so type 1 and coin.
    affair.type = next + 1;
    affair.itemid = ItemId::coin + next;
    // The amount is fixed when the offer is made, so a later rise in level does not change it.
    affair.count = kLeviesPerPetition * yieldOf(context, ItemId::coin + next);
}

/// A court without maidens gains its first by the summons.
void summon(Context& context) {
    SCT_CdNumOpen& energy = context.edit(sc::wife.jingLi);
    useTurn(context, energy, summonsStock(energy));
    // Has to come before the draw, which on an empty list would have the range 0 to -1.
    if (context.get(sc::wife.wifeList).empty()) grantQuietly(context, {.kind = ThingKind::wife, .id = kFirstMaiden});

    RecordList<SCT_WifeInfo>& wives = context.edit(sc::wife.wifeList);
    SCT_WifeInfo& wife = wives[context.random().between(0, static_cast<int>(wives.size()) - 1)];
    ++wife.love;
    // A `flower` of 12 adds 60 experience.
    wife.exp += kExperiencePerCharm * wife.flower;
    context.reply(sc::wife.win).ooxx.id = wife.id;
}

ValueView currentTask(const Context& context) {
    const MainTaskChain chain(toInt(context.get(sc::task.taskType).type));
    return chain.getTaskConfById(toInt(context.get(sc::task.tmain).id));
}

// Some tasks read their progress from the player's records; the others use the deed counts, which
// run on from one task to the next and are not reset by a claim.
double progressOf(const Context& context, ValueView task) {
    const auto type = static_cast<MainTaskType>(task["type"].intOr(0));
    switch (type) {
        case MainTaskType::HeroLevel: {
            const SCT_HeroInfo* hero = context.get(sc::hero.heroList).find(task["set"][0].numberOr(0));
            // A hero the player does not have counts as level 0.
            return hero ? hero->level : 0;
        }
        case MainTaskType::Stages: return context.get(sc::user.user).smap;
        case MainTaskType::PuzzleLevels: return context.get(sc::smallGame.MatchManInfo).floor;
        default: return context.stored(kDeedStore)[deedKey(type)].numberOr(0);
    }
}

void measureTask(Context& context) {
    const ValueView task = currentTask(context);
    const double num = progressOf(context, task);
    const double max = mainTaskTarget(task);
    const SCT_Stmain& shown = context.get(sc::task.tmain);
    // Leaves the record untouched when nothing moved, as this too runs after every request.
    if (shown.num == num && shown.max == max) return;
    context.edit(sc::task.tmain).num = num;
    context.edit(sc::task.tmain).max = max;
}

void claimTask(Context& context, const SCT_Cdo& params) {
    const ValueView task = currentTask(context);
    const double id = context.get(sc::task.tmain).id;
    // An id behind the current task was claimed before, and one ahead of it is refused by the next
    // check. At task 12, a claim for 11 is answered with `kAlreadyClaimed`, and one for 13 fails.
    require(params.id >= id, kAlreadyClaimed);
    // Progress is measured afresh, since the `num` on record dates from the end of an earlier
    // request.
    require(params.id == id && task.exists() && progressOf(context, task) >= mainTaskTarget(task));
    grantAll(context, readRewards(task["rwd"]));
    // Only the id moves on here; `measureTask` fills in the new task's `num` and `max` once the
    // request is done.
    ++context.edit(sc::task.tmain).id;
}

}  // namespace

void addRealmRules(Rulebook& rules) {
    rules.declareNumber<SCT_zwCdNum>("type", whole::count(kPetitions));  // which of the petitions is offered
    rules.declareNumber<SCT_zwCdNum>("count", whole::amount);            // what it offers, and is granted
    // `summon` multiplies this by `kExperiencePerCharm`, so its limit depends on that factor and
    // must change with it.
    rules.declareNumber<SCT_WifeInfo>("flower", whole::timesWithin(whole::amount, kExperiencePerCharm));
    rules.declareStore(kDeedStore, shape::mapOf(shape::whole(whole::count())));
    rules.at(Moment::Login, [](Context& context) {
        context.send(sc::jingYing);
        context.send(sc::task.tmain);
        context.send(sc::task.taskType);
    });
    rules.at(Moment::AfterRequest, sumAttributes);
    rules.at(Moment::AfterRequest, measureTask);
    rules.on(cs::user::jingYing, levy);
    rules.on(cs::user::zhengWu, settleAffair);
    rules.on(cs::wife::sjxo, summon);
    rules.on(cs::task::taskdo, claimTask);
}

}  // namespace kingdom::offline
