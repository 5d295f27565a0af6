#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// A skin of a hero, a wife or a consort.
struct DressVO {
    double id = 0;         ///< 0 stands for the figure's own look
    double step = 1;       ///< the quality grade: 1 rare, 2 epic, 3 legendary, 4 limited
    std::string spine;     ///< the name of its skeleton; empty when it is only a still
    std::string spineTuo;  ///< the same for the informal look of a wife or consort
    double heroid = 0;     ///< who can wear it: a hero,
    double wid = 0;        ///< or a wife or her consort
    double itemid = 0;     ///< the item that unlocks it
    std::string name;      ///< in the current locale, as are `intro` and `message`
    std::string intro;
    std::string message;
    std::vector<double> skills;  ///< the aptitude skills that it teaches
    ValueView conf;              ///< its row
};

/// The catalogue of skins. Its records last as long as the client; who owns and wears them, the servant and wife
/// proxies know.
class DressProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.dress.DressProxy";

    /// Null for an unknown skin.
    const DressVO* getServantDressByDid(double id) { return find("servantDress", id); }
    const DressVO* getWifeDressByDid(double id) { return find("wifeDress", id); }
    const DressVO* getHusbandDressByDid(double id) { return find("husbandDress", id); }

    /// The skins that a hero can wear, in the table's order.
    std::vector<const DressVO*> getServantDressesByHid(double heroId);

private:
    const DressVO* find(std::string_view table, double id);

    std::map<const Value*, DressVO> dressByRow_;  // read on demand
};

}  // namespace kingdom
