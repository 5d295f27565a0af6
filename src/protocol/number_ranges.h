#pragma once

#include <deque>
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

/// The numbers of the state that screens show or count with: the player's own record, power and VIP, the level, VIP
/// and power on other players' cards, the heroes' levels, experience, attributes, aptitudes and skills, the wives'
/// intimacy and experience, the counts of items, and the places and scores of the boards. A save or a scenario that
/// holds one outside its range is damaged; a server's answer that brings one leaves the old value standing.
std::span<const RangedNumber> shownNumbers();

/// The ranges of numbers by field, as the decoder checks them: two look-ups by index for a field of a record that has
/// ranges, and one for any other.
class NumberRanges {
public:
    /// A field that is no number of `record` is logged and left out.
    void declare(const tolmData::RecordType& record, std::string_view field, const WholeRange& range);
    void declare(std::span<const RangedNumber> numbers);

    /// The range of `field` of `record`, or null.
    const WholeRange* of(const tolmData::RecordType& record, const tolmData::Field& field) const {
        if (record.index >= byRecord_.size() || byRecord_[record.index].empty()) return nullptr;
        return byRecord_[record.index][record.indexOf(field)];
    }

    /// Logs, the first time only for each field, that `field` of `record` came outside its range and stays.
    void noteMisfit(const tolmData::RecordType& record, const tolmData::Field& field) const;

private:
    std::deque<WholeRange> ranges_;  // where the pointers below lead, which stay as more are declared
    std::vector<std::vector<const WholeRange*>> byRecord_;  // by record index, then by field index; empty for none
    mutable std::set<const tolmData::Field*> logged_;
};

}  // namespace kingdom
