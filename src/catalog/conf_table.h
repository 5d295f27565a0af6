#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_tools.h"
#include "base/value.h"

namespace kingdom {

/// Key values as an index key spells them, "5" or "8_5", written without allocating.
class KeyText {
public:
    explicit KeyText(double value) { append(value); }
    KeyText(double value, double secondValue);

    std::string_view view() const { return {characters_, size_}; }

private:
    void append(double value);

    char characters_[56];  // two numbers of at most 24 characters
    std::size_t size_ = 0;
};

/// How a field's value stands in an index key; "" when it is neither a number nor a text.
std::string keyTextOf(ValueView field);

/// Tells every table that rows may have changed, so that the positions `ConfTable::positionsWith` kept are made afresh.
/// A `ValueEditor` calls it before each change, since it cannot tell whose rows it changes.
void noteChangeOfRows();

/// The rows of one configuration table and the positions of their keys.
/// The index holds positions, not rows: whatever a caller puts at a position is what its key finds afterwards.
/// Only key fields are indexed: a look-up by any other field finds nothing, however many rows hold the value.
/// Apart from the index, the table keeps the positions of every row by the value of any other field it is asked by,
/// made from the rows on the first such question after the last change of rows anywhere.
class ConfTable {
public:
    /// Takes the list `rows` and numbers them in `_id`. `index` is the table's index table; where it is absent or
    /// empty, the rows are indexed by `id`, as a table that names no other key is.
    ConfTable(Value&& rows, ValueView index);

    Value& rows() { return *rows_; }

    /// The row at the position that the index gives for `field` and `value`, or null.
    Value* row(std::string_view field, std::string_view value);

    /// Whether the index came with the table rather than being made from its rows.
    bool hasIndexTable() const { return hasIndexTable_; }
    /// The fields that the index holds entries for, sorted.
    std::vector<std::string> keyFields() const;
    /// Makes the index afresh from the rows, by each of `fields` alone; a later row with a value wins.
    void indexBy(const std::vector<std::string>& fields);

    /// The positions, in order, of the rows whose `field` holds a value spelt `value` (as `keyTextOf` spells it);
    /// empty where none does. They stand until the next `noteChangeOfRows`.
    const std::vector<std::size_t>& positionsWith(std::string_view field, std::string_view value);

private:
    using Positions = StringMap<std::size_t>;
    using PositionLists = StringMap<std::vector<std::size_t>>;

    std::shared_ptr<Value> rows_;
    StringMap<Positions> positions_;          // by field, then by value
    StringMap<PositionLists> positionsWith_;  // the same, of every row
    std::uint64_t positionsWithMadeAt_ = 0;   // the count of changes of rows they were made at
    bool hasIndexTable_ = false;
};

}  // namespace kingdom
