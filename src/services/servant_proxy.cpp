/*
 * Turns the hero records in the state into the list of `ServantVO` that others read, and works out
 * what each hero can still gain in levels, ranks, classes, stars and skins. A change to the hero
 * data runs `rebuild`, which replaces the list, sets the badges and then raises `upServantList`. A
 * bag change leaves the list alone: it only sets the badges again and raises `servantUpCoin`.
 */
#include "services/servant_proxy.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/number.h"
#include "catalog/conf.h"
#include "catalog/hero_tables.h"
#include "catalog/lang.h"
#include "protocol/codec.h"
#include "protocol/state_tree.h"
#include "services/award_proxy.h"
#include "services/bag_proxy.h"
#include "services/mark_proxy.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr double kClassesPerStar = 5;
constexpr double kMostStars = 7;

BagProxy& bag() {
    return dorv().getProxy<BagProxy>();
}

// The hero must have reached the level cap of the present rank. The rank is tested before the
// cost, so no cost is looked up for a hero already at the top.
bool canBePromoted(const ServantVO& servant) {
    return servant.level >= servant.nobilityConf.max_level && servant.senior < topHeroRank() &&
           bag().holdsAll(promotionCost(servant.senior));
}

// Each skill is held against the whole of `pkexp`, with nothing deducted in between: 100 points
// and two skills that need 60 each count as 2.
double affordableArenaSkills(const ServantVO& servant) {
    return static_cast<double>(std::count_if(
        servant.pkskill.begin(), servant.pkskill.end(),
        [&](const PkSkillVO& skill) { return skill.level < skill.maxLevel && skill.exp <= servant.pkexp; }));
}

const SCT_HeroSkinList* ownedSkins(double heroId) {
    return dorv().state().get(sc::hero.skin).list.findBy(&SCT_HeroSkinList::hid, heroId);
}

}  // namespace

ServantProxy::ServantProxy() {
    // Listens to the whole group, because the list depends on the worn skins as well as on the
    // hero records.
    dorv().state().subscribe(sc::hero, *this, [this] { rebuild(); });
    bag().subscribe(*this, upBag, [this] {
        updateMarks();
        update(servantUpCoin);
    });
}

// Null for a hero who is not in the list; the methods below use that as their test of ownership.
ServantPtr ServantProxy::getServantById(double id) const {
    for (const ServantPtr& servant : servants_) {
        if (servant->id == id) return servant;
    }
    return nullptr;
}

double ServantProxy::getHero_MaxLv() const {
    return topHeroLevel();
}

double ServantProxy::getHero_MaxSenior() const {
    return topHeroRank();
}

double ServantProxy::getClassMaxNum() const {
    return topHeroClass();
}

// True while the given level lies under the cap that the player's own level sets. The cap of the
// hero's rank is not looked at here.
bool ServantProxy::mGetHeroNoUpMes(double level) const {
    return level < heroLevelAllowedAt(dorv().getProxy<PlayerProxy>().level());
}

bool ServantProxy::getHero_IsUpSenior(double level) const {
    // The level comes from the caller, but the rank and its cap from the hero that `detailId`
    // names, so that id must be set first. Without such a hero the answer is false.
    const ServantPtr shown = getServantById(detailId);
    return shown && level >= shown->nobilityConf.max_level && shown->senior < topHeroRank();
}

double ServantProxy::getHeroStar(double heroId) const {
    const ServantPtr servant = getServantById(heroId);
    const double earned = servant ? std::floor(servant->class_level / kClassesPerStar) : 0;
    // A hero with 2 stars in the table and class level 12 has earned floor(12 / 5) = 2 more, so 4.
    // A hero not owned gets the table's stars alone, and a row without a number counts as 1.
    return std::clamp(getConf("hero", "heroid", heroId)["star"].numberOr(1) + earned, 1.0, kMostStars);
}

bool ServantProxy::getIfHeroClass(double heroId) const {
    return hasClasses(heroId);
}

bool ServantProxy::getCanUpClass(double heroId, double classLevel) const {
    const ServantPtr servant = getServantById(heroId);
    // The row of the next class holds the hero level it demands. Beyond the last class there is no
    // row, and the answer is false.
    const ValueView next = getConf("add", "class_level", classLevel + 1);
    return servant && hasClasses(heroId) && next.exists() && servant->level >= next["need_level"].numberOr(0) &&
           bag().holdsAll(classCost(classLevel + 1));
}

std::optional<EpSkillVO> ServantProxy::getEpSkill(double skillId) const {
    // Unknown ids are turned away before a skill is made from them. A known one is returned at
    // level 0, whatever level a hero has it at.
    if (!getConf("epSkill", "id", skillId).exists()) return std::nullopt;
    return makeEpSkill({.id = skillId, .level = 0});
}

bool ServantProxy::getSingleEpSkillIsFull(const ServantVO& servant, const EpSkillVO& skill) const {
    return skill.level >= servant.nobilityConf.maxeplv;
}

bool ServantProxy::getEpSkillIsFull(const ServantVO& servant) const {
    // Also true for a hero without such skills, as `all_of` is for an empty list.
    return std::all_of(servant.epskill.begin(), servant.epskill.end(),
                       [&](const EpSkillVO& skill) { return getSingleEpSkillIsFull(servant, skill); });
}

const DressVO* ServantProxy::getCurrentDressedSkin(double heroId) const {
    const SCT_SkinHd* worn = getCurrentDressedData(heroId);
    return worn ? dorv().getProxy<DressProxy>().getServantDressByDid(worn->id) : nullptr;
}

const SCT_SkinHd* ServantProxy::getCurrentDressedData(double heroId) const {
    const SCT_SkinHd* worn = dorv().state().get(sc::hero.skin).dressList.findBy(&SCT_SkinHd::hid, heroId);
    // An entry with id 0 means that no skin is worn, so callers need to test only for null.
    return worn && worn->id != 0 ? worn : nullptr;
}

const SCT_SkinInfo* ServantProxy::getServantDressByWid(double heroId, double skinId) const {
    const SCT_HeroSkinList* owned = ownedSkins(heroId);
    return owned ? owned->list.find(skinId) : nullptr;
}

ServantSkinInfo ServantProxy::getSkinInfo(const ServantVO& servant) const {
    const DressVO* skin = getCurrentDressedSkin(servant.figureId());
    if (!skin) return {};
    return {lang("dress.namePrefix", skin->name), skin};
}

DressVO ServantProxy::getClassicSkinVO(const ServantVO& servant) const {
    return {.step = 0, .heroid = servant.figureId(), .name = servant.name, .intro = lang("dress.classicIntro")};
}

std::string ServantProxy::getSkinSource(const DressVO& skin) const {
    // Id 0 must be settled first: it stands for the classic look, which would otherwise be looked
    // up among the owned skins.
    if (skin.id == 0) return lang("dress.sourceClassic");
    if (const SCT_SkinInfo* owned = getServantDressByWid(skin.heroid, skin.id)) {
        return lang("dress.skinLevel", owned->num);
    }
    return lang("dress.sourceEvents");
}

int ServantProxy::getOwnedSkinCount(double heroId) const {
    const SCT_HeroSkinList* owned = ownedSkins(heroId);
    return owned ? static_cast<int>(owned->list.size()) : 0;
}

bool ServantProxy::isSkinRed(double heroId) const {
    const auto skins = dorv().getProxy<DressProxy>().getServantDressesByHid(heroId);
    // Looks for the skins' items in the bag; whether the skin itself is owned plays no part.
    return std::any_of(skins.begin(), skins.end(),
                       [](const DressVO* skin) { return bag().getItemCountById(skin->itemid) > 0; });
}

void ServantProxy::rebuild() {
    // Must be read before the list is emptied below. While the first list is built every hero
    // lacks an earlier entry, and none of them may be flagged as new.
    const bool isFirstList = servants_.empty();
    std::map<double, ServantPtr> earlier;
    // Indexed by id, so that the new list can follow the state's order and heroes no longer sent
    // drop out.
    for (ServantPtr& servant : std::exchange(servants_, {})) earlier[servant->id] = servant;
    for (const SCT_HeroInfo& hero : dorv().state().get(sc::hero.heroList)) {
        const DressVO* skin = getCurrentDressedSkin(hero.id);
        // For an id not seen before, `operator[]` enters a null pointer, which is what marks the
        // hero as new.
        const ServantPtr& old = earlier[hero.id];
        if (!old && !isFirstList) dorv().getProxy<AwardProxy>().setNewHero(hero.id, true);
        // An unchanged hero keeps its object, so pointers held elsewhere stay current; a changed
        // one gets a new object and must be fetched again. The skin is compared separately because
        // it comes from another record than `hero`.
        const bool unchanged = old && old->skinVO == skin && sameContent(old->info, hero);
        servants_.push_back(unchanged ? old : std::make_shared<ServantVO>(makeServant(hero, skin)));
    }
    // Done before the event, so that listeners find badges that match the new list.
    updateMarks();
    update(upServantList);
}

void ServantProxy::updateMarks() const {
    MarkProxy& marks = dorv().getProxy<MarkProxy>();
    for (const ServantPtr& servant : servants_) {
        // Promotion counts as 1 and arena skills by their number, so a hero ready for promotion
        // with two skills to raise totals 3. Writing them all each time is harmless, as `setVal`
        // stays silent when a count is the same.
        marks.setVal(markPath("servant", servant->id, "advancement"), canBePromoted(*servant) ? 1 : 0);
        marks.setVal(markPath("servant", servant->id, "pkSkill"), affordableArenaSkills(*servant));
    }
}

}  // namespace kingdom
