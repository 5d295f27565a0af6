#pragma once

/// What the client and the built-in server must agree on about the server-merge event.
namespace kingdom {

/// The event and its sub-activities. All are filed under the event's id as their type, but for the toasts, which have
/// their own. The second and third ladder of a page are not listed as activities.
namespace MergeId {
inline constexpr double event = 1107;
inline constexpr double ranking = 1108;
inline constexpr double recharge = 1109;
inline constexpr double rechargeTotal = 1110;
inline constexpr double rechargeDays = 1111;
inline constexpr double wheel = 1112;
inline constexpr double shop = 1114;
inline constexpr double login = 1115;
inline constexpr double gems = 1117;
inline constexpr double gemsTotal = 1118;
inline constexpr double gemsDays = 1119;
inline constexpr double toast = 1448;
}  // namespace MergeId

inline constexpr int kGobletItem = 1448;
inline constexpr int kMostGobletsAtOnce = 99;
inline constexpr int kTenDraws = 10;
/// The `type` of a highlighted cell of the wheel.
inline constexpr double kRarePrize = 2;

/// The `rwd_stat` of the player's prize in the ranking race; 0 while there is none.
namespace RankPrize {
inline constexpr double due = 1;
inline constexpr double paid = 2;
}  // namespace RankPrize

enum class TierState { Pending, Claimable, Claimed };

/// Tiers count from 1 and are claimed strictly in order: one that has been reached waits for those before it.
constexpr TierState tierState(double id, double need, double progress, double lastClaimed) {
    if (id <= lastClaimed) return TierState::Claimed;
    return id - 1 == lastClaimed && need <= progress ? TierState::Claimable : TierState::Pending;
}

}  // namespace kingdom
