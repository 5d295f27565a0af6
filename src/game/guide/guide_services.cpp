/*
 * Gathers the rules behind a player's first hours: which avatar ids belong to which group, which
 * guides a player has been shown on this device, what the questionnaire has earned and which
 * servers an old account may choose from. Shown guides live in the device's store and answers in
 * the state records, and both are read afresh at each call. The two reward methods end in
 * `showRewards`, which opens the reward view and passes the list through `AwardProxy`.
 * `loadOlderUserList` rewrites the server list held by `BanerProxy` and sets the flag that
 * `isOldUser` reports.
 */
#include "game/guide/guide_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "base/clocks.h"
#include "catalog/conf.h"
#include "catalog/guide_progress.h"
#include "catalog/lang.h"
#include "catalog/things.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "gameui/figures/art_paths.h"
#include "protocol/records/welfare.h"
#include "protocol/state_tree.h"
#include "services/award_proxy.h"
#include "services/baner_proxy.h"
#include "services/player_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

// The groups share one run of ids, 3001 to 3018, with both ends of each range included. 3001 and
// 3002 answer to `isVip9Icon` and 3005 to 3009 to `isCustomIcon`; what is left, 3003, 3004 and
// 3010 to 3018, falls to `isVip10Icon`.
constexpr int kFirstVipIcon = 3001;
constexpr int kLastVip9Icon = 3002;
constexpr int kFirstCustomIcon = 3005;
constexpr int kLastCustomIcon = 3009;
constexpr int kLastVipIcon = 3018;

constexpr std::string_view kShownGuidesKey = "yindao";
constexpr std::size_t kQuestionsForReward = 4;

struct BuildingHighlight {
    int building;
    Rect area;
};

constexpr std::array<BuildingHighlight, 11> kFirstCitySkin{{{10005, {240, 770, 180, 170}},
                                                            {10007, {290, 660, 350, 220}},
                                                            {10008, {248, 535, 290, 196}},
                                                            {10009, {387, 861, 312, 226}},
                                                            {10019, {322, 564, 428, 288}},
                                                            {10051, {0, 487, 520, 268}},
                                                            {10053, {273, 411, 220, 230}},
                                                            {10054, {420, 792, 180, 220}},
                                                            {10057, {340, 990, 180, 220}},
                                                            {10058, {300, 770, 200, 170}},
                                                            {10060, {400, 810, 170, 310}}}};

/// The guides shown to every player of this device. Anything but a list counts as empty.
Value guideShuoming() {
    const ParsedValue stored = parseValue(dorv().director().store().getString(kShownGuidesKey, "[]"));
    return stored.view().isList() ? *stored.value : Value::array();
}

double uid() {
    return dorv().getProxy<PlayerProxy>().uid();
}

const RecordList<SCT_fuli_questions>& answerData() {
    return dorv().state().get(sc::fuli.questions);
}

// `awards` is filled before the event goes out, so a handler that reads the field finds the same
// list that the event carries. An empty list still opens the view.
void showRewards(const std::vector<Reward>& rewards, const std::function<void()>& onClose) {
    std::vector<ShownReward> list;
    list.reserve(rewards.size());
    for (const Reward& reward : rewards) list.push_back({reward, UICommon::getIconUrl(reward.id)});
    auto& award = dorv().getProxy<AwardProxy>();
    dorv().show(kShopRewardsView, onClose, lang("manor.jlBtn"));
    award.awards = list;
    award.update(showRewardsItem, list);
}

}  // namespace

std::vector<int> GuideServices::vipItems() {
    // Both ends count, hence the 1: 3018 - 3001 + 1 = 18 ids.
    std::vector<int> ids(kLastVipIcon - kFirstVipIcon + 1);
    std::iota(ids.begin(), ids.end(), kFirstVipIcon);
    return ids;
}

bool GuideServices::isVIPIcon(int id) {
    return id >= kFirstVipIcon && id <= kLastVipIcon;
}

bool GuideServices::isVip9Icon(int id) {
    return id >= kFirstVipIcon && id <= kLastVip9Icon;
}

bool GuideServices::isVip10Icon(int id) {
    return isVIPIcon(id) && !isVip9Icon(id) && !isCustomIcon(id);
}

bool GuideServices::isCustomIcon(int id) {
    return id >= kFirstCustomIcon && id <= kLastCustomIcon;
}

// The table holds places for city skin 1 only: building 10051 gives {0, 487, 520, 268} with skin 1
// and nothing with skin 2.
std::optional<Rect> GuideServices::citySkinBuildGuide(int citySkin, int building) {
    for (const BuildingHighlight& highlight : kFirstCitySkin) {
        if (citySkin == 1 && highlight.building == building) return highlight.area;
    }
    return std::nullopt;
}

// The stored list is shared by all players of the device, so the guide and the player must both
// match within one entry.
bool GuideServices::getIsYinDaoGuo(int guideId) const {
    const Value entries = guideShuoming();
    return std::any_of(entries.begin(), entries.end(), [guideId](ValueView entry) {
        return entry["id"].number() == guideId && entry["uid"].number() == uid();
    });
}

// Reads the whole list, appends and writes it all back. A repeated call adds a second equal entry,
// which `getIsYinDaoGuo` answers just as it does one.
void GuideServices::setYinDaoLe(int guideId) {
    Value entries = guideShuoming();
    entries.push_back({{"id", guideId}, {"uid", uid()}});
    dorv().director().store().setString(kShownGuidesKey, ValueView(entries).json());
}

ValueView GuideServices::getAnswerConf(int id) const {
    return getConf("questions", "id", id);
}

ValueView GuideServices::getAnswerJumpRwdConf(int id) const {
    return getConf("questionsJumpRwd", "id", id);
}

bool GuideServices::isAnswer(int questionId) const {
    for (const SCT_fuli_questions& question : answerData()) {
        // A question without a record falls through to true; only a record with an empty answer
        // gives false.
        if (question.id == questionId && question.answer.empty()) return false;
    }
    return true;
}

// `onDone` runs at once when there is nothing to show yet; otherwise it goes to the reward view as
// its closing callback. Only the first range counts, even if more are given.
void GuideServices::getAllAnswerRwd(const std::function<void()>& onDone,
                                    const std::vector<QuestionRange>& ranges) const {
    const auto& answers = answerData();
    // The fourth question is the fourth record, index 3, whatever its id. The size has to be
    // tested before that record is read.
    if (ranges.empty() || answers.size() < kQuestionsForReward || answers[kQuestionsForReward - 1].answer.empty()) {
        if (onDone) onDone();
        return;
    }
    std::vector<Reward> rewards;
    for (const SCT_fuli_questions& question : answers) {
        if (question.answer.empty() || question.id < ranges[0].start || question.id > ranges[0].ends) continue;
        // The answer is part of the column's name: an answer "2" reads the column "reward2". Of
        // the rewards found there only the first is given.
        const std::vector<Reward> earned = readRewards(getAnswerConf(toInt(question.id))["reward" + question.answer]);
        if (!earned.empty()) rewards.push_back(earned.front());
    }
    showRewards(rewards, onDone);
}

void GuideServices::getLastSceneRwd(const std::function<void()>& onClose) const {
    showRewards(openingStoryReward(), onClose);
}

// An empty list clears the flag and leaves the servers as they are. Otherwise all continents are
// emptied and the account's servers are put under the continent chosen at the moment, so the flag
// can be true with no server listed if none of them is known.
void GuideServices::loadOlderUserList(const std::vector<OlderUser>& list) {
    isOldUser_ = !list.empty();
    if (!isOldUser_) return;
    auto& baner = dorv().getProxy<BanerProxy>();
    baner.allList.clear();
    // Taken after `clear`, which would otherwise destroy the entry that this refers to.
    auto& servers = baner.allList[baner.chooseContinent];
    for (const OlderUser& user : list) {
        std::optional<ListedServer> server = baner.getServerByID(user.server);
        if (!server) continue;
        server->inTime = std::floor(dorv().director().clocks().deviceTime());
        server->userName = server->userID = user.name;  // the old list has no ids
        server->userPower = user.shili;
        // Keyed by server, so a later entry for the same server replaces the earlier one.
        servers[server->id] = *server;
    }
}

ValueView GuideServices::getSensitiveWordsConf() const {
    return getConf("filter");
}

}  // namespace kingdom
