/*
 * Builds immutable snapshots of the player's wives from the server's records, the wife and
 * wifeSkill tables and the skins worn. A change anywhere under sc::wife rebuilds the whole map,
 * and only then are listeners told through upWifeList. The same makeWife also serves wives the
 * player has not met, from a record that holds nothing but an id. The consort is worked out on
 * request and is not part of the snapshot.
 */
#include "services/wife_proxy.h"

#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "catalog/lang.h"
#include "protocol/state_tree.h"
#include "services/dress_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

/// A wife and her consort share one entry: the skin belongs to the one whose table has it.
double wornSkinId(double wifeId) {
    // No entry gives 0, which the callers pass on as the id of the skin.
    const SCT_SkinWd* worn = dorv().state().get(sc::wife.skin).dressList.findBy(&SCT_SkinWd::wid, wifeId);
    return worn ? worn->id : 0;
}

std::vector<WifeSkillVO> bondSkills(const SCT_WifeInfo& wife) {
    std::vector<WifeSkillVO> skills;
    // The table decides which skills are listed, and the server's record supplies only level and
    // experience, so a skill not yet learnt still appears.
    for (const ValueView row : getConfRowsWith("wifeSkill", "wid", wife.id)) {
        WifeSkillVO skill{.id = row["id"].numberOr(0),
                          .wsname = std::string(row["wsname"].textOr("")),
                          .type = row["type"].numberOr(1),
                          .base = row["base"].numberOr(0),
                          .love = row["love"].numberOr(0)};
        for (const ValueView attribute : row["epid"].items()) skill.epid.push_back(attribute.intOr(0));
        for (const ValueView hero : row["heroid"].items()) skill.heroid.push_back(hero.numberOr(0));
        const SCT_SskilInfo* learnt = wife.skill.find(skill.id);
        skill.level = learnt ? learnt->level : 0;
        // An unlearnt skill has no record to read the cost from, so it is worked out for level 0.
        skill.exp = learnt ? learnt->exp : bondSkillCost(skill.type, 0);
        skills.push_back(std::move(skill));
    }
    return skills;
}

}  // namespace

WifeProxy::WifeProxy() {
    // The subscription covers the whole branch rather than wifeList alone, because a snapshot also
    // holds the skin, which arrives in sc::wife.skin.
    dorv().state().subscribe(sc::wife, *this, [this] { rebuild(); });
}

WifePtr WifeProxy::getWifeById(double id) const {
    const auto found = wives_.find(id);
    return found == wives_.end() ? nullptr : found->second;
}

WifePtr WifeProxy::getWife(double id) const {
    // The owned snapshot goes first because it has the server's values; one made from the table
    // has only defaults beyond its id, with skills at level 0.
    if (WifePtr owned = getWifeById(id)) return owned;
    return getConf("wife", "id", id).exists() ? makeWife({.id = id}) : nullptr;
}

std::vector<WifePtr> WifeProxy::wifeSortList() const {
    std::vector<WifePtr> wives;
    wives.reserve(wives_.size());
    // The map is ordered by its key, so the result is already sorted by id.
    for (const auto& entry : wives_) wives.push_back(entry.second);
    return wives;
}

std::vector<WifePtr> WifeProxy::flanceeSortList() const {
    std::vector<WifePtr> unmet;
    for (const ValueView row : getConf("wife").items()) {
        const double id = row["id"].numberOr(0);
        // The order here is that of the table rows, and owned ids are left out.
        if (!wives_.contains(id)) unmet.push_back(makeWife({.id = id}));
    }
    return unmet;
}

double WifeProxy::getIntrigantWife(double heroId) const {
    return getConf("hero", "heroid", heroId)["wid"].numberOr(0);
}

double WifeProxy::get_cfg_wifeSkillMax(double type) const {
    return topBondSkillLevel(type);
}

const DressVO* WifeProxy::getCurrentDressedSkin(double wifeId) const {
    return dorv().getProxy<DressProxy>().getWifeDressByDid(wornSkinId(wifeId));
}

std::optional<HusbandVO> WifeProxy::isShowHusband(const WifeVO* wife) const {
    // A wife without a consort has hid 0, and a consort without a table row is treated as not
    // shown.
    if (!wife || wife->hid == 0) return std::nullopt;
    const ValueView row = getConf("husband", "id", wife->hid);
    if (!row.exists()) return std::nullopt;
    return HusbandVO{.id = wife->hid,
                     .name = tools::setLangForConf(row["name"]),
                     .spine = row["spine"].textOr(""),
                     .spineTuo = row["spineTuo"].textOr(""),
                     .skinVO = dorv().getProxy<DressProxy>().getHusbandDressByDid(wornSkinId(wife->figureId()))};
}

WifePtr WifeProxy::makeWife(const SCT_WifeInfo& info) const {
    const ValueView row = getConf("wife", "id", info.id);
    // A wife that only a newer server knows has no row; her art is a silhouette (art_paths.h).
    std::string name = row.exists() ? tools::setLangForConf(row["name"]) : lang("wife.unnamed");
    // The values are given by position: first the server record as the base, then wid, wname,
    // spine, spineTuo, skinVO and skills. A field added to WifeVO must be added here at the same
    // place.
    return std::make_shared<WifeVO>(WifeVO{info, info.id, std::move(name), row["spine"].textOr(""),
                                           row["spineTuo"].textOr(""), getCurrentDressedSkin(info.id),
                                           bondSkills(info)});
}

void WifeProxy::rebuild() {
    // Snapshots are replaced, never changed, so a screen that still holds a WifePtr keeps the old
    // values until it asks again.
    wives_.clear();
    for (const SCT_WifeInfo& info : dorv().state().get(sc::wife.wifeList)) wives_[info.id] = makeWife(info);
    // Sent last, so that a listener which reads the list at once finds it complete.
    update(upWifeList);
}

}  // namespace kingdom
