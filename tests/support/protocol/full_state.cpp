/*
 * Fills records of any described type with random values by walking their field descriptors, and
 * uses this to write one answer that sets the whole state tree.
 */
#include "support/protocol/full_state.h"

#include "protocol/codec.h"
#include "protocol/records/login.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"

namespace kingdom {

using namespace tolmData;

void RecordFiller::fill(const RecordType& type, void* record) const {
    const auto number = [&] { return static_cast<double>(random.between(1, maxNumber)); };
    const auto text = [&] { return "text " + std::to_string(random.between(1, maxNumber)); };
    for (const Field& field : type.fields) {
        void* value = field.in(record);
        resetValue(field, value);
        if (field.type == TYPE::Number) as<double>(value) = number();
        if (field.type == TYPE::Text) as<std::string>(value) = text();
        if (field.type == TYPE::Member) as<int>(value) = random.between(0, 1);
        if (field.type == TYPE::Any) as<AnyValue>(value) = text();
        if (field.type == TYPE::Record) fill(*field.record, value);
        // The row count is drawn for scalar fields too, where the loop then adds nothing; leaving
        // out that draw could shift the later values of the same seed.
        for (int rows = random.between(minRows, maxRows); rows > 0; --rows) {
            if (field.type == TYPE::NumberList) as<std::vector<double>>(value).push_back(number());
            if (field.type == TYPE::TextList) as<std::vector<std::string>>(value).push_back(text());
            // The new row is filled in place by recursion, so lists inside it draw row counts of
            // their own.
            if (field.type == TYPE::RecordList) fill(*field.record, as<RecordListBase>(value).insertRow(0));
        }
    }
}

std::string fullStateAnswer() {
    // The fixed seed makes the answer the same on each call, so tests can rely on its values.
    Random random(1);
    StateTree state;
    RecordFiller{random}.fill(stateRootType(), state.root());
    // As a sound server's: the player's own record is that of the session's player.
    state.get(sc::user.user).uid = state.get(sc::loginMod.loginAccount).uid;
    return wire::writeAnswer(recordToJson(stateRootType(), state.root()), "{}");
}

}  // namespace kingdom
