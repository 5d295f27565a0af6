#pragma once

#include <map>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "base/number.h"
#include "protocol/descriptor.h"

namespace kingdom {

/// A number of a record, wherever the record lies, and where it must lie.
struct RangedNumber {
    const tolmData::RecordType* record = nullptr;
    std::string_view field;
    WholeRange range;
};

/// The numbers of the state that screens show or count with: the player's own record, power and VIP, the heroes' and
/// wives' levels and experience, and the counts of items. A save or a scenario that holds one outside its range is
/// damaged; a server's answer that brings one leaves the old value standing.
std::span<const RangedNumber> shownNumbers();

/// The ranges of numbers by field, as the decoder checks them. A field that no range covers costs one look-up of its
/// record's index.
class NumberRanges {
public:
    /// A field that is no number of `record` is logged and left out.
    void declare(const tolmData::RecordType& record, std::string_view field, const WholeRange& range);
    void declare(std::span<const RangedNumber> numbers);

    /// The range of `field` of `record`, or null.
    const WholeRange* of(const tolmData::RecordType& record, const tolmData::Field& field) const {
        if (record.index >= ranged_.size() || !ranged_[record.index]) return nullptr;
        const auto found = ranges_.find(&field);
        return found == ranges_.end() ? nullptr : &found->second;
    }

    /// Logs, the first time only for each field, that `field` of `record` came outside its range and stays.
    void noteMisfit(const tolmData::RecordType& record, const tolmData::Field& field) const;

private:
    std::vector<bool> ranged_;  // by record index: whether any field of it has a range
    std::map<const tolmData::Field*, WholeRange> ranges_;
    mutable std::set<const tolmData::Field*> logged_;
};

}  // namespace kingdom
