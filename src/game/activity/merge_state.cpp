/*
 * Reads the blocks of the server-merge event where they lie in the shared state, so a getter
 * answers with what is there at the time of the call. Pointers, references and the tiers inside a
 * `Ladder` point into that state. Only the flag for fresh wheel results is kept here: a
 * subscription made on construction sets it, `beginDraw` lowers it, and `endDraw` reads and lowers
 * it.
 */
#include "game/activity/merge_state.h"

#include "protocol/records/recharge_events.h"
#include "protocol/records/rush_events.h"
#include "protocol/records/spending_rewards.h"
#include "services/shortcuts.h"

namespace kingdom {
namespace {

/// The block, if it has come with its configuration.
template <class Block>
const Block* configured(const StateKey<Block>& key) {
    // Finding the block is not enough, as it can be there before its `cfg` has come. Without the
    // second test, callers would take unset tiers for real ones.
    const Block* block = dorv().state().find(key);
    return block && wasReceived(*block, &Block::cfg) ? block : nullptr;
}

template <class Block>
std::optional<Ladder> ladderOf(const StateKey<Block>& key) {
    const Block* block = configured(key);
    if (!block) return std::nullopt;
    // The tiers are bound by reference while `cons` and `rwd` are copied, so a ladder held across
    // an update could pair new tiers with old progress.
    return Ladder{block->cfg.info.id, block->cfg.rwd, block->cons, block->rwd};
}

}  // namespace

MergeState::MergeState() {
    dorv().state().subscribe(sc::CombinedSevZP.msg_win, *this, [this] { resultsAreFresh_ = true; });
}

std::vector<double> MergeState::heFuInfo() const {
    std::vector<double> ids;
    for (const auto& entry : stateOf(sc::CombinedSev.info).actID) ids.push_back(entry.id);
    return ids;
}

const SCT_Scbcscfg* MergeState::heFuChongBangCfg() const {
    const auto* race = configured(sc::cbhuodong.combinedSev);
    return race ? &race->cfg : nullptr;
}

const SCT_Scbrid& MergeState::heFuMyCSevcbRid() const {
    return stateOf(sc::cbhuodong.myCombinedSevRid);
}

const RecordList<SCT_Scblist>& MergeState::heFuChongBangCblist() const {
    return stateOf(sc::cbhuodong.combinedSevlist);
}

std::optional<Ladder> MergeState::ladder(double id) const {
    if (id == MergeId::recharge) return ladderOf(sc::czhuodong.combinedSevday);
    if (id == MergeId::rechargeTotal) return ladderOf(sc::czhuodong.combinedSevtotal);
    if (id == MergeId::rechargeDays) return ladderOf(sc::czhuodong.combinedSevleitian);
    if (id == MergeId::login) return ladderOf(sc::xshuodong.CombinedSevDL);
    if (id == MergeId::gems) return ladderOf(sc::CombinedSevXH.CombinedSevXHDay);
    if (id == MergeId::gemsTotal) return ladderOf(sc::CombinedSevXH.CombinedSevXHtotal);
    if (id == MergeId::gemsDays) return ladderOf(sc::CombinedSevXH.CombinedSevXHleitian);
    return std::nullopt;
}

// Unlike `ladder`, this does not wait for the configuration: the block is returned as soon as it
// exists, even if its `cfg` has not been received.
const SCT_scombinedSevday* MergeState::heFuChongZhiEveryDay() const {
    return dorv().state().find(sc::czhuodong.combinedSevday);
}

const SCT_scombinedSevday* MergeState::heFuGemDay() const {
    return dorv().state().find(sc::CombinedSevXH.CombinedSevXHDay);
}

const SCT_Scomsevcfg* MergeState::heFuDLcfg() const {
    const auto* block = configured(sc::xshuodong.CombinedSevDL);
    return block ? &block->cfg : nullptr;
}

const SCT_CSevzp_Cfg& MergeState::heFuZhuanPanCfg() const {
    return stateOf(sc::CombinedSevZP.cfg);
}

const SCT_CSevzp_info& MergeState::heFuZhuanPanInfo() const {
    return stateOf(sc::CombinedSevZP.info);
}

const RecordList<SCT_CSevzp_zmd>& MergeState::heFuZhuanPanZmd() const {
    return stateOf(sc::CombinedSevZP.zmd);
}

const RecordList<SCT_CSevzp_msg_win>& MergeState::heFuZhuanPanMsgWin() const {
    return stateOf(sc::CombinedSevZP.msg_win);
}

void MergeState::endDraw() {
    // Results that came since `beginDraw` have raised the flag and stay. The flag is lowered
    // either way, so a second call with no new results in between empties the list.
    if (!std::exchange(resultsAreFresh_, false)) dorv().state().get(sc::CombinedSevZP.msg_win).clear();
}

const SCT_Csevxg_cfg* MergeState::heFuXGcfg() const {
    return dorv().state().find(sc::CombinedSevXG.cfg);
}

const RecordList<SCT_Csevxg_giftStatus>& MergeState::heFuXGinfo() const {
    return stateOf(sc::CombinedSevXG.info).giftStatus;
}

}  // namespace kingdom
