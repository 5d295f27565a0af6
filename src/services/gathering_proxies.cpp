/*
 * Answers questions about other players' feasts and desks by searching the state tree on each
 * call; the proxies here hold no data of their own. Both feast counts share one lookup by host and
 * differ only in the list they read.
 */
#include "services/gathering_proxies.h"

#include "protocol/records/banquet.h"
#include "protocol/records/hanlin.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr double kBaseIncome = 20;
constexpr double kIncomePerLevel = 5;

// An unknown host gives nothing instead of 0, so a caller can tell it from a known feast with no
// seat taken.
std::optional<double> seatsTaken(const RecordList<SCT_SjyInfo>& feasts, double uid) {
    const SCT_SjyInfo* feast = feasts.findBy(&SCT_SjyInfo::uid, uid);
    return feast ? std::optional(feast->num) : std::nullopt;
}

}  // namespace

std::optional<double> FeastProxy::getDeskNumForChat(double uid) const {
    return seatsTaken(dorv().state().get(sc::jiulou.yhshow), uid);
}

std::optional<double> FeastProxy::getDeskNumForChat2(double uid) const {
    return seatsTaken(dorv().state().get(sc::boite.yhshow), uid);
}

const SCT_fUserInfo* GovernmentProxy::getDeskByUid(double uid) const {
    return dorv().state().get(sc::hanlin.ting).findBy(&SCT_fUserInfo::uid, uid);
}

double GovernmentProxy::singleInCome(double level) {
    // A host of level 10 brings 20 + 5 * 10 = 70.
    return kBaseIncome + kIncomePerLevel * level;
}

double GovernmentProxy::getSkillLv(double skillId) const {
    // A skill that is missing from the list has gained no levels, hence 0.
    const auto* raised = dorv().state().get(sc::hanlin.win).upskill.findBy(&SCT_HanLinUpSkillhero::skillid, skillId);
    return raised ? raised->lv : 0;
}

}  // namespace kingdom
