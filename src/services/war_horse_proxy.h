#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/things.h"
#include "protocol/records/basics.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// A horse has been bound, unbound or unlocked.
inline constexpr Event<> zsTouBtn{"zsTouBtn"};

/// A war horse, owned or not: its row with what the server says of it.
struct HorseVO {
    double id = 0;
    double h = 0;   ///< its rider; 0 for none
    double st = 0;  ///< when it was bound, in server seconds
    double cd = 0;  ///< days from then in which moving it costs gems
    double lv = 0;
    double allSL = 0;  ///< the sum of `sl`
    double n = 0;      ///< stars; 0 unless owned
    double allAptitude = 0;
    double quality = 0;  ///< 1 to 4
    SCT_fourEps sl;      ///< what it adds to its rider's attributes
    std::string name;    ///< a text key
    bool have = false;
    Reward call;  ///< what unlocks it
    std::vector<int> spec;
};

class WarHorseProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.warHorse.WarHorseProxy";

    WarHorseProxy();

    /// Every horse there is; valid until the next answer.
    const std::vector<HorseVO>& horseList() const { return horses_; }
    /// Owned horses first, the strongest leading; then those that the bag can unlock; then the rest.
    void sortByProperty();

    std::optional<HorseVO> getHorseById(double horseId) const;
    std::optional<HorseVO> getNowHorseByServantId(double heroId) const;
    /// 0 for an unknown horse.
    double getCurHorseAllZZ(double horseId) const;

private:
    void rebuild();

    std::vector<HorseVO> horses_;
};

}  // namespace kingdom
