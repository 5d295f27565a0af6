/*
 * Copies the row of `orderDc` that matches `dc` into a plain struct; a field that is absent or no
 * number becomes 0 rather than making the look-up fail.
 */
#include "catalog/charge.h"

#include "catalog/conf.h"

namespace kingdom {

std::optional<ChargeInfo> getChargeInfoByDc(int dc) {
    const ValueView row = getConf("orderDc", "dc", dc);
    if (!row.exists()) return std::nullopt;
    return ChargeInfo{.dc = dc,
                      .type = row["type"].intOr(0),
                      .pid = row["pid"].intOr(0),
                      .rmb = row["rmb"].numberOr(0),
                      .diamond = row["diamond"].numberOr(0),
                      .colorDiamond = row["colorDiamond"].numberOr(0)};
}

}  // namespace kingdom
