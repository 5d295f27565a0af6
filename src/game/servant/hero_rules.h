#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalog/hero_tables.h"
#include "services/servant_vo.h"
#include "services/wife_proxy.h"

/// What the hero detail screen works out from a hero's record, apart from any widget.
namespace kingdom {

class BagProxy;
class DressProxy;
class ServantProxy;

// Specialities

inline constexpr int kAttributeCount = 4;

/// The hero's one speciality, or `kAllAttributes` for any other mix.
int backgroundCode(const ServantVO& hero);
bool isSpeciality(const ServantVO& hero, int attribute);

// Levelling

/// What the player can afford. The numbers go to the level-up command.
enum class LevelUpState { TenLevels = 1, OneLevel = 2, CoinsShort = 3, ItemsShort = 4 };

struct LevelCost {
    double coins = 0;  ///< less what has been paid towards the next level
    double items = 0;
};

LevelCost levelCost(const ServantVO& hero, bool tenLevels);

struct Means {
    bool hasCoins = false;
    bool hasItems = false;
};

/// For one level, or with any other number for ten.
Means mCanHeroUpByItem(const ServantVO& hero, int levels, double coins, double items);
LevelUpState mGetHeroUpOk(const ServantVO& hero, double coins, double items);
/// Rounded down; 0 for a level that has no cost.
double expPercent(const ServantVO& hero);

// Skills

inline constexpr int kMaxSkillStars = 7;

/// A row of the aptitude page: a learned skill, or with level 0 one that a skin would teach.
struct AptitudeEntry : EpSkillVO {
    const DressVO* skin = nullptr;
};

/// The learned skills, then each skin's unlearned ones.
std::vector<AptitudeEntry> addUnlockSkill(const ServantVO& hero, const ServantProxy& servants, DressProxy& dresses);
/// The dot of a row. Exactly the experience that a level costs is enough here, but not for the tab's dot.
bool canRaiseAptitude(const ServantVO& hero, const EpSkillVO& skill, const ServantProxy& servants, const BagProxy& bag);

bool hasAptitudeNews(const ServantVO& hero, const ServantProxy& servants, const BagProxy& bag);
bool hasBondNews(const WifeVO* wife);
bool hasAuraNews(const ServantVO& hero, const BagProxy& bag);

/// The value of an arena or aura skill at a level: "6.5%".
std::string ratedValue(const RatedSkillVO& skill, double level);
/// The same for an aura, one of which gives nothing until it has a level.
std::string auraValue(const GhSkillVO& aura, double level);
/// The bonus of a bond skill at a level: "+150" or "+0.6%".
std::string bondValue(const WifeSkillVO& skill, double level);

/// The wives' skills and names as they were when the screen opened.
class WifeTables {
public:
    explicit WifeTables(const WifeProxy& wives);

    /// The skills of the wife whose first skill names the hero first or second; null when there is none.
    const std::vector<WifeSkillVO>* getWifeIdByHeroId(double heroId) const;
    /// Empty unless all ids from 1 up to this one have a name.
    std::string getNameById(int id) const;

private:
    std::vector<WifePtr> wives_;
    std::map<int, std::string> names_;
};

}  // namespace kingdom
