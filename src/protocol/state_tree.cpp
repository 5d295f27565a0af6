/*
 * Keeps the state in one record made from the root descriptor and tells subscribers what an answer
 * brought. A place leads from the root to a group's record and on to a field. Text passes through
 * `apply`, which parses, then decodes into the tree, then announces the places that arrived.
 */
#include "protocol/state_tree.h"

#include <algorithm>

#include "protocol/decoder.h"
#include "protocol/descriptor.h"

namespace kingdom {

using tolmData::Decoder;
using tolmData::stateRootType;

struct StateTree::Subscription {
    StatePlace place;
    Weak<const Tracked> owner;
    std::function<void()> onArrival;
};

StateTree::StateTree() : root_(tolmData::newRecord(stateRootType())) {}
StateTree::~StateTree() = default;

bool StateTree::set(std::string_view groupsJson) {
    // Values of the wrong kind do not make this false; `apply` counts them as mismatches.
    return apply(groupsJson, /*whole=*/true).has_value();
}

bool StateTree::update(std::string_view groupsJson) {
    return apply(groupsJson, /*whole=*/false).has_value();
}

void StateTree::reset() {
    tolmData::resetRecord(stateRootType(), root());
}

void* StateTree::address(StatePlace place) const {
    const tolmData::Field& group = tolmData::groupAt(place.group);
    void* record = group.in(root());
    return place.field == StatePlace::kWholeGroup ? record : tolmData::fieldAt(place).in(record);
}

bool StateTree::has(StatePlace place) const {
    const tolmData::Field& group = tolmData::groupAt(place.group);
    // The root record tells which groups came, and each group's record which of its fields.
    if (place.field == StatePlace::kWholeGroup) return stateRootType().wasReceived(root(), group);
    return group.record->wasReceived(group.in(root()), tolmData::fieldAt(place));
}

void StateTree::subscribe(StatePlace place, const Tracked& owner, std::function<void()> onArrival) {
    subscriptions_.push_back(std::make_shared<Subscription>(Subscription{place, &owner, std::move(onArrival)}));
}

void StateTree::announce(const std::vector<StatePlace>& arrived) {
    std::erase_if(subscriptions_, [](const auto& subscription) { return !subscription->owner; });

    // A subscriber may subscribe, or end another's owner.
    std::vector<std::shared_ptr<Subscription>> due;
    for (const auto& subscription : subscriptions_) {
        // Places must match exactly: a field's arrival reaches a group's subscriber only if the
        // group's own place is listed too.
        if (std::find(arrived.begin(), arrived.end(), subscription->place) != arrived.end())
            due.push_back(subscription);
    }
    // `due` shares ownership, so an entry stays valid even if a callback announces again and the
    // purge drops it; one added meanwhile waits for a later announcement.
    for (const auto& subscription : due) {
        if (subscription->owner) subscription->onArrival();
    }
}

std::optional<StateTree::Applied> StateTree::apply(std::string_view groupsJson, bool whole) {
    const tolmData::Document document(groupsJson);
    if (!document.error().empty() || !document.root().is_object()) return std::nullopt;
    Applied applied;
    Decoder decoder(/*logUnknownFields=*/true, ranges());
    decoder.readGroups(document.root(), root(), whole ? Decoder::Mode::Set : Decoder::Mode::Update, applied.arrived);
    applied.mismatches = decoder.mismatches();
    announce(applied.arrived);
    return applied;
}

}  // namespace kingdom
