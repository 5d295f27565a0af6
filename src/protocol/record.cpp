/*
 * Stores the rows of record lists and the JSON of `any` fields. A list knows its rows only by
 * their descriptor, so making and copying one goes through descriptor functions. An `any` field
 * keeps its JSON text as the truth, and the first view parses it into a cache.
 */
#include "protocol/record.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/number.h"
#include "protocol/descriptor.h"
#include "protocol/encoder.h"

namespace kingdom {

RecordListBase::RecordListBase(const tolmData::RecordType& rowType) noexcept : rowType_(&rowType) {}
RecordListBase::RecordListBase(RecordListBase&& other) noexcept = default;
RecordListBase::~RecordListBase() = default;

RecordListBase::RecordListBase(const RecordListBase& other) : rowType_(other.rowType_) {
    rows_.reserve(other.size());
    // Each row is made anew and then filled, so the two lists share no records.
    for (const auto& row : other.rows_) tolmData::copyRecord(*rowType_, insertRow(size()), row.get());
}

RecordListBase& RecordListBase::operator=(const RecordListBase& other) {
    // The copy is complete before the old rows go, so a throw midway leaves this list unchanged.
    if (this != &other) *this = RecordListBase(other);
    return *this;
}

RecordListBase& RecordListBase::operator=(RecordListBase&& other) noexcept = default;

void RecordListBase::clear() {
    rows_.clear();
}

void RecordListBase::erase(std::size_t index, std::size_t count) {
    if (index >= size()) return;
    const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(index);
    // With 5 rows, index 3 and count 10, min(10, 2) removes the last two.
    rows_.erase(first, first + static_cast<std::ptrdiff_t>(std::min(count, size() - index)));
}

void* RecordListBase::insertRow(std::size_t index) {
    const auto at = rows_.begin() + static_cast<std::ptrdiff_t>(std::min(index, size()));
    return rows_.insert(at, tolmData::newRecord(*rowType_))->get();
}

void RecordListBase::sortRows(bool (*less)(const void*, const void*, const void*), const void* context) {
    // Only the pointers are reordered, so a reference taken before the sort still names the same
    // record.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const auto& left, const auto& right) { return less(context, left.get(), right.get()); });
}

AnyValue::AnyValue() : json_("0") {}
AnyValue::AnyValue(int number) : AnyValue(static_cast<double>(number)) {}
AnyValue::AnyValue(const char* text) : AnyValue(std::string(text)) {}
AnyValue::AnyValue(ValueView value) : json_(value.exists() ? value.json() : "null") {}
AnyValue::AnyValue(const AnyValue& other) = default;
AnyValue& AnyValue::operator=(const AnyValue& other) = default;
AnyValue::~AnyValue() = default;

AnyValue::AnyValue(double number) {
    tolmData::writeNumber(json_, number);
}

AnyValue::AnyValue(const std::string& text) {
    tolmData::writeText(json_, text);
}

AnyValue AnyValue::ofJson(std::string_view json) {
    AnyValue any;
    // Nothing has been parsed yet, so replacing the text leaves no stale cache behind.
    any.json_ = json;
    return any;
}

ValueView AnyValue::view() const {
    if (!parsed_) parsed_ = parseValue(json_).value;
    return ValueView(parsed_.get());
}

std::optional<double> AnyValue::number() const {
    return view().looseNumber();
}

std::string AnyValue::text() const {
    // Asks for a real number, not `looseNumber`, so the text "007" stays "007".
    if (const auto amount = view().number()) return numberText(*amount);
    return view().textOr("");
}

}  // namespace kingdom
