/*
 * Turns a record into typed content, field by field, by asking its descriptor. Nested tables stay
 * tied to the tree, while lists are described by their field alone, without their rows.
 */
#include "protocol/tolm_data.h"

namespace kingdom::tolmData {

std::string Table::name() const {
    return (form_ == metaType::Data ? "SCT_" : "CST_") + std::string(type_->name);
}

Content Table::get(const Field& field) const {
    void* value = field.in(record_.get());
    if (field.type == TYPE::Any) {
        const ValueView held = tolmData::as<AnyValue>(value).view();
        if (const auto text = held.text()) return std::string(*text);
        // A field declared a number, with default 5 and holding null, gives 5.
        if (held.number() || field.declared == TYPE::Number) return held.numberOr(field.number);
        if (field.declared == TYPE::Text) return AnyValue::ofJson(field.text).text();
        // This record is new and hangs on no tree, so writing to it leaves the field as it was.
        if (field.declared == TYPE::Record) return Table(*field.record, form_, newRecord(*field.record));
    }
    switch (field.type) {
        case TYPE::Number: return tolmData::as<double>(value);
        case TYPE::Text: return tolmData::as<std::string>(value);
        case TYPE::Member: return Member{field.enumeration, field.enumeration->members[tolmData::as<int>(value)]};
        // Points at the nested record but shares ownership of the outer one, which holds its
        // memory.
        case TYPE::Record: return Table(*field.record, form_, std::shared_ptr<void>(record_, value));
        default: return Array(field, form_);
    }
}

std::vector<std::string_view> Array::keys() const {
    std::vector<std::string_view> names;
    for (const char* key : field_->keys) {
        if (key && form_ == metaType::Data) names.emplace_back(key);
    }
    return names;
}

Content Array::prototype() const {
    // Goes by the declared type, so an `any` field declared as a list works too.
    if (field_->declared == TYPE::NumberList) return 0.0;
    if (field_->declared == TYPE::TextList) return std::string();
    return makeDataTable(*field_->record);
}

Table makeDataTable(const RecordType& type) {
    return Table(type, metaType::Data, newRecord(type));
}

Table makeLiteTable(const RecordType& type) {
    return Table(type, metaType::Lite, newRecord(type));
}

}  // namespace kingdom::tolmData
