#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "protocol/record.h"

/// Any record, or list of records, to and from JSON.
namespace kingdom {

namespace tolmData {
std::string recordToJson(const RecordType& type, const void* record);
bool recordFromJson(std::string_view json, const RecordType& type, void* record);
/// Whether `recordFromJson` would read the text whole: it is an object, and none of its values is of another kind than
/// its field's. A number spelt as a text counts as a number, as it does everywhere.
bool recordFits(std::string_view json, const RecordType& type);
/// The record that the text holds where `recordFits` would say it fits, so that its values can be checked further;
/// null where it does not fit.
std::shared_ptr<void> wholeRecord(std::string_view json, const RecordType& type);
bool sameRecord(const RecordType& type, const void* left, const void* right);
}  // namespace tolmData

template <class Record, class = decltype(Record::kType)>
std::string toJson(const Record& record) {
    return tolmData::recordToJson(Record::kType, &record);
}
std::string toJson(const RecordListBase& list);

/// Replaces the whole value. False, with nothing changed, when the text is no JSON object (for a list: no array).
template <class Record, class = decltype(Record::kType)>
bool fromJson(std::string_view json, Record& record) {
    return tolmData::recordFromJson(json, Record::kType, &record);
}
bool fromJson(std::string_view json, RecordListBase& list);

/// A record or list as the value of an `any` field.
template <class T>
AnyValue anyOf(const T& value) {
    return AnyValue::ofJson(toJson(value));
}

/// Whether all values are equal, at every depth.
template <class Record>
bool sameContent(const Record& left, const Record& right) {
    return tolmData::sameRecord(Record::kType, &left, &right);
}

}  // namespace kingdom
