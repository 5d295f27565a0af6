#pragma once

#include <optional>
#include <string>

#include "gameui/figures/path_pattern.h"

namespace kingdom {
struct DressVO;
}

/// The catalogue of art paths: `getIconUrl(505)` is "assetsRes/res/package/itemicon/505.png". The art folders use
/// exactly these names, misspellings included. A path is given whether or not its file exists. Ids come from the
/// server, and one that is not a positive whole number names no file, or the entry's default where it has one.
namespace kingdom::UICommon {

// Items

inline constexpr ItemPath getIconUrl{"package/itemicon/{}.png", "item", "id"};
inline constexpr ItemPath getIconMeValUrl{"package/meVal/{}.png"};
inline constexpr IdPath getYamenSkillUrl{"package/tribunalskill/{}.png"};

// Equipment

inline constexpr ItemPath getEquipIconUrl{"equip/icon/{}.png"};
inline constexpr ItemPath getEquipRarityUrl{"equip/rarity/{}.png"};
inline constexpr ItemPath getEquipBoxUrl{"equip/iconBox/{}.png"};
inline constexpr ItemPath getEquipEpKeyUrl{"equip/ep/{}.png"};
inline constexpr ItemPath getEquipPartUrl{"equip/part/{}.png"};
inline constexpr ItemPath getEquipPartMinUrl{"equip/partMin/{}.png"};

// Heroes

/// A hero's art, for a hero that the table of heroes lists; any other takes a silhouette.
inline constexpr IdPath heroPath(std::string_view pattern) {
    return {pattern, "hero", "heroid"};
}

inline constexpr IdPath getServantFullIconUrl = heroPath("disciple/whole/{}.png");
inline constexpr IdPath getServantFullIconUrl2 = heroPath("disciple/whole2/{}.png");
inline constexpr IdPath getNewServantFullIconUrl = heroPath("disciple/newPart/{}.png");
inline constexpr IdPath getServantHalfIconUrl = heroPath("disciple/part/{}.png");
inline constexpr auto getFaceUrl = getServantHalfIconUrl;
inline constexpr IdPath getServantHalfIconUrl2 = heroPath("disciple/part2/{}.png");
inline constexpr IdPath getServantNameIconUrl = heroPath("disciple/compellation/{}.png");
inline constexpr auto getServantAdvantageIconUrl = getServantNameIconUrl;
inline constexpr IdPath getServantNameIconUrl2 = heroPath("disciple/compellation2/{}.png");
inline constexpr IdPath getServantSeniorIconUrl{"disciple/statusBg/{}.png"};
inline constexpr auto getCrdBgUrl = getServantSeniorIconUrl;
inline constexpr FixedPath getServantNormalBgUrl{"disciple/statusBg/1.png"};
inline constexpr FixedPath getServantExileBgUrl{"exile/1.png"};
inline constexpr IdPath getServantHonorIconUrl{"disciple/duty/{}.png"};
inline constexpr IdPath getServantSkillIconUrl{"disciple/skill/{}.png"};
inline constexpr IdPath getServantFuSpIconUrl{"disciple/info/{}.png"};
inline constexpr IdPath getServantBookIconUrl{"ep/{}.png"};
inline constexpr IdPath getServantSpIconUrl{"hint/hint{}.png"};

// Wives

/// A wife's art, for a wife that the table of wives lists; any other takes a silhouette.
inline constexpr IdPath wifePath(std::string_view pattern) {
    return {pattern, "wife", "id"};
}

inline constexpr IdPath getWifeIconUrl = wifePath("beauty/dress/{}.png");
inline constexpr auto getWifeIconUrl1 = getWifeIconUrl;
inline constexpr IdPath getWifeNameIconUrl = wifePath("beauty/title/{}.png");
inline constexpr IdPath getWifeCardIconUrl = wifePath("beauty/card/{}.png");
inline constexpr IdPath getWifeHeadIconUrl = wifePath("beauty/headIcon/{}.png");
inline constexpr auto getWifeHalfIconUrl2 = getWifeHeadIconUrl;
inline constexpr IdPath getWifeBgIconUrl = wifePath("beauty/backdrop/{}.jpg");
inline constexpr IdPath getWifeInformalIconUrl = wifePath("beauty/nodress/{}.png");

// Consorts, who stand in for wives

inline constexpr IdPath getHusbandDeafultDressUrl{"husband/dress/{}.png"};
inline constexpr IdPath getHusbandDeafultNoDressUrl{"husband/nodress/{}.png"};
inline constexpr IdPath getHusbandDressDressImgUrl{"husband/skinDress/{}.png"};

// Skins and their backdrops

inline constexpr IdPath getServantfullDressImgUrl{"dress/servantfull/{}.png"};
inline constexpr IdPath getServantfullDressImgUrl2{"dress/servantfull2/{}.png"};
inline constexpr IdPath getNewServantfullDressImgUrl{"dress/newservantfull/{}.png"};
inline constexpr IdPath getServantheadDressImgUrl{"dress/servanthead/{}.png"};
inline constexpr IdPath getServantheadDressImgUrl2{"dress/servanthead2/{}.png"};
inline constexpr IdPath getWifefullDressImgUrl{"dress/wifefull/{}.png"};
inline constexpr IdPath getNewWifefullDressImgUrl{"dress/wifefull2/{}.png"};
inline constexpr IdPath getWifeheadDressImgUrl{"dress/wifehead/{}.png"};
inline constexpr auto getWifebackdropDressImgUrl = getWifefullDressImgUrl;
inline constexpr IdPath getDressQualityImgUrl{"dress/ui/q{}.png"};
inline constexpr FixedPath getTouMingPng{"dress/ui/touMing.png"};
inline constexpr FixedPath getDefaultServantBgUrl{"beijing/beijing238.png"};
inline constexpr FixedPath getDefaultWifeBgUrl{"dress/ui/bj2.jpg"};
inline constexpr FixedPath getDefaultWifeRoomBgUrl{"beijing/beijing177.jpg"};
inline constexpr IdPath getBetroomBgUrl{"dress/wifeRoom/bg/skinBg{}.jpg"};

// Children

inline constexpr FixedPath getChildBabyIconUrl{"child/baby/1.png"};
inline constexpr ChildPath getChildCircleHandUrl{"child/circleHand/"};
inline constexpr ChildPath getChildMinorIconUrl{"child/weichengnian/"};
inline constexpr ChildPath getChildAdultIconUrl{"child/chengnian/"};
inline constexpr auto getChildUndefinedIconUrl = getChildAdultIconUrl;
inline constexpr ChildPath getChildHeadIconUrl{"imperialCollege/"};
inline constexpr IdPath getChildShadowIconUrl{"child/childshadow/{}.png"};
inline constexpr IdPath getChildHonorNameIconUrl{"child/rongyuName/{}.png"};
inline constexpr IdPath getChildHonorTitleIconUrl{"child/rongyuTitle/{}.png"};
inline constexpr IdPath getChildTalentIconUrl{"child/talent/{}.png"};
inline constexpr IdPath getChildHonorIconUrl{"imperialCollege/child/{}.png"};
inline constexpr IdPath getImperialBgUrl{"imperialCollege/cb{}.png"};

// Prisoners and other characters

inline constexpr IdPath getPriImgUrl{"extraHuman/criminal/human{}c.png"};
inline constexpr IdPath getPriHitedImgUrl{"extraHuman/criminal/human{}d.png"};
inline constexpr IdPath getNpcHeadUrl{"plat/npcpart/{}.png"};
inline constexpr IdPath getNpcBodyUrl{"plat/npcwhole/{}.png"};
inline constexpr IdPath getNpcNameImgUrl{"plat/naccompellation1/{}.png"};
inline constexpr IdPath getNpcName2ImgUrl{"plat/npccompellation/{}.png"};
inline constexpr PlainPath getNum23IconUrl{"figure/23/{}.png"};

// Titles, ranks and frames

inline constexpr IdPath getUserTitle2IconUrl{"player/court/headline/{}.png"};
inline constexpr IdPath getUserTitle3IconUrl{"player/court/jobbt/{}.png"};
inline constexpr IdPath getUserTitle4IconUrl{"player/court/jobbt/{}d.png"};
inline constexpr FramePath getUserFrame{"user/newFrame/{}.png"};
inline constexpr auto getUserFrameNew = getUserFrame;
inline constexpr FramePath getUserChatFrame{"user/chatFrame/{}.png"};
inline constexpr IdPath getTitleIconUrl{"headline/headline{}.png"};
inline constexpr IdPath getResIconUrl{"resIcon/{}.png"};
inline constexpr PlainPath getBtnIconUrl{"btn/{}.png"};
inline constexpr IdPath getDiscountImageUrl{"extra/extra_zhe{}.png"};

// Offices, visits, feasts, tasks and achievements

inline constexpr IdPath getAffairsBgUrl{"beijing/shiye/{}.jpg"};
inline constexpr IdPath getOfficeNameIconUrl{"government/compellation/{}.png"};
inline constexpr IdPath getOfficeName1IconUrl{"government/compellation1/{}.png"};
inline constexpr IdPath getUpTitleIconUrl{"government/risejob/{}.jpg"};
inline constexpr IdPath getUpTitleIconUrl1{"government/risejob/{}.png"};
inline constexpr IdPath getFindRoleImgUrl{"look/npc/{}.png"};
inline constexpr IdPath getFindSceneImgUrl{"look/for/{}.jpg"};
inline constexpr IdPath getFindTitleIconUrl{"look/houseName1/{}.png"};
inline constexpr IdPath getFindNameIconUrl{"look/npcName/{}.png"};
inline constexpr IdPath getFeastDeskTopUrl{"stage/backdrop/backdrop/bd{}1u.png"};
inline constexpr IdPath getFoodImageUrl{"stage/backdrop/table/edibles{}.png"};
inline constexpr IdPath getAchieveIcon{"achievement/achieve/{}.png"};
inline constexpr IdPath getAchieveIconUrl{"extra/chengjiu{}.png"};
inline constexpr IdPath getAchieveTipIconUrl{"hint/hint{}.png"};
inline constexpr IdPath getTaskIcon{"task/icon/{}.png"};
inline constexpr IdPath getWeeklyTaskIcon{"task/weeklyIcon/{}.png"};
inline constexpr IdPath getWeeklyTaskNewIcon{"task/weeklyIcon/newWeekIcon/{}.png"};
inline constexpr IdPath getDailyTaskIconUrl{"hint/duty/{}.png"};
inline constexpr IdPath getMiracleImgUrl{"hint/mystical/{}.png"};
inline constexpr PlainPath junJiChuSetNeedProperty{"imperialTask/{}.png"};
inline constexpr PlainPath junJiChuSetNeedBgProperty{"imperialTask/event/{}.png"};

// Events

inline constexpr IdPath getActivityIconUrl{"activity/act{}.png"};
inline constexpr IdPath getActivityTitleUrl{"activity/type{}.png"};
inline constexpr IdPath getNewActivityIconUrl{"activityNew/act{}.png"};
inline constexpr IdPath getNewActivityTitleUrl{"activityNew/type{}.png"};
inline constexpr IdPath getCsActivityIconUrl{"check/activity/act{}.png"};
inline constexpr IdPath getCsActivityTitleUrl{"check/activity/type{}.png"};
inline constexpr PairPath getActTitleUrl{"activity/{}/title{}.png"};
inline constexpr PairPath getActTitle2Url{"activity/{}/title_{}.png"};
inline constexpr PairPath getActBgUrl{"activity/{}/bg{}.jpg"};
inline constexpr IdPath getActRankImgUrl{"activity/rank{}.png"};
inline constexpr IdPath getfourWiseMenTitleUrl{"activity/5/title_{}.png"};
inline constexpr IdPath getWelTitleUrl{"activity/guanqun/{}.png"};
inline constexpr IdPath getHeroinesBtnImgUrl{"activity/12/btn{}.png"};
inline constexpr IdPath getHeroinesBtnPressImgUrl{"activity/12/btn{}_p.png"};
inline constexpr IdPath getNationalIcon{"activity/nationalDay/{}.png"};
inline constexpr IdPath getHouseHoldBuildBg{"activity/houseHold/placebg/{}.jpg"};
inline constexpr IdPath getHouseHoldBuildOverBg{"activity/houseHold/placebg/{}_over.png"};
inline constexpr IdPath getHouseHoldBuildTitle{"activity/houseHold/place/{}.png"};
inline constexpr IdPath getHouseHoldBuildTitle2{"activity/houseHold/title/{}.png"};
inline constexpr IdPath getServantWifeTitle{"activity/manDuel/title{}.png"};
inline constexpr IdPath getServantWifePaiQianTitle{"activity/manDuel/PaiQian{}.png"};
inline constexpr IdPath getServantWifeBest{"activity/manDuel/best{}.png"};
inline constexpr IdPath getServantWifeTotalTitle{"activity/manDuel/s2_{}.png"};
inline constexpr IdPath getServantWifebg{"activity/manDuel/item_mask{}.png"};
inline constexpr IdPath getServantWifeStarbg{"activity/manDuel/m_bg2_{}.jpg"};
inline constexpr IdPath getServantWifefightbg{"activity/manDuel/m_bg1_{}.jpg"};
inline constexpr IdPath getActDiceImgUrl{"actnew/se{}.png"};
inline constexpr IdPath getUnionBossFightImgUrl{"stage/union/unionboss/boss{}.png"};
inline constexpr auto getUnionBossImgUrl = getUnionBossFightImgUrl;
inline constexpr IdPath getSevenDaysAImgUrl{"sevenDays/a{}.png"};
inline constexpr IdPath getSevenDaysBImgUrl{"sevenDays/b{}.png"};
inline constexpr IdPath getSevenDaysCImgUrl{"sevenDays/c{}.png"};
inline constexpr IdPath getSevenDaysDImgUrl{"sevenDays/d{}.png"};
inline constexpr IdPath getSevenDaysEImgUrl{"sevenDays/e{}.png"};
inline constexpr IdPath getSevenDaysFImgUrl{"sevenDays/f{}.png"};
inline constexpr IdPath getFuncPreivewSysnameUrl{"funcPreview/f{}.png"};
inline constexpr IdPath getFuncPreivewIbgUrl{"funcPreview/ibg_{}.jpg"};

// Places, alliances, contests and mounts

inline constexpr IdPath getAcademyImgUrl{"academy/bg/{}.jpg"};
inline constexpr IdPath getPalaceAHengUrl{"palaceA/hname/h{}.png"};
inline constexpr IdPath getPalaceAShuUrl{"palaceA/bname/{}.png"};
inline constexpr UnionPath getUnionMenuBtnUrl{"newUnion/menuBtn/{}.png"};
inline constexpr UnionPath getUnionNumUrl{"newUnion/num/{}.png"};
inline constexpr UnionPath getUnionIconBgUrl{"newUnion/qz/{}.png"};
inline constexpr UnionPath getUnionIconUrl{"newUnion/icon/{}.png"};
inline constexpr IdPath getFightingBoss{"gravekeeper/bossicon/{}.png"};
inline constexpr IdPath getFightingBossImg{"gravekeeper/boss/{}.png"};
inline constexpr PairPath getBoxState{"gravekeeper/box/{}_{}.png"};
inline constexpr IdPath getGraveRankImg{"gravekeeper/rank{}.png"};
inline constexpr IdPath getRebelBossImg{"rebel/half/role{}.png"};
inline constexpr IdPath getRebelBossIcon{"rebel/icon/role{}.png"};
inline constexpr MountPath getRareAnimalImgUrl{"zhanma/zsImg/{}.png"};
inline constexpr IdPath getRareAnimalHalfIconUrl{"zhanma/zsHead/{}.png"};

// Paths that take some reckoning

/// The tier, 1 to 5, of an item's value; nothing for no value.
std::optional<int> countIconMeVal(const ArtId& value = {});
std::string countIconMeValUrl(const ArtId& value = {});
/// The small mark on an item has no default picture.
std::optional<std::string> getIconMeSpUrl(const ArtId& id = {});

/// 1 to 4 are force, intelligence, politics and charm, 5 is all of them and 6 two; any other gives the empty text.
std::string getBellePropertyIcon(double attribute);
std::string getAcademySkImgUrl(double skillLevel);

/// The heads of consorts lie among those of the wives, under their id plus this.
constexpr int getManHeadMaskValue() {
    return 300000;
}
std::string getHusbandHeadIconUrl(double id);
std::string getHusbandDressHeadIconUrl(const ArtId& skinId);

/// Whether the store, the server's switch and the player's VIP level allow the informal look of wives and consorts.
bool isOpenNoDress();
/// Both give the dressed look unless `isOpenNoDress`.
std::string getHusbandNodressDressImgUrl(const ArtId& skinId);
std::string getWifenodressDressImgUrl(const ArtId& skinId);

/// All skins of grade 1 share one backdrop.
std::string getServantBgUrl(const DressVO& skin);
std::string getWifeBgUrl(const DressVO& skin);
std::string getWifeRoomBgUrl(const DressVO& skin);
/// Every skin has a foreground of its own.
std::string getWifeFrontViewBgUrl(const DressVO& skin);

enum class ChestState { Default = 1, Open = 2, Empty = 3 };
std::string getRewardIcon1Url(double tier, ChestState state = ChestState::Default);

/// The title written across.
std::string getUserTitle1IconUrl(const ArtId& title);
/// The crown beside a name in the chat.
std::string getChatIconUrl(double level);
std::string getVipIconUrl(const ArtId& vip);
/// The small tag, which only VIP 9 and 10 have of their own.
std::string getVIPIcon(double vip);
/// For the ranks 1 to 3.
std::string getRankIconUrl(double rank);
/// A look of the home scene.
std::string getSkinImgUrl(double number);

}  // namespace kingdom::UICommon
