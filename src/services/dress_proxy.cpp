/*
 * Reads a skin's row into a record the first time it is asked for and hands out pointers to the
 * kept record after that. All three tables share one map, keyed by the row's address, so equal ids
 * in different tables do not clash.
 */
#include "services/dress_proxy.h"

#include "catalog/conf.h"
#include "catalog/lang.h"

namespace kingdom {
namespace {

DressVO readDress(ValueView row) {
    std::vector<double> skills;
    for (const ValueView id : row["epskill"].items()) skills.push_back(id.numberOr(0));
    return {.id = row["id"].numberOr(0),
            .step = row["step"].numberOr(1),
            .spine = row["spine"].textOr(""),
            .spineTuo = row["spineTuo"].textOr(""),
            .heroid = row["heroid"].numberOr(0),
            .wid = row["wid"].numberOr(0),
            .itemid = row["itemid"].numberOr(0),
            .name = tools::setLangForConf(row["name"]),
            .intro = tools::setLangForConf(row["intro"]),
            .message = tools::setLangForConf(row["message"]),
            .skills = std::move(skills),
            .conf = row};
}

}  // namespace

std::vector<const DressVO*> DressProxy::getServantDressesByHid(double heroId) {
    std::vector<const DressVO*> dresses;
    for (const ValueView row : getConfRowsWith("servantDress", "heroid", heroId)) {
        dresses.push_back(getServantDressByDid(row["id"].numberOr(0)));
    }
    return dresses;
}

const DressVO* DressProxy::find(std::string_view table, double id) {
    const ValueView row = getConf(table, "id", id);
    if (!row.exists()) return nullptr;
    // try_emplace leaves an existing record alone, so a row is read once. Map nodes do not move
    // when others are added, which keeps pointers handed out earlier valid.
    const auto [entry, isNew] = dressByRow_.try_emplace(row.get());
    if (isNew) entry->second = readDress(row);
    return &entry->second;
}

}  // namespace kingdom
