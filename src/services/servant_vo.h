#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/things.h"
#include "protocol/records/hero.h"

namespace kingdom {

struct DressVO;

/// An aptitude skill.
struct EpSkillVO {
    double id = 0;
    double sid = 0;
    double level = 0;  ///< 0 while it has not been learnt
    double ep = 0;     ///< the attribute, 1 to 4
    double star = 0;
    std::string name;
    double exp = 0;  ///< what the next level costs in aptitude experience
};

/// What arena and aura skills share. Their value is (`base` + `upgrade` x `level`) / 100 percent.
struct RatedSkillVO {
    double id = 0;
    std::string name;
    double level = 0;
    double maxLevel = 0;
    double base = 0;
    double upgrade = 0;
};

struct PkSkillVO : RatedSkillVO {
    double type = 0;
    double exp = 0;  ///< what the next level costs in arena experience
};

struct GhSkillVO : RatedSkillVO {
    std::string comm;  ///< what it does
    std::string condition;
    std::vector<Reward> upItem;
    double up = 0;  ///< 1 while it may be raised
};

struct NobilityConf {
    double id = 0;
    double max_level = 0;
    double maxeplv = 0;  ///< the highest level of an aptitude skill
};

struct HeroLvUpConf {
    double cost = 0;  ///< coins
    double tenCost = 0;
    std::optional<Reward> itemCost;
    double tenItemCost = 0;
};

/// A hero as screens see it: the server's record with what the tables add. It is a snapshot, so one that was kept
/// can be compared with the next.
struct ServantVO {
    double id = 0;
    double heroid = 0;  ///< the same; 0 in a record that a screen has made up of an `id`
    std::string name;
    double sex = 1;
    double star = 0;
    std::vector<int> spec;  ///< one or two attributes; 5 and more stand for all four
    std::optional<double> constellation;
    double wid = 0;                   ///< the bonded wife
    std::string spine;                ///< the name of the hero's own skeleton; empty for none
    const DressVO* skinVO = nullptr;  ///< the skin worn

    double level = 1;
    double exp = 0;  ///< coins paid towards the next level
    double senior = 1;
    double class_level = 0;
    NobilityConf nobilityConf;
    HeroLvUpConf heroLvUpConf;

    SCT_fourEps aep;
    double totalEp = 0;
    double totalZz = 0;   ///< the hero's own aptitude
    double rTotalZz = 0;  ///< with that of war horse, auras, skins and equipment
    double zzexp = 0;
    double pkexp = 0;
    std::vector<EpSkillVO> epskill;
    std::vector<PkSkillVO> pkskill;
    std::vector<GhSkillVO> ghskill;

    SCT_HeroInfo info;  ///< as the server sent it

    double figureId() const { return heroid != 0 ? heroid : id; }
};

using ServantPtr = std::shared_ptr<const ServantVO>;

EpSkillVO makeEpSkill(const SCT_EpSkilInfo& skill);

/// Also for a hero of another player, or one that is only shown: `makeServant({.id = 33})`.
ServantVO makeServant(const SCT_HeroInfo& hero, const DressVO* skin = nullptr);

}  // namespace kingdom
