#include "protocol/number_ranges.h"

#include <array>

#include <fmt/core.h>

#include "base/log.h"
#include "protocol/records/basics.h"
#include "protocol/records/hero.h"
#include "protocol/records/player_card.h"
#include "protocol/records/ranking.h"
#include "protocol/records/user.h"
#include "protocol/records/wife.h"

namespace kingdom {
namespace {

/// Far above the top of the ladders of official ranks and of VIP levels, and low enough to print in full.
inline constexpr WholeRange kRank{0, 10'000, "rank"};
inline constexpr WholeRange kVipLevel{0, 1'000, "VIP level"};
/// A player's id, which servers give out far beyond an `int`.
inline constexpr WholeRange kPlayerId{0, whole::kMostExact, "player id"};
/// A look, a setting, a title, a head or a frame: an id or a small count, 0 for none.
inline constexpr WholeRange kChoice = whole::count();
/// Of a board's row: points won, or lost, on a board that counts losses too.
inline constexpr WholeRange kScore{-whole::kMostExact, whole::kMostExact, "score"};

std::vector<RangedNumber> listShownNumbers() {
    const tolmData::RecordType* user = &SCT_UserInfo::kType;
    const tolmData::RecordType* hero = &SCT_HeroInfo::kType;
    const tolmData::RecordType* wife = &SCT_WifeInfo::kType;
    const tolmData::RecordType* card = &SCT_fUserInfo::kType;
    // The campaign's position (`bmap`, `smap`) has the campaign's own ranges.
    std::vector<RangedNumber> numbers{
        {user, "uid", kPlayerId},
        {user, "job", kChoice},
        {user, "sex", kChoice},
        {user, "level", kRank},
        {user, "exp", whole::amount},
        {user, "vip", kVipLevel},
        {user, "cashbuy", whole::amount},
        {user, "step", whole::count()},
        {user, "guide", whole::count()},
        {user, "chenghao", kChoice},
        {user, "cash", whole::amount},
        {user, "coin", whole::amount},
        {user, "food", whole::amount},
        {user, "army", whole::amount},
        {user, "mmap", whole::count()},
        {user, "mkill", whole::amount},
        {user, "voice", kChoice},
        {user, "music", kChoice},
        {user, "regtime", whole::timeStamp},
        {user, "maxch", whole::count()},
        {user, "headType", kChoice},
        {user, "headId", kChoice},
        {user, "head", kChoice},
        {user, "frame", kChoice},
        {user, "chatframe", kChoice},
        {&SCT_SCvipexp::kType, "vip", kVipLevel},
        // Another player's card, as chat rows and rankings show it.
        {card, "level", kRank},
        {card, "vip", kVipLevel},
        {card, "shili", whole::amount},
        {hero, "level", whole::count()},
        {hero, "senior", whole::count()},
        {hero, "class_level", whole::count()},
        {hero, "exp", whole::amount},
        {hero, "zzexp", whole::amount},
        {hero, "pkexp", whole::amount},
        // Levels rise one at a time up to a mark: one so large or so far below zero that adding one leaves it as it
        // was would never reach the mark.
        {&SCT_EpSkilInfo::kType, "level", whole::count()},
        {&SCT_SkilInfo::kType, "level", whole::count()},
        {&SCT_SskilInfo::kType, "level", whole::count()},
        {wife, "love", whole::amount},
        {wife, "flower", whole::amount},
        {wife, "exp", whole::amount},
        // Of the bag, and of what is given and paid, which screens show beside it.
        {&SCT_ItemInfo::kType, "count", whole::amount},
        // A row of a board and the player's own line, which every board of the events shows: the place, from 1, or 0
        // for none.
        {&SCT_Scblist::kType, "rid", whole::count()},
        {&SCT_Scblist::kType, "score", kScore},
        {&SCT_Scblist::kType, "uid", kPlayerId},
        {&SCT_Scbrid::kType, "rid", whole::count()},
        {&SCT_Scbrid::kType, "score", kScore},
    };
    // The four attributes: of the player, of a player's card and of a child (`FourEp`), and of a hero, with the
    // hero's aptitudes and the parts of both (`fourEps`).
    for (const tolmData::RecordType* attributes : {&SCT_FourEp::kType, &SCT_fourEps::kType}) {
        for (const std::string_view field : {"e1", "e2", "e3", "e4"})
            numbers.push_back({attributes, field, whole::amount});
    }
    return numbers;
}

}  // namespace

std::span<const RangedNumber> shownNumbers() {
    static const std::vector<RangedNumber> numbers = listShownNumbers();
    return numbers;
}

void NumberRanges::declare(const tolmData::RecordType& record, std::string_view field, const WholeRange& range) {
    const tolmData::Field* found = record.find(field);
    if (!found || found->type != tolmData::TYPE::Number) {
        logError("SCT_{} has no number \"{}\" to give a range", record.name, field);
        return;
    }
    if (byRecord_.size() <= record.index) byRecord_.resize(record.index + 1);
    std::vector<const WholeRange*>& fields = byRecord_[record.index];
    fields.resize(record.fields.size());
    fields[record.indexOf(*found)] = &ranges_.emplace_back(range);
}

void NumberRanges::declare(std::span<const RangedNumber> numbers) {
    for (const RangedNumber& number : numbers) declare(*number.record, number.field, number.range);
}

void NumberRanges::noteMisfit(const tolmData::RecordType& record, const tolmData::Field& field) const {
    if (!logged_.insert(&field).second) return;
    const WholeRange* range = of(record, field);
    logWarning("{}, and the value before stays; more such values of it go unlogged",
               outOfRange(fmt::format("SCT_{}.{}", record.name, field.name), *range));
}

}  // namespace kingdom
