#pragma once

#include <string>
#include <string_view>

#include "protocol/descriptor.h"

/// Writes records as JSON, by their descriptors (docs/protocol.md). Everything appends to `out`.
namespace kingdom::tolmData {

/// What JSON cannot hold is mended: a number that is not finite becomes 0, a bad byte a replacement character.
void writeNumber(std::string& out, double number);
void writeText(std::string& out, std::string_view text);

/// Writes the braces, names and commas of one object.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }
    ~ObjectWriter() { out_ += '}'; }
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    /// Starts a member and gives the text to append its value to.
    std::string& member(std::string_view name);

private:
    std::string& out_;
    bool empty_ = true;
};

/// The whole value at the address `value`.
void writeValue(std::string& out, const Field& field, const void* value);
/// Every field but the nested records and `any` fields that are untouched, which so stay absent for the reader.
void writeRecord(std::string& out, const RecordType& type, const void* record);
/// The rows from `first` on, as an array.
void writeRows(std::string& out, const RecordListBase& list, std::size_t first = 0);

/// The update that turns `before` into `after`, two values of `field` that differ.
void writeChange(std::string& out, const Field& field, const void* before, const void* after);

}  // namespace kingdom::tolmData
