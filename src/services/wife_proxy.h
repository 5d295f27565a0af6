#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/records/wife.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

struct DressVO;

/// A bond skill: what a wife adds to her hero.
struct WifeSkillVO {
    double id = 0;
    std::string wsname;     ///< a text key
    std::vector<int> epid;  ///< the attributes; 5 stands for all four
    double type = 1;        ///< 1 adds `base` points a level, any other `base` hundredths of a percent
    double level = 0;       ///< 0 until her intimacy has reached `love`
    double base = 0;
    double exp = 0;  ///< what the next level costs of her experience
    double love = 0;
    std::vector<double> heroid;
};

/// A wife as screens see her: the server's record with what the tables add. It is a snapshot.
struct WifeVO : SCT_WifeInfo {
    double wid = 0;  ///< the same as `id`; 0 in a record that a screen has made up of an `id`
    std::string wname;
    std::string spine;                ///< the name of her skeleton; empty for none
    std::string spineTuo;             ///< the same for her informal look
    const DressVO* skinVO = nullptr;  ///< the skin worn
    std::vector<WifeSkillVO> skills;

    double figureId() const { return wid != 0 ? wid : id; }
};

using WifePtr = std::shared_ptr<const WifeVO>;

/// A consort, who is shown in a wife's place.
struct HusbandVO {
    double id = 0;
    std::string name;
    std::string spine;
    std::string spineTuo;
    const DressVO* skinVO = nullptr;
};

/// The wives, or their skins, have arrived.
inline constexpr Event<> upWifeList{"upWifeList"};

/// The player's wives.
class WifeProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.wife.WifeProxy";

    WifeProxy();

    /// By id.
    const std::map<double, WifePtr>& wifeList() const { return wives_; }
    /// Null for a wife that the player does not have.
    WifePtr getWifeById(double id) const;
    /// Also one that the player does not have; null for an unknown id.
    WifePtr getWife(double id) const;
    /// Those that the player has, and those still to be met; both by id.
    std::vector<WifePtr> wifeSortList() const;
    std::vector<WifePtr> flanceeSortList() const;

    /// The id of the wife bound to a hero; 0 for none.
    double getIntrigantWife(double heroId) const;
    double get_cfg_wifeSkillMax(double type) const;

    /// Null while she wears no skin.
    const DressVO* getCurrentDressedSkin(double wifeId) const;
    /// The consort, if one is shown in her place.
    std::optional<HusbandVO> isShowHusband(const WifeVO* wife) const;

private:
    WifePtr makeWife(const SCT_WifeInfo& info) const;
    void rebuild();

    std::map<double, WifePtr> wives_;
};

}  // namespace kingdom
