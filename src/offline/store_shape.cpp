/*
 * Checks JSON stores against declared shapes, and the numbers of records, in stores or in the
 * state, against declared ranges. A store check walks shape and value together, carries the place
 * down as a chain of `StorePlace` links on the stack, and returns a text for the first misfit, or
 * an empty one when all fits. It may rewrite the store as it goes, since spelt numbers become
 * numbers. Records go through `fitNumbers` to `misfitIn`, which looks ranges up by field
 * descriptor. Shapes and ranges must be declared before a check can see them.
 */
#include "offline/store_shape.h"

#include <algorithm>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "base/number.h"
#include "protocol/codec.h"
#include "protocol/descriptor.h"
#include "protocol/state_tree.h"

namespace kingdom::offline {
namespace {

std::string misfit(const StorePlace& place, std::string_view wanted) {
    return fmt::format("\"{}\" is no {}", place.text(), wanted);
}

/// Turns a text that spells a number into the number; false for any other text or kind.
bool becomeNumber(Value& value) {
    if (value.is_number()) return true;
    const auto spelt = ValueView(value).looseNumber();
    if (spelt) value = *spelt;
    return spelt.has_value();
}

}  // namespace

// Goes up to the feature first and appends on the way back: "gameBox", then the field "failures",
// then the index 2 give "gameBox.failures[2]".
std::string StorePlace::text() const {
    if (!within_) return std::string(name_);
    std::string text = within_->text();
    if (index_ == kNoIndex) {
        text += '.';
        text += name_;
    } else {
        text += fmt::format("[{}]", index_);
    }
    return text;
}

// A shape cannot contain another shape by value, hence the pointer. What it points to is const, so
// copies of a shape can share it.
StoreShape::StoreShape(Kind kind, StoreShape element)
    : kind_(kind), element_(std::make_shared<const StoreShape>(std::move(element))) {}

StoreShape::StoreShape(std::initializer_list<Field> fields)
    : kind_(Kind::Fields), fields_(std::make_shared<const std::vector<Field>>(fields)) {}

std::string StoreShape::fit(Value& value, const StorePlace& place, const StoreShapes& shapes) const {
    switch (kind_) {
        case Kind::Anything: return "";
        case Kind::Number: return becomeNumber(value) ? "" : misfit(place, "number");
        case Kind::Whole:
            // A spelt number is turned first, since `get<double>` throws on a text: "12" becomes
            // 12 in the store and only then meets the range.
            if (!becomeNumber(value)) return misfit(place, "number");
            return range_.holds(value.get<double>()) ? "" : outOfRange(place.text(), range_);
        case Kind::Text: return value.is_string() ? "" : misfit(place, "text");
        case Kind::Flag: return value.is_boolean() ? "" : misfit(place, "flag");
        case Kind::NumberOrText: return value.is_number() || value.is_string() ? "" : misfit(place, "number or text");
        case Kind::Record: return fitRecord(value, place, shapes);
        case Kind::Fields: return fitFields(value, place, shapes);
        case Kind::Map: return fitEntries(value, place, shapes);
        // A lone value is held to the element's shape under its own place; a list leaves the
        // switch for the loop that `List` uses.
        case Kind::OneOrList:
            if (!value.is_array()) return element_->fit(value, place, shapes);
            break;
        case Kind::List: break;
    }
    if (!value.is_array()) return misfit(place, "list");
    // A null in a list goes to the element's shape like any other value, whereas a null field or
    // map entry is skipped. Numbers turned before a misfit is found stay turned.
    for (std::size_t index = 0; index < value.size(); ++index) {
        std::string wrong = element_->fit(value[index], StorePlace(place, index), shapes);
        if (!wrong.empty()) return wrong;
    }
    return "";
}

std::string StoreShape::unnamedChange(ValueView value, ValueView before, const StorePlace& place) const {
    // `fieldShape` relies on this check: for any other kind it would read `fields_`, which is null
    // there.
    if (kind_ != Kind::Fields && kind_ != Kind::Map) return "";
    for (const auto& [name, field] : value.fields()) {
        const StorePlace within(place, name);
        const StoreShape* shape = fieldShape(name);
        const Value* held = before[name].get();
        // With "old" unnamed, 5 before and 5 now passes, while 6 now, or no "old" before, is
        // reported. The loop runs over the new value, so an unnamed field that a rule removed is
        // not reported.
        if (!shape && (!held || *held != *field.get())) return fmt::format("\"{}\" has no shape", within.text());
        std::string wrong = shape ? shape->unnamedChange(field, before[name], within) : "";
        if (!wrong.empty()) return wrong;
    }
    return "";
}

const StoreShape* StoreShape::fieldShape(std::string_view name) const {
    if (kind_ == Kind::Map) return element_.get();
    const auto found =
        std::find_if(fields_->begin(), fields_->end(), [name](const Field& field) { return field.first == name; });
    return found == fields_->end() ? nullptr : &found->second;
}

std::string StoreShape::fitRecord(const Value& value, const StorePlace& place, const StoreShapes& shapes) const {
    // The record is built only to be checked and the value stays as it is, so a number spelt as a
    // text inside a record is not rewritten, unlike one in a plain field.
    const std::shared_ptr<void> record =
        value.is_object() ? tolmData::wholeRecord(ValueView(value).json(), *record_) : nullptr;
    if (!record) return misfit(place, fmt::format("record SCT_{}", record_->name));
    return shapes.fitNumbers(*record_, record.get(), place.text());
}

std::string StoreShape::fitFields(Value& value, const StorePlace& place, const StoreShapes& shapes) const {
    if (!value.is_object()) return misfit(place, "object");
    // Goes through the shape's fields, not the object's, so a field that the shape does not name
    // passes unseen.
    for (const auto& [name, shape] : *fields_) {
        const auto found = value.find(name);
        if (found == value.end() || found->is_null()) continue;
        std::string wrong = shape.fit(*found, StorePlace(place, name), shapes);
        if (!wrong.empty()) return wrong;
    }
    return "";
}

std::string StoreShape::fitEntries(Value& value, const StorePlace& place, const StoreShapes& shapes) const {
    if (!value.is_object()) return misfit(place, "object");
    for (auto& [key, entry] : value.items()) {
        if (entry.is_null()) continue;
        std::string wrong = element_->fit(entry, StorePlace(place, key), shapes);
        if (!wrong.empty()) return wrong;
    }
    return "";
}

void StoreShapes::declare(std::string_view feature, StoreShape shape) {
    if (shapes_.emplace(feature, std::move(shape)).second) return;
    logError("The store \"{}\" has two shapes; the first one holds", feature);
}

// The pointer stays good while more shapes are declared, since a map does not move its entries and
// `declare` never replaces one.
const StoreShape* StoreShapes::find(std::string_view feature) const {
    const auto found = shapes_.find(feature);
    return found == shapes_.end() ? nullptr : &found->second;
}

std::string StoreShapes::fit(std::string_view feature, Value& store) const {
    const StorePlace place(feature);
    // A store that is null is refused here, though a null field inside a store counts as absent.
    if (!store.is_object()) return misfit(place, "object");
    const StoreShape* shape = find(feature);
    return shape ? shape->fit(store, place, *this) : "";
}

std::string StoreShapes::fitAll(Value& stores) const {
    for (auto& [feature, store] : stores.items()) {
        std::string wrong = fit(feature, store);
        if (!wrong.empty()) return wrong;
    }
    return "";
}

std::string StoreShapes::fitWritten(std::string_view feature, Value& store, ValueView before) const {
    const StoreShape* shape = find(feature);
    if (!shape) return fmt::format("the store \"{}\" has no shape", feature);
    std::string unnamed = shape->unnamedChange(store, before, StorePlace(feature));
    return unnamed.empty() ? fit(feature, store) : unnamed;
}

void StoreShapes::declareNumber(const tolmData::RecordType& record, std::string_view field, const WholeRange& range) {
    // The descriptor's address becomes the key, so one range covers the field in every record of
    // this type. `misfitIn` must meet the same descriptor object in `type.fields` to find it.
    const tolmData::Field* found = record.find(field);
    if (!found || found->type != tolmData::TYPE::Number) {
        logError("SCT_{} has no number \"{}\" to give a range", record.name, field);
        return;
    }
    const auto [held, isNew] = numbers_.try_emplace(found, range);
    if (isNew) return;
    // Rules that count with one number each hold it to their own range.
    WholeRange& both = held->second;
    // The ranges are intersected: 0 to 100 met by 5 to 50 leaves 5 to 50. `what` follows the
    // tighter upper bound, so it must be compared before `most` is lowered. Met by 5 to 200
    // instead, the result is 5 to 100 and the earlier `what` stays.
    if (range.most < both.most) both.what = range.what;
    both.least = std::max(both.least, range.least);
    both.most = std::min(both.most, range.most);
}

std::string StoreShapes::fitState(const StateTree& state) const {
    for (int group = 0; group < std::ssize(tolmData::stateRootType().fields); ++group) {
        std::string wrong = fitGroup(state, group);
        if (!wrong.empty()) return wrong;
    }
    return "";
}

std::string StoreShapes::fitChanged(const StateTree& state, const std::set<StatePlace>& changed) const {
    int checked = -1;
    for (const StatePlace place : changed) {
        // Neighbouring places in one group cost one check of the whole group: the groups 2, 2, 5
        // take two checks. A group that came back later would only be checked again, so the result
        // does not hang on the order.
        if (place.group == checked) continue;
        checked = place.group;
        std::string wrong = fitGroup(state, checked);
        if (!wrong.empty()) return wrong;
    }
    return "";
}

std::string StoreShapes::fitGroup(const StateTree& state, int group) const {
    const tolmData::Field& field = tolmData::groupAt(group);
    // The group's name starts the path and `fitNumbers` adds the rest: "user" and "user.bmap" make
    // "user.user.bmap".
    return fitNumbers(*field.record, state.address({group}), field.name);
}

std::string StoreShapes::fitNumbers(const tolmData::RecordType& type, const void* record, std::string_view path) const {
    if (numbers_.empty()) return "";
    std::string place;
    const WholeRange* range = misfitIn(type, record, place);
    return range ? outOfRange(fmt::format("{}.{}", path, place), *range) : "";
}

/// Gives the range that the first number below `record` lies outside, and its place in `place`, or null. The place
/// is put together on the way out, so a state that fits costs no texts.
const WholeRange* StoreShapes::misfitIn(const tolmData::RecordType& type, const void* record,
                                        std::string& place) const {
    using tolmData::TYPE;
    for (const tolmData::Field& field : type.fields) {
        const WholeRange* range = nullptr;
        if (field.type == TYPE::Number) {
            const auto found = numbers_.find(&field);
            // A number without a declared range passes unchecked.
            if (found == numbers_.end() || found->second.holds(tolmData::as<double>(field.in(record)))) continue;
            place = field.name;
            return &found->second;
        }
        if (field.type == TYPE::Record) {
            range = misfitIn(*field.record, field.in(record), place);
            if (range) place = fmt::format("{}.{}", field.name, place);
        } else if (field.type == TYPE::RecordList) {
            const auto& rows = tolmData::as<RecordListBase>(field.in(record)).rows();
            // Stopping once `range` is set keeps `place` at the first misfit. A bad "count" in the
            // third row of "items" comes back as "count" and leaves as "items[2].count", to which
            // the callers above add their own names in front.
            for (std::size_t index = 0; index < rows.size() && !range; ++index) {
                range = misfitIn(*field.record, rows[index].get(), place);
                if (range) place = fmt::format("{}[{}].{}", field.name, index, place);
            }
        }
        if (range) return range;
    }
    return nullptr;
}

}  // namespace kingdom::offline
