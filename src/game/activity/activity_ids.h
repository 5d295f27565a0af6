/*
 * Names the numbers by which activities are looked up and the keys under which their badges are
 * noted as seen. Types and ids are doubles, like the values they are compared with, and being
 * whole numbers they can be matched exactly.
 */
#pragma once

namespace kingdom {

/// The types that several activities share. A newer activity has its own id as its type.
namespace ActivityType {
inline constexpr double mainCity = 1;
inline constexpr double limitedTime = 2;
// After a list has loaded, the registry has a group for this type even if it is empty.
inline constexpr double recharge = 4;
// The activity with this type and `ActivityId::hunt` goes to `HuntProxy` and is not filed among
// the open ones.
inline constexpr double hunt = 8;
inline constexpr double hitMonster = 19;
inline constexpr double crossServer = 22;
inline constexpr double reservation = 138;
inline constexpr double christmas = 1038;
inline constexpr double siege = 1095;
inline constexpr double miniGame = 4000;
// Activities of this type are kept in `filterActivities`, so `findActivity` does not find them.
inline constexpr double filtered = 7777777;
}  // namespace ActivityType

namespace ActivityId {
inline constexpr double hunt = 110;
inline constexpr double rechargeRewards = 260;
inline constexpr double hitMonster = 298;
inline constexpr double reservation = 646;
inline constexpr double oldGiftPacks = 894;
inline constexpr double otherGiftPacks = 1027;
inline constexpr double zeroGifts = 1052;
inline constexpr double growthFund = 1061;
inline constexpr double limitGifts = 1064;
inline constexpr double recharge = 1065;
inline constexpr double mainCity = 1066;
inline constexpr double cityWall = 1080;
inline constexpr double siege = 1095;
inline constexpr double mergeRecharge = 1134;
// Serves as both type and id in lookups, as `secondAnniversary` and `act1633` do.
inline constexpr double newChristmas = 1160;
inline constexpr double returningPlayer = 1201;
inline constexpr double newSevenDays = 1216;
inline constexpr double secondAnniversary = 1231;
// Filed under `ActivityType::siege`, next to the first siege, and not under a type of its own.
inline constexpr double secondSiege = 1297;
inline constexpr double groupBuy = 1329;
inline constexpr double newServerChoice = 1331;
inline constexpr double triggeredGifts = 1360;
inline constexpr double playFunGift = 1389;
inline constexpr double catchHeart = 1490;
inline constexpr double secondRecharge = 1500;
inline constexpr double luckySignIn = 1510;
inline constexpr double giftPacks = 1601;
inline constexpr double act1633 = 1633;
inline constexpr double personalShop = 1692;
inline constexpr double discountCard = 1713;
inline constexpr double heroRecall = 1745;
inline constexpr double rechargeGift = 1762;
inline constexpr double silkBag = 1771;
inline constexpr double packPrivilege = 1790;
}  // namespace ActivityId

/// The keys under which the store notes that the player has seen an activity: once, or on some day.
namespace SeenKey {
inline constexpr const char* groupBuy = "groupBuy";
inline constexpr const char* packPrivilege = "Act1790Red1";
inline constexpr const char* newSevenDays = "newSevenDays";
inline constexpr const char* personalShop = "act1692_dayRed_";
inline constexpr const char* discountCard = "act1713_dayRed_";
inline constexpr const char* heroRecall = "act1745_dayRed_";
// Play and the showing period have separate keys, so looking during play does not put out the
// badge of the showing period.
inline constexpr const char* act1633Running = "mAct1633_comDayRed_1";
inline constexpr const char* act1633Showing = "mAct1633_comDayRed_2";
}  // namespace SeenKey

}  // namespace kingdom
