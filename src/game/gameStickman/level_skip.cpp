#include "game/gameStickman/level_skip.h"

#include "services/advert_proxies.h"
#include "services/commands/ad_command.h"
#include "services/commands/game_box_command.h"
#include "services/game_box_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr int kGameType = GameBoxProxy::kStickman;
constexpr int kRewardTimes = 1;
constexpr int kAsSkip = 1;

double getFail_SkipConf(int level) {
    const auto& box = dorv().getProxy<GameBoxProxy>();
    return box.getGuanConf(kGameType, level)[box.getGameGuideTy() == 2 ? "skip2" : "skip"].numberOr(0);
}

void claimAsSkip(int level, const Done& done) {
    dorv().command(GameBoxCommand::getGameLvRwd, kGameType, level, kRewardTimes, done, kAsSkip);
}

void meCom_LookAd(int level, const Done& done) {
    const auto finish = [done](bool ok) { ok ? done() : done.fail(); };
    dorv().command(AdCommand::com_doLookAd,
                   AdRecord{.ver = std::string(AdProxy::m_sVer_7_0),
                            .id = AdProxy::m_tabId_V7_0::_gameSkip,
                            .serId = level,
                            .sm_type = kGameType,
                            .sm_add = kRewardTimes,
                            .CS_Send_Back = [level](const Done& answered) { claimAsSkip(level, answered); },
                            .mMust_Call_Back = finish});
}

}  // namespace

SkipState getFail_SkipState(int level) {
    const double configured = getFail_SkipConf(level);
    if (configured == 0) return SkipState::None;
    if (configured != static_cast<int>(SkipState::AfterAdvert)) return SkipState::Direct;
    return dorv().getProxy<AdProxy>().isOpenLookAd_Ver_7_0() ? SkipState::AfterAdvert : SkipState::None;
}

void skipLevel(int level, const Done& done) {
    if (getFail_SkipState(level) == SkipState::AfterAdvert) return meCom_LookAd(level, done);
    claimAsSkip(level, done);
}

}  // namespace kingdom
