#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_tools.h"
#include "services/dress_proxy.h"
#include "services/servant_vo.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// The heroes, their skins or their bond skills have changed.
inline constexpr Event<> upServantList{"upServantList"};
/// The detail screen opens.
inline constexpr Event<> hideStu{"hideStu"};
/// The player leaves the hero screens for a wife.
inline constexpr Event<> closeServant2View{"closeServant2View"};
/// What a level can be paid with has changed.
inline constexpr Event<> servantUpCoin{"servantUpCoin"};
/// The shown hero has been promoted.
inline constexpr Event<> hidePromoteEff{"hidePromoteEff"};
/// An arena skill has been raised.
inline constexpr Event<> updatePage3{"updatePage3"};
/// An item has been used on a hero.
inline constexpr Event<> refreshAttribute{"refreshAttribute"};
/// A skin has been worn, unlocked or upgraded.
inline constexpr Event<> updateRoleData{"updateRoleData"};

/// Where a figure stands in place of its rest position.
struct FigurePos {
    std::optional<float> x;
    std::optional<float> y;
};

struct ServantSkinInfo {
    std::string name;               ///< what stands before the hero's name; empty without a skin
    const DressVO* conf = nullptr;  ///< the skin worn
};

/// The player's heroes. A hero that has changed gets a new record; the others keep theirs.
/// It keeps the marks {"servant", id, "advancement"} and {"servant", id, "pkSkill"}.
class ServantProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.servant.ServantProxy";
    static constexpr float kUsualScale = 0.9f;

    ServantProxy();

    /// Null for a hero that the player does not have.
    ServantPtr getServantById(double id) const;
    ServantPtr getHeroById(double id) const { return getServantById(id); }
    /// In display order, which is the server's.
    const std::vector<ServantPtr>& servantSortList() const { return servants_; }

    // Levels, ranks and classes

    double getHero_MaxLv() const;
    double getHero_MaxSenior() const;
    double getClassMaxNum() const;
    /// Whether the player's own level lets a hero of this level rise.
    bool mGetHeroNoUpMes(double level) const;
    /// Whether the shown hero, at this level, must be promoted before it can rise.
    bool getHero_IsUpSenior(double level) const;
    bool getTenLvUp() const { return tenLvUp_; }
    void setTenLvUp(bool on) { tenLvUp_ = on; }
    /// 1 to 7: the hero's own stars, and one more for every fifth class.
    double getHeroStar(double heroId) const;
    bool getIfHeroClass(double heroId) const;
    /// Whether the hero has the level, and the bag the items, for the class after `classLevel`.
    bool getCanUpClass(double heroId, double classLevel) const;

    // Aptitude skills

    /// At level 0; nothing for an unknown skill.
    std::optional<EpSkillVO> getEpSkill(double skillId) const;
    bool getSingleEpSkillIsFull(const ServantVO& servant, const EpSkillVO& skill) const;
    bool getEpSkillIsFull(const ServantVO& servant) const;

    // Skins

    /// Both are null while the hero wears no skin.
    const DressVO* getCurrentDressedSkin(double heroId) const;
    const SCT_SkinHd* getCurrentDressedData(double heroId) const;
    /// Null for a skin that the hero does not own.
    const SCT_SkinInfo* getServantDressByWid(double heroId, double skinId) const;
    ServantSkinInfo getSkinInfo(const ServantVO& servant) const;
    /// The hero's own look as a skin: id 0, no grade, the hero's name.
    DressVO getClassicSkinVO(const ServantVO& servant) const;
    /// Where a skin comes from, or its level once it is owned.
    std::string getSkinSource(const DressVO& skin) const;
    int getOwnedSkinCount(double heroId) const;
    /// Whether the bag holds the item of one of the hero's skins.
    bool isSkinRed(double heroId) const;

    // What the detail screen keeps here

    /// The hero that it shows, and that the commands without a hero id act on.
    double detailId = 0;
    /// It is being left for the home screen, so the list must not open again.
    bool detailViewHideAll = false;
    bool isShowAllEff = false;
    double taskServantLevel = 0;
    /// By "<hero id>_<skin id>".
    std::optional<StringMap<FigurePos>> meRoleRePos;
    /// The scale at which the shown hero fits the reduced view; see `UICommon::isNeedToScale`.
    float needToScale = kUsualScale;

private:
    void rebuild();
    void updateMarks() const;

    std::vector<ServantPtr> servants_;
    bool tenLvUp_ = false;
};

}  // namespace kingdom
