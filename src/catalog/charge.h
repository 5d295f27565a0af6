#pragma once

#include <optional>

namespace kingdom {

/// A price tier of payment orders: a row of the table `orderDc`.
struct ChargeInfo {
    int dc = 0;          ///< the tier's code, by which offers name their price
    int type = 0;        ///< the kind of purchase
    int pid = 0;         ///< the price point, 1 to 6
    double rmb = 0;      ///< the price
    double diamond = 0;  ///< the gems that it credits
    double colorDiamond = 0;
};

/// Nothing when there is no such tier.
std::optional<ChargeInfo> getChargeInfoByDc(int dc);

}  // namespace kingdom
