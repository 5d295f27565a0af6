/*
 * Finds the rows of a configuration table by field and value, through two sets of positions. The
 * constructor fills the first from the index table, or through `indexBy` when that yields no
 * entry, and `row` reads it. `positionsWith` makes the second on demand, one field at a time, and
 * drops it once the shared count of changes has moved. Look-ups compare text exactly, so a caller
 * must spell a value as `KeyText` does.
 */
#include "catalog/conf_table.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <iterator>

#include <nlohmann/json.hpp>

#include "base/number.h"

namespace kingdom {
namespace {

/// What a table is keyed by when nothing says otherwise.
constexpr std::string_view kDefaultKeyField = "id";

/// Changes of rows so far, as `noteChangeOfRows` counts them. Atomic, since the built-in server may run on a thread
/// of its own.
std::atomic<std::uint64_t> changesOfRows = 0;

/// Where the values begin in an index key: after "quest_type_" in "quest_type_7", after "id_" in "id_8_5".
/// 0 when it does not end in numbers.
std::size_t startOfValues(std::string_view key) {
    // Searching from the last letter keeps digits that belong to the field's name: "lv2_7" splits
    // into "lv2" and "7", not "lv" and "2_7".
    const std::size_t lastLetter = key.find_last_not_of("0123456789_");
    const std::size_t separator = lastLetter == std::string_view::npos ? lastLetter : key.find('_', lastLetter);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

KeyText::KeyText(double value, double secondValue) {
    append(value);
    characters_[size_++] = '_';
    append(secondValue);
}

void KeyText::append(double value) {
    char* start = characters_ + size_;
    // A whole number is written as an integer, so 8.0 gives "8" as index keys have it, while 2.5
    // stays "2.5".
    const std::int64_t whole = toInt64(value);
    const auto written = static_cast<double>(whole) == value ? std::to_chars(start, std::end(characters_), whole)
                                                             : std::to_chars(start, std::end(characters_), value);
    size_ = static_cast<std::size_t>(written.ptr - characters_);
}

void noteChangeOfRows() {
    // One count serves all tables, so a change in one makes the others drop their lists too.
    // Relaxed order suffices for counting but does not order the changes of the rows themselves
    // between threads.
    changesOfRows.fetch_add(1, std::memory_order_relaxed);
}

std::string keyTextOf(ValueView field) {
    const auto number = field.number();
    // The number 5 and the text "5" both give "5", so either finds the same rows.
    return number ? std::string(KeyText(*number).view()) : field.textOr("");
}

ConfTable::ConfTable(Value&& rows, ValueView index) : rows_(std::make_shared<Value>(std::move(rows))) {
    for (std::size_t position = 0; position < rows_->size(); ++position) (*rows_)[position]["_id"] = position;
    for (const auto& [key, position] : index.fields()) {
        const std::size_t values = startOfValues(key);
        // Skips keys without a value part and entries whose position is negative or no number.
        if (values == 0 || position.intOr(-1) < 0) continue;
        positions_[std::string(key.substr(0, values - 1))].emplace(key.substr(values), position.intOr(0));
    }
    hasIndexTable_ = !positions_.empty();
    // Also reached when an index table came but none of its entries could be used.
    if (!hasIndexTable_) indexBy({std::string(kDefaultKeyField)});
}

Value* ConfTable::row(std::string_view field, std::string_view value) {
    const auto byField = positions_.find(field);
    if (byField == positions_.end()) return nullptr;
    const auto entry = byField->second.find(value);
    // Positions from an index table are not checked against the rows when loaded, so one past the
    // end is caught here.
    if (entry == byField->second.end() || !rows_->is_array() || entry->second >= rows_->size()) return nullptr;
    return &(*rows_)[entry->second];
}

std::vector<std::string> ConfTable::keyFields() const {
    std::vector<std::string> fields;
    for (const auto& entry : positions_) fields.push_back(entry.first);
    std::sort(fields.begin(), fields.end());
    return fields;
}

void ConfTable::indexBy(const std::vector<std::string>& fields) {
    positions_.clear();
    const ValueView rows(*rows_);
    for (const std::string& field : fields) {
        // Makes the entry even if no row has the field, so `keyFields` names it all the same.
        Positions& positions = positions_[field];
        for (std::size_t position = 0; position < rows.size(); ++position) {
            std::string value = keyTextOf(rows[position][field]);
            if (!value.empty()) positions[std::move(value)] = position;
        }
    }
}

const std::vector<std::size_t>& ConfTable::positionsWith(std::string_view field, std::string_view value) {
    static const std::vector<std::size_t> kNone;
    const std::uint64_t changes = changesOfRows.load(std::memory_order_relaxed);
    if (changes != positionsWithMadeAt_) {
        positionsWith_.clear();
        positionsWithMadeAt_ = changes;
    }
    auto byField = positionsWith_.find(field);
    if (byField == positionsWith_.end()) {
        byField = positionsWith_.emplace(std::string(field), PositionLists()).first;
        const ValueView rows(*rows_);
        for (std::size_t position = 0; position < rows.size(); ++position) {
            std::string key = keyTextOf(rows[position][field]);
            // Unlike `indexBy`, keeps every row with the value: three rows of type 2 at 0, 4 and 5
            // give the list 0, 4, 5.
            if (!key.empty()) byField->second[std::move(key)].push_back(position);
        }
    }
    const auto entry = byField->second.find(value);
    return entry == byField->second.end() ? kNone : entry->second;
}

}  // namespace kingdom
