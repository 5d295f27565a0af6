/*
 * Writes the answer to one request as two JSON parts, values to set and updates to apply, and
 * tracks which fields the client holds. While the request runs, send and reply only collect
 * places; write then sorts these, the owed fields and the changed ones into the two parts. It ends
 * by telling ClientView what went out, and that record decides at the next write which changes can
 * go as differences. If an answer was missed, its mirrored fields become owed and go out whole.
 */
#include "offline/answer_draft.h"

#include "protocol/encoder.h"
#include "protocol/wire.h"

namespace kingdom::offline {
namespace {

using namespace tolmData;

/// `places` with the touched fields of each whole group added.
template <class AddressOf>
Places withFields(Places places, AddressOf addressOf) {
    // Loops over a copy, because the merge adds to the set itself. The whole-group markers stay in
    // the result, so that writeGroups still names a group without touched fields.
    for (const StatePlace place : Places(places)) {
        if (place.field == StatePlace::kWholeGroup) places.merge(touchedFields(place.group, addressOf(place)));
    }
    return places;
}

/// `{group: {field: value}}`; a whole group among `places` only makes sure that the group is named.
template <class WriteValue>
std::string writeGroups(const Places& places, WriteValue writeValueOf) {
    std::string json;
    {
        ObjectWriter groups(json);
        for (auto at = places.begin(); at != places.end();) {
            // Relies on the places being ordered by group: the inner loop takes a group's whole
            // run, so each group is opened just once.
            const int group = at->group;
            ObjectWriter fields(groups.member(groupAt(group).name));
            for (; at != places.end() && at->group == group; ++at) {
                if (at->field != StatePlace::kWholeGroup) writeValueOf(fields.member(fieldAt(*at).name), *at);
            }
        }
    }
    return json;
}

}  // namespace

void ClientView::noteRequest(bool missedAnswer) {
    if (missedAnswer) owed_.merge(unconfirmed_);
    unconfirmed_.clear();
}

void ClientView::noteAnswer(const Places& mirrored, const Places& replaced) {
    owed_.clear();
    // The client now has content that differs from the server's, so a difference would build on
    // the wrong value. Once dropped here, the field goes out whole at its next change.
    for (const StatePlace place : replaced) held_.erase(place);
    held_.insert(mirrored.begin(), mirrored.end());
    unconfirmed_ = mirrored;
}

void ClientView::noteChange(const Places& changed) {
    for (const StatePlace place : changed) {
        // A change to something the client has never received is not owed; it is enough that the
        // field or its group is held.
        if (place.field != StatePlace::kWholeGroup && (holds(place) || holds({place.group}))) owed_.insert(place);
    }
}

void* AnswerDraft::reply(StatePlace place, bool adds) {
    (adds ? additions_ : replies_).insert(place);
    // One record per group serves the whole request, so replies to two fields of a group fill the
    // same record, and a second reply to a field meets what the first one wrote.
    auto& group = replyGroups_[place.group];
    if (!group) group = newRecord(*groupAt(place.group).record);
    return place.field == StatePlace::kWholeGroup ? group.get() : fieldAt(place).in(group.get());
}

std::string AnswerDraft::write(const World& world, const Places& changed, ClientView& client) const {
    const auto stored = [&](StatePlace place) -> const void* { return world.state().address(place); };
    const auto replyGroup = [&](StatePlace place) -> const void* { return replyGroups_.at(place.group).get(); };

    Places replaced = withFields(replies_, replyGroup);
    replaced.insert(additions_.begin(), additions_.end());
    Places whole = withFields(sent_, stored);
    whole.insert(client.owed().begin(), client.owed().end());
    Places mirrored = whole;
    mirrored.insert(changed.begin(), changed.end());
    // A reply wins over the world's value: a place that has both goes out with the reply's content
    // only.
    std::erase_if(mirrored, [&](StatePlace place) { return replaced.contains(place); });

    Places set;
    Places update;
    // A difference needs a client that holds the old value. A changed field that it does not hold,
    // as in a first answer, is therefore set whole, and so is one that was sent or owed.
    for (const StatePlace place : mirrored)
        (whole.contains(place) || !client.holds(place) ? set : update).insert(place);
    for (const StatePlace place : replaced) (additions_.contains(place) ? update : set).insert(place);

    const std::string setJson = writeGroups(set, [&](std::string& out, StatePlace place) {
        const Field& field = fieldAt(place);
        writeValue(out, field, replaced.contains(place) ? field.in(replyGroup(place)) : stored(place));
    });
    const std::string updateJson = writeGroups(update, [&](std::string& out, StatePlace place) {
        const Field& field = fieldAt(place);
        // The difference is taken between the world's earlier and present values, which is why
        // this has to run before the commit.
        if (!replaced.contains(place)) return writeChange(out, field, world.before(place), stored(place));
        ObjectWriter edit(out);
        writeValue(edit.member(RowKey(field) ? "merge" : "append"), field, field.in(replyGroup(place)));
    });
    // Must follow the sorting above, which needs holds() and owed() as they were before this
    // answer.
    client.noteAnswer(mirrored, replaced);
    return wire::writeAnswer(setJson, updateJson);
}

}  // namespace kingdom::offline
