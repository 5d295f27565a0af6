#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/value.h"
#include "protocol/state_tree.h"

namespace kingdom::offline {

using Places = std::set<StatePlace>;

/// All that the built-in server knows: its own state tree, and a private store per feature for what the client never
/// sees. Changes are provisional until `commit`, so a request that fails half way leaves no trace.
class World {
public:
    World();
    ~World();

    /// For filling the world and for reading it. Changes made through it cannot be rolled back.
    StateTree& state() { return state_; }
    const StateTree& state() const { return state_; }
    Value& stores() { return *stores_; }
    ValueView stores() const { return *stores_; }

    /// The address of a group or field that is about to be changed.
    void* edit(StatePlace place);
    /// A feature's store, an object, that is about to be changed.
    Value& editStore(std::string_view feature);

    /// The fields that differ from what they were at the last commit.
    Places changedFields() const;
    std::set<std::string> changedStores() const;
    /// The value that one of the changed fields had then.
    const void* before(StatePlace field) const;
    /// What a store held then, if it has been edited since.
    ValueView storeBefore(std::string_view feature) const;

    /// `changed` is `changedFields()`; they count as received from now on, even when back at their defaults.
    void commit(const Places& changed);
    void rollBack();

private:
    StateTree state_;
    std::shared_ptr<Value> stores_;
    std::map<int, std::shared_ptr<void>> groupsBefore_;
    std::map<std::string, std::shared_ptr<Value>, std::less<>> storesBefore_;
};

/// The fields of a group, at the address `record`, that hold anything but untouched defaults.
Places touchedFields(int group, const void* record);

}  // namespace kingdom::offline
