#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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

/// The rows of one configuration table and the positions of their keys.
/// The index holds positions, not rows: whatever a caller puts at a position is what its key finds afterwards.
class ConfTable {
public:
    /// Takes the list `rows` and numbers them in `_id`. `index` is the table's index table, or absent.
    ConfTable(Value&& rows, ValueView index);

    Value& rows() { return *rows_; }

    /// The last row whose `field` holds `value`, or null. A field that the index table lacks is indexed on first use.
    Value* row(std::string_view field, std::string_view value);

private:
    using Positions = StringMap<std::size_t>;

    const Positions& positionsBy(std::string_view field);

    std::shared_ptr<Value> rows_;
    StringMap<Positions> positions_;  // by field, then by value
};

}  // namespace kingdom
