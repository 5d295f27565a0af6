// Feeds each input to everything that reads from the line: as an answer, as a request and as a snapshot.

#include <cstdint>
#include <cstdlib>

#include "base/log.h"
#include "protocol/codec.h"
#include "protocol/descriptor.h"
#include "protocol/state_tree.h"
#include "protocol/wire.h"

using namespace kingdom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LogSink quiet([](LogLevel, std::string_view) {});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wire::readRequest(text);
    wire::redacted(text, "token");

    // The second time, the answer meets rows that are already there; its storage has no room past its end.
    const std::string answerText(text);
    StateTree state;
    wire::applyAnswer(answerText, state);
    const wire::AppliedAnswer answer = wire::applyAnswer(answerText, state);
    if (!answer.defect.empty() && !answer.arrived.empty()) std::abort();

    // Whatever was read can be written and read again.
    for (const StatePlace place : answer.arrived) {
        const tolmData::RecordType& type = *tolmData::groupAt(place.group).record;
        const void* group = state.address({place.group});
        const auto copy = tolmData::newRecord(type);
        if (!tolmData::recordFromJson(tolmData::recordToJson(type, group), type, copy.get())) std::abort();
        if (!tolmData::sameRecord(type, group, copy.get())) std::abort();
    }
    return 0;
}
