#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/number.h"
#include "base/value.h"
#include "protocol/record.h"

namespace kingdom {
class StateTree;
}  // namespace kingdom

namespace kingdom::tolmData {
struct Field;
}  // namespace kingdom::tolmData

/// What a feature's private store holds, field by field. A rule reads its store with defaults of its own, so a value of
/// another kind would be taken for the default and written back over what it held: a store that does not fit its shape
/// is damage. Each feature declares its store's shape once, beside its rules (`Rulebook::declareStore`):
///
///   const StoreShape count = shape::whole(whole::count());
///   rules.declareStore("gameBox", shape::fields({{"guideTaps", shape::number()},
///                                                {"failures", shape::mapOf(shape::mapOf(count))}}));
///
/// A number that a rule counts with or loops over is `whole`, within a range: one outside it, however well-formed,
/// would overflow an `int` or keep a loop from ending, so it is damage as a value of the wrong kind is.
///
/// A field or entry that is absent or null is one that the rule starts afresh. Fields that the shape does not name,
/// left by an older version, are kept as they are. The server keeps no store that a rule has left out of its shape, nor
/// one to whose unnamed fields a rule has written, so the shapes keep up with the rules.
namespace kingdom::offline {

class StoreShapes;

/// Where a value lies in a store, as a check goes down it: a feature, then fields and places in lists, such as
/// "gameBox.failures.3". Each level holds the one above it, and the place is put into words only for a value that does
/// not fit, so that a store that fits costs no texts.
class StorePlace {
public:
    explicit StorePlace(std::string_view feature) : name_(feature) {}
    StorePlace(const StorePlace& within, std::string_view field) : within_(&within), name_(field) {}
    StorePlace(const StorePlace& within, std::size_t index) : within_(&within), index_(index) {}

    std::string text() const;

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    const StorePlace* within_ = nullptr;
    std::string_view name_;
    std::size_t index_ = kNoIndex;
};

class StoreShape {
public:
    enum class Kind { Anything, Number, Whole, Text, Flag, NumberOrText, Record, Fields, Map, List, OneOrList };
    using Field = std::pair<std::string, StoreShape>;

    /// The helpers in `shape` below read better.
    explicit StoreShape(Kind kind) : kind_(kind) {}
    explicit StoreShape(const tolmData::RecordType& record) : kind_(Kind::Record), record_(&record) {}
    explicit StoreShape(const WholeRange& range) : kind_(Kind::Whole), range_(range) {}
    StoreShape(Kind kind, StoreShape element);
    explicit StoreShape(std::initializer_list<Field> fields);

    /// Gives where `value`, the value at `place`, departs from the shape, or "" when it fits. A number spelt as a text
    /// fits where a number belongs, as it does in the state records, and becomes the number. A record in a store is
    /// held to the ranges that `shapes` gives its numbers, as it is in the state, since a rule moves it there.
    std::string fit(Value& value, const StorePlace& place, const StoreShapes& shapes) const;
    /// Gives the first field, in this object or in one nested in it, that the shape does not name and that holds
    /// something else than it did in `before`, or "". The entries of a list move, and a record is read whole, so the
    /// search stops at both.
    std::string unnamedChange(ValueView value, ValueView before, const StorePlace& place) const;

private:
    /// What the object's field `name` holds; null where the shape does not say.
    const StoreShape* fieldShape(std::string_view name) const;
    std::string fitRecord(const Value& value, const StorePlace& place, const StoreShapes& shapes) const;
    std::string fitFields(Value& value, const StorePlace& place, const StoreShapes& shapes) const;
    std::string fitEntries(Value& value, const StorePlace& place, const StoreShapes& shapes) const;

    Kind kind_;
    const tolmData::RecordType* record_ = nullptr;
    WholeRange range_;  ///< of a whole number
    std::shared_ptr<const std::vector<Field>> fields_;
    std::shared_ptr<const StoreShape> element_;  ///< of a map or a list
};

/// The shapes of the stores, by feature, and the ranges of the numbers in the state tree that rules count with.
class StoreShapes {
public:
    /// One declaration to a store; a second one is logged, and the first one holds.
    void declare(std::string_view feature, StoreShape shape);
    const StoreShape* find(std::string_view feature) const;

    /// Gives where a feature's store departs from its shape, or "". The store of a feature without a shape, which an
    /// older version may have left, need only be an object.
    std::string fit(std::string_view feature, Value& store) const;
    /// The same for all of them, given as one object by feature.
    std::string fitAll(Value& stores) const;
    /// The same for a store that a rule has changed from `before`. It must have a shape, and the fields that the shape
    /// does not name, in the store or in an object nested in it, must hold what they held: what a rule wrote there
    /// would go unchecked when the save is loaded.
    std::string fitWritten(std::string_view feature, Value& store, ValueView before) const;

    /// A number of the state that a rule counts with or loops over: every record of type `Record`, wherever it lies in
    /// the tree, must hold a whole number within `range` in `field`, and within every other range that a rule declares
    /// for it. The state is checked for kinds as it is read, and for these ranges once it has been:
    ///
    ///   rules.declareNumber<SCT_UserInfo>("bmap", whole::count(campaign::kMostChapters));
    template <class Record>
    void declareNumber(std::string_view field, const WholeRange& range) {
        declareNumber(Record::kType, field, range);
    }
    void declareNumber(const tolmData::RecordType& record, std::string_view field, const WholeRange& range);
    /// Gives the first place of the state, such as "user.user.bmap", whose number lies outside its range, or "".
    std::string fitState(const StateTree& state) const;
    /// The same for the groups of the state that hold `changed`, which a rule has written.
    std::string fitChanged(const StateTree& state, const std::set<StatePlace>& changed) const;
    /// Gives the first place below `path`, the place of `record`, whose number lies outside its range, or "".
    std::string fitNumbers(const tolmData::RecordType& type, const void* record, std::string_view path) const;

private:
    std::string fitGroup(const StateTree& state, int group) const;
    const WholeRange* misfitIn(const tolmData::RecordType& type, const void* record, std::string& place) const;

    std::map<std::string, StoreShape, std::less<>> shapes_;
    std::map<const tolmData::Field*, WholeRange> numbers_;
};

/// The parts that shapes are made of.
namespace shape {

inline StoreShape anything() {
    return StoreShape(StoreShape::Kind::Anything);
}
inline StoreShape number() {
    return StoreShape(StoreShape::Kind::Number);
}
/// A whole number within `range`, such as `whole::count()` or `whole::period`.
inline StoreShape whole(const WholeRange& range) {
    return StoreShape(range);
}
inline StoreShape text() {
    return StoreShape(StoreShape::Kind::Text);
}
inline StoreShape flag() {
    return StoreShape(StoreShape::Kind::Flag);
}
/// Either, as it is: one is never taken for the other.
inline StoreShape numberOrText() {
    return StoreShape(StoreShape::Kind::NumberOrText);
}
/// A protocol record as JSON, which the rule reads with `fromJson`; each value must be of its field's kind.
template <class Record>
StoreShape record() {
    return StoreShape(Record::kType);
}
/// An object of which these fields are known.
inline StoreShape fields(std::initializer_list<StoreShape::Field> known) {
    return StoreShape(known);
}
/// An object keyed by id, whose every value has one shape.
inline StoreShape mapOf(StoreShape value) {
    return StoreShape(StoreShape::Kind::Map, std::move(value));
}
inline StoreShape listOf(StoreShape element) {
    return StoreShape(StoreShape::Kind::List, std::move(element));
}
/// One such value, or a list of them, as a table's field of rewards may hold.
inline StoreShape oneOrListOf(StoreShape element) {
    return StoreShape(StoreShape::Kind::OneOrList, std::move(element));
}

}  // namespace shape

}  // namespace kingdom::offline
