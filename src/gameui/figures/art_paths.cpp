/*
 * Builds the art paths that need a decision or some arithmetic before a number goes into the
 * pattern. Levels and values are sorted into bands by searching small tables, and ids are shifted
 * by an offset through `movedId`. Where a picture has two looks, the choice is read from the
 * switches and the player's data on each call. No answer is kept here, so the same argument can
 * give another path once those data change.
 */
#include "gameui/figures/art_paths.h"

#include <algorithm>
#include <iterator>

#include "protocol/records/user.h"
#include "services/dress_proxy.h"
#include "services/player_proxy.h"
#include "services/switch_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::UICommon {
namespace {

// Both number tables must stay in ascending order, because they are searched by halves. A start
// belongs to the tier it opens, an end to the band it closes.
constexpr double kValueTierStarts[] = {100, 200, 1000, 2000};
constexpr double kSkillBandEnds[] = {5, 10, 15};
constexpr double kRankIconsBefore = 90;  // rank 1's is "extra91"

constexpr const char* kAttributeIcons[] = {
    "shuxingxiangqing_wuli",   "shuxingxiangqing_zhihui",   "shuxingxiangqing_zhengzhi",
    "shuxingxiangqing_meigui", "kapai_shuxing_quanshuxing", "kapai_shuxing_shuangshuxing",
};

const GobalSwitchProxy& switches() {
    return dorv().getProxy<GobalSwitchProxy>();
}

std::string skinBackdrop(std::string_view pattern, const DressVO& skin) {
    // The grade names the folder. At grade 1 the id is ignored and the file is skinBg1; at grade 3
    // the skin 1042 gives "3/skinBg1042.jpg".
    return artPath(pattern, skin.step, skin.step == 1 ? ArtId(1) : ArtId(skin.id).asId());
}

/// Some pictures lie under their id plus a number. What is no id must not land on another's picture that way.
ArtId movedId(const ArtId& id, double by) {
    // Without the test, an offset of 300000 would turn -1 into 299999, which looks like an id.
    return id.isId() ? ArtId(id.number() + by) : id.asId();
}

}  // namespace

std::optional<int> countIconMeVal(const ArtId& value) {
    if (!value.exists()) return std::nullopt;
    // Finds the first start above the value: 99 gives tier 1, 100 gives 2, 1999 gives 4 and 2000
    // gives 5.
    const auto* next = std::upper_bound(std::begin(kValueTierStarts), std::end(kValueTierStarts), value.number());
    return 1 + static_cast<int>(next - kValueTierStarts);
}

std::string countIconMeValUrl(const ArtId& value) {
    return getIconMeValUrl(countIconMeVal(value));
}

std::optional<std::string> getIconMeSpUrl(const ArtId& id) {
    if (!id.isId()) return std::nullopt;
    return artPath("package/meSp/{}.png", id);
}

std::string getBellePropertyIcon(double attribute) {
    const int number = toInt(attribute);
    if (number < 1 || number > std::ssize(kAttributeIcons)) return {};
    return artPath("hero/icon_yingxiong_{}.png", kAttributeIcons[number - 1]);
}

std::string getAcademySkImgUrl(double skillLevel) {
    // Finds the first end not below the level: 5 is still band 1, 6 is band 2, and 16, past the
    // last end, is band 4.
    const auto* band = std::lower_bound(std::begin(kSkillBandEnds), std::end(kSkillBandEnds), skillLevel);
    return artPath("hero/jn/{}.png", 1 + (band - kSkillBandEnds));
}

std::string getHusbandHeadIconUrl(double id) {
    // Consorts are no rows of the table of wives, so their heads keep their paths whether or not the art has them.
    return IdPath{getWifeHeadIconUrl.pattern}(movedId(id, getManHeadMaskValue()));
}

/// Given as a number or as a numeric text, like the other path operations.
std::string getHusbandDressHeadIconUrl(const ArtId& skinId) {
    return getWifeheadDressImgUrl(movedId(skinId, getManHeadMaskValue()));
}

bool isOpenNoDress() {
    // This setting decides alone, before the user record is needed.
    if (Config().channelRes == "1") return true;
    const SCT_UserInfo* user = dorv().getProxy<PlayerProxy>().user();
    if (!user) return false;

    // 0 hides it from nobody, 1 from everybody, and more from those below that VIP level.
    const ValueView hide = switches().getSwitch("isHideNoDress");
    // A switch that the server does not send hides nothing, whereas one without a readable number
    // counts as 1 and hides the look from everybody.
    if (!hide.exists()) return true;
    const double leastVip = hide.numberOr(1);
    // With 5, VIP 4 is refused and VIP 5 allowed. A value of 1 fails both tests.
    return leastVip == 0 || (leastVip > 1 && user->vip >= leastVip);
}

std::string getHusbandNodressDressImgUrl(const ArtId& skinId) {
    return isOpenNoDress() ? IdPath{"husband/skinNodress/{}.png"}(skinId) : getHusbandDressDressImgUrl(skinId);
}

std::string getWifenodressDressImgUrl(const ArtId& skinId) {
    return isOpenNoDress() ? IdPath{"dress/wifenodress/{}.png"}(skinId) : getWifefullDressImgUrl(skinId);
}

std::string getServantBgUrl(const DressVO& skin) {
    return skinBackdrop("dress/scenceBg/servant/{}/skinBg{}.jpg", skin);
}

std::string getWifeBgUrl(const DressVO& skin) {
    return skinBackdrop("dress/scenceBg/wife/{}/skinBg{}.jpg", skin);
}

std::string getWifeRoomBgUrl(const DressVO& skin) {
    return skinBackdrop("dress/scenceBg/wifeRoom/{}/skinBg{}.jpg", skin);
}

std::string getWifeFrontViewBgUrl(const DressVO& skin) {
    return artPath("dress/scenceBg/wife/{}/skinBg{}_front.png", skin.step, ArtId(skin.id).asId());
}

std::string getRewardIcon1Url(double tier, ChestState state) {
    const char* look = state == ChestState::Open ? "open" : state == ChestState::Empty ? "empty" : "default";
    return artPath("imperialCollege/box/case{}_{}.png", tier < 1 ? 1 : tier - 1, look);
}

std::string getUserTitle1IconUrl(const ArtId& title) {
    const bool isNew = switches().getSwitch("isShowNewTitle").isSet();
    return artPath(isNew ? "package/itemicon/{}_1.png" : "package/itemicon/{}.png", title.asId());
}

std::string getChatIconUrl(double level) {
    // The outer range must be tested first, since the later tests have no lower bound. Levels 4 to
    // 6 give 1, 7 to 9 give 2, 10 to 12 give 3.
    const int crown = level < 4 || level > 12 ? 4 : level <= 6 ? 1 : level <= 9 ? 2 : 3;
    return artPath("chat/icon_{}.png", crown);
}

std::string getVipIconUrl(const ArtId& vip) {
    const SCT_SCbanben* versions = dorv().getProxy<PlayerProxy>().banben();
    // Either sign is enough; without a version record the switch decides alone.
    const bool isNew = switches().isNewVip() == 2 || (versions && versions->vipver != 1);
    // Here the suffix marks the old look, the reverse of `getUserTitle1IconUrl`.
    return artPath(isNew ? "vip/vip{}.png" : "vip/vip{}_1.png", vip);
}

std::string getVIPIcon(double vip) {
    return artPath("role/t_v{}.png", vip == 9 || vip == 10 ? vip : 0);
}

std::string getRankIconUrl(double rank) {
    return artPath("extra/extra{}.png", movedId(rank, kRankIconsBefore));
}

std::string getSkinImgUrl(double number) {
    // The extra 0 pads to two digits: 5 gives "205.jpg" and 12 gives "212.jpg".
    return artPath(number < 10 ? "homeSkin/20{}.jpg" : "homeSkin/2{}.jpg", number);
}

}  // namespace kingdom::UICommon
