/*
 * Lets a request change the state tree and the stores in place and still be undone. The edit calls
 * copy a group or store when it is first touched, changes are found by comparing with those
 * copies, and `commit` or `rollBack` ends the round by dropping them. Differences and old values
 * must therefore be asked for before either of the two.
 */
#include "offline/world.h"

#include <nlohmann/json.hpp>

#include "protocol/descriptor.h"

namespace kingdom::offline {

using tolmData::fieldAt;
using tolmData::groupAt;

World::World() : stores_(std::make_shared<Value>(Value::object())) {}
World::~World() = default;

// Must come before the write. The whole group is copied, even when `place` names one field, and
// only on its first call in a round, so later calls keep the oldest values.
void* World::edit(StatePlace place) {
    auto& copy = groupsBefore_[place.group];
    if (!copy) {
        const tolmData::RecordType& type = *groupAt(place.group).record;
        copy = tolmData::newRecord(type);
        tolmData::copyRecord(type, copy.get(), state_.address({place.group}));
    }
    return state_.address(place);
}

Value& World::editStore(std::string_view feature) {
    Value& store = (*stores_)[std::string(feature)];
    if (!store.is_object()) store = Value::object();
    // Copied once the store is an object, so one that is merely created does not count as changed,
    // and a rollback leaves it behind as `{}`.
    if (!storesBefore_.contains(feature)) storesBefore_.emplace(feature, std::make_shared<Value>(store));
    return store;
}

Places World::changedFields() const {
    Places changed;
    for (const auto& [group, copy] : groupsBefore_) {
        for (StatePlace place{group, 0}; place.field < std::ssize(groupAt(group).record->fields); ++place.field) {
            // A field taken from 1 to 2 and back to 1 is not reported.
            if (!tolmData::sameValue(fieldAt(place), before(place), state_.address(place))) changed.insert(place);
        }
    }
    return changed;
}

std::set<std::string> World::changedStores() const {
    std::set<std::string> changed;
    for (const auto& [feature, copy] : storesBefore_) {
        if (*copy != stores_->at(feature)) changed.insert(feature);
    }
    return changed;
}

const void* World::before(StatePlace field) const {
    // `at` throws for a group that has not been edited since the last commit or rollback.
    return fieldAt(field).in(groupsBefore_.at(field.group).get());
}

ValueView World::storeBefore(std::string_view feature) const {
    const auto found = storesBefore_.find(feature);
    return found == storesBefore_.end() ? ValueView() : ValueView(*found->second);
}

void World::commit(const Places& changed) {
    for (const StatePlace place : changed) {
        tolmData::stateRootType().setReceived(state_.root(), groupAt(place.group));
        groupAt(place.group).record->setReceived(state_.address({place.group}), fieldAt(place));
    }
    groupsBefore_.clear();
    storesBefore_.clear();
}

void World::rollBack() {
    for (const auto& [group, copy] : groupsBefore_) {
        tolmData::copyRecord(*groupAt(group).record, state_.address({group}), copy.get());
    }
    for (const auto& [feature, copy] : storesBefore_) (*stores_)[feature] = std::move(*copy);
    groupsBefore_.clear();
    storesBefore_.clear();
}

Places touchedFields(int group, const void* record) {
    const tolmData::RecordType& type = *groupAt(group).record;
    Places touched;
    for (StatePlace place{group, 0}; place.field < std::ssize(type.fields); ++place.field) {
        if (!tolmData::isUntouched(type, record, fieldAt(place))) touched.insert(place);
    }
    return touched;
}

}  // namespace kingdom::offline
