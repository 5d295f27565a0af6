#include "protocol/codec.h"

#include "protocol/decoder.h"
#include "protocol/encoder.h"

namespace kingdom {
namespace {

bool readWhole(std::string_view json, const tolmData::Field& field, void* value) {
    const tolmData::Document document(json);
    return document.error().empty() &&
           tolmData::Decoder().read(document.root(), field, value, tolmData::Decoder::Mode::Set);
}

}  // namespace

std::string tolmData::recordToJson(const RecordType& type, const void* record) {
    std::string json;
    writeRecord(json, type, record);
    return json;
}

bool tolmData::recordFromJson(std::string_view json, const RecordType& type, void* record) {
    return readWhole(json, {.type = TYPE::Record, .record = &type}, record);
}

std::string toJson(const RecordListBase& list) {
    std::string json;
    tolmData::writeRows(json, list);
    return json;
}

bool fromJson(std::string_view json, RecordListBase& list) {
    return readWhole(json, {.type = tolmData::TYPE::RecordList, .record = &list.rowType()}, &list);
}

}  // namespace kingdom
