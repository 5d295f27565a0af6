/*
 * Turns records and lists into JSON text and back; each read parses the whole text and decodes it
 * in `Set` mode, which puts fields the text does not name back to their defaults.
 */
#include "protocol/codec.h"

#include "protocol/decoder.h"
#include "protocol/encoder.h"

namespace kingdom {
namespace {

/// `decoder` counts the values in the text that were of the wrong kind for their fields.
bool readWhole(std::string_view json, const tolmData::Field& field, void* value, tolmData::Decoder& decoder) {
    const tolmData::Document document(json);
    return document.error().empty() && decoder.read(document.root(), field, value, tolmData::Decoder::Mode::Set);
}

}  // namespace

std::string tolmData::recordToJson(const RecordType& type, const void* record) {
    std::string json;
    writeRecord(json, type, record);
    return json;
}

// A value of the wrong kind does not make this false: its field keeps what it held, and the other
// fields are still read.
bool tolmData::recordFromJson(std::string_view json, const RecordType& type, void* record) {
    Decoder decoder;
    return readWhole(json, {.type = TYPE::Record, .record = &type}, record, decoder);
}

bool tolmData::recordFits(std::string_view json, const RecordType& type) {
    return wholeRecord(json, type) != nullptr;
}

std::shared_ptr<void> tolmData::wholeRecord(std::string_view json, const RecordType& type) {
    Decoder decoder;
    std::shared_ptr<void> record = newRecord(type);
    // Unlike `recordFromJson`, a single mismatch at any depth is enough to refuse the text.
    const bool whole =
        readWhole(json, {.type = TYPE::Record, .record = &type}, record.get(), decoder) && decoder.mismatches() == 0;
    return whole ? record : nullptr;
}

std::string toJson(const RecordListBase& list) {
    std::string json;
    tolmData::writeRows(json, list);
    return json;
}

// An array with a row that is no object, such as `[{}, 3]`, is also refused before the list is
// touched.
bool fromJson(std::string_view json, RecordListBase& list) {
    tolmData::Decoder decoder;
    return readWhole(json, {.type = tolmData::TYPE::RecordList, .record = &list.rowType()}, &list, decoder);
}

}  // namespace kingdom
