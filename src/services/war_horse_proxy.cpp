/*
 * Joins the warHorse table with the horses the server says the player owns into one sorted list of
 * HorseVO snapshots. The constructor subscribes to the owned list and also builds once itself;
 * after that a change there clears, refills and re-sorts the whole list. The lookups scan that
 * list and return copies, so a result outlives the next rebuild.
 */
#include "services/war_horse_proxy.h"

#include <algorithm>
#include <tuple>

#include "catalog/conf.h"
#include "protocol/records/war_horse.h"
#include "protocol/state_tree.h"
#include "services/bag_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

HorseVO makeHorse(ValueView row) {
    HorseVO horse{.id = row["id"].numberOr(0),
                  .cd = row["cd"].numberOr(0),
                  .allAptitude = row["aptitude"].numberOr(0),
                  .quality = row["quality"].numberOr(1),
                  .name = std::string(row["name"].textOr("")),
                  .call = readReward(row["call"]).value_or(Reward{})};
    for (const ValueView attribute : row["spec"].items()) horse.spec.push_back(attribute.intOr(0));

    const SCT_SCWarHorseUserList* owned = dorv().state().get(sc::warHorse.user).list.find(horse.id);
    // A horse that is not owned keeps its defaults: have is false, and h, lv and allSL stay 0.
    if (!owned) return horse;
    horse.have = true;
    horse.h = owned->h;
    horse.st = owned->st;
    horse.lv = owned->lv;
    horse.n = owned->n;
    horse.sl = {.e1 = owned->sl.e1, .e2 = owned->sl.e2, .e3 = owned->sl.e3, .e4 = owned->sl.e4};
    horse.allSL = owned->sl.e1 + owned->sl.e2 + owned->sl.e3 + owned->sl.e4;
    return horse;
}

// The member pointer picks the field to match, so one scan serves both lookups; the first match in
// list order wins.
std::optional<HorseVO> horseWith(const std::vector<HorseVO>& horses, double HorseVO::*field, double value) {
    const auto found =
        std::find_if(horses.begin(), horses.end(), [&](const HorseVO& horse) { return horse.*field == value; });
    return found == horses.end() ? std::nullopt : std::optional(*found);
}

}  // namespace

WarHorseProxy::WarHorseProxy() {
    dorv().state().subscribe(sc::warHorse.user, *this, [this] { rebuild(); });
    rebuild();
}

void WarHorseProxy::sortByProperty() {
    const BagProxy& bag = dorv().getProxy<BagProxy>();
    const auto rank = [&](const HorseVO& horse) {
        // Smaller tuples come first: false sorts before true, and the negated sum puts 300 ahead
        // of 200. The third part is false for an owned horse, so it ranks only the others, and id
        // settles ties.
        return std::tuple(!horse.have, -horse.allSL, !horse.have && !bag.holdsAll({horse.call}), horse.id);
    };
    std::sort(horses_.begin(), horses_.end(), [&](const HorseVO& a, const HorseVO& b) { return rank(a) < rank(b); });
}

std::optional<HorseVO> WarHorseProxy::getHorseById(double horseId) const {
    return horseWith(horses_, &HorseVO::id, horseId);
}

std::optional<HorseVO> WarHorseProxy::getNowHorseByServantId(double heroId) const {
    // Riderless horses carry h 0, so without this test hero 0 would be given the first of them.
    return heroId == 0 ? std::nullopt : horseWith(horses_, &HorseVO::h, heroId);
}

double WarHorseProxy::getCurHorseAllZZ(double horseId) const {
    const auto horse = getHorseById(horseId);
    return horse ? horse->allAptitude : 0;
}

void WarHorseProxy::rebuild() {
    horses_.clear();
    for (const ValueView row : getConf("warHorse").items()) horses_.push_back(makeHorse(row));
    sortByProperty();
}

}  // namespace kingdom
