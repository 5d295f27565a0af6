#include "protocol/wire.h"

#include <algorithm>
#include <cctype>

#include "base/log.h"
#include "base/number.h"
#include "base/paths.h"
#include "base/string_tools.h"
#include "base/utf8.h"
#include "protocol/decoder.h"
#include "protocol/encoder.h"
#include "protocol/records/basics.h"
#include "protocol/records/login.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"

namespace kingdom::wire {
namespace {

using namespace tolmData;

constexpr std::size_t kSnapshotCharacters = 2000;
/// The ids that servers give out to players, far beyond an `int`; 0 is nobody.
constexpr WholeRange kPlayerId{1, whole::kMostExact, "player id"};
constexpr std::string_view kBlanked = "***";
// A guest's account name (`openid`, `useraccount`) is all that it takes to log in as that guest.
constexpr std::string_view kSecretWords[] = {"token", "password", "pwd", "openkey", "openid", "useraccount", "cardid"};

template <class T>
T valueOr(const std::optional<simdjson::dom::element>& json, T fallback) {
    T value{};
    return json && json->get(value) == simdjson::SUCCESS ? value : fallback;
}

Refusal readRefusal(simdjson::dom::element json) {
    Refusal refusal{.message = std::string(kBusyText)};
    if (double type = 0; json["type"].get(type) == simdjson::SUCCESS) refusal.type = toInt(type);
    if (std::string_view text; json["msg"].get(text) == simdjson::SUCCESS && !text.empty()) refusal.message = text;
    return refusal;
}

bool endsInSecretWord(std::string_view text) {
    return std::any_of(std::begin(kSecretWords), std::end(kSecretWords), [&](std::string_view word) {
        return text.size() >= word.size() &&
               std::equal(word.rbegin(), word.rend(), text.rbegin(),
                          [](char wanted, unsigned char found) { return wanted == std::tolower(found); });
    });
}

/// Where the value that starts at `start` ends: at its closing quote or, without quotes, at a separator.
std::size_t endOfValue(std::string_view text, std::size_t start) {
    if (text[start] != '"') return std::min(text.find_first_of(",}&\n", start), text.size());
    std::size_t at = start + 1;
    while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
    return std::min(at + 1, text.size());
}

/// The player's own record names the player of the session whatever a server answers: the client tells the player's
/// own messages by its id and keeps the player's settings under it, and a game on a record of nobody, or of somebody
/// else, is a game without an account. An answer after which the record would name another player than the session's
/// leaves the one before standing, and the rest of the answer is taken.
class OwnRecordKeeper {
public:
    explicit OwnRecordKeeper(StateTree& state)
        : state_(state), before_(state.get(sc::user.user)), wasReceived_(state.has(sc::user.user)) {}

    /// After the answer has been read into the tree, with what it brought.
    void hold(std::vector<StatePlace>& arrived) {
        const StatePlace place = sc::user.user.place_;
        if (std::find(arrived.begin(), arrived.end(), place) == arrived.end()) return;
        const std::optional<double> player = sessionPlayer(state_);
        SCT_UserInfo& record = state_.get(sc::user.user);
        if (!player || record.uid == *player) return;

        logWarning("The player's own record came naming another player than the session's, and stays as it was");
        record = std::move(before_);
        const Field& group = groupAt(place.group);
        group.record->setReceived(group.in(state_.root()), fieldAt(place), wasReceived_);
        std::erase(arrived, place);
    }

private:
    StateTree& state_;
    SCT_UserInfo before_;
    bool wasReceived_;
};

}  // namespace

std::optional<double> sessionPlayer(const StateTree& state) {
    return wholeWithin(state.get(sc::loginMod.loginAccount).uid, kPlayerId);
}

std::string writeParams(const RequestName& request, const void* params) {
    const Field& field = *requestRootType().find(request.group)->record->find(request.name);
    std::string json;
    if (field.type == TYPE::Text) {
        writeText(json, field.text);  // nothing to fill in: the template itself is sent
    } else {
        writeValue(json, field, params);
    }
    return json;
}

std::string writeRequest(const RequestName& request, std::string_view paramsJson, const Session& session) {
    std::string json;
    {
        ObjectWriter object(json);
        writeText(object.member("group"), request.group);
        writeText(object.member("name"), request.name);
        object.member("params") += paramsJson;
        if (!session.token.empty()) {
            writeNumber(object.member("uid"), session.uid);
            writeText(object.member("token"), session.token);
        }
        if (session.missedAnswer) object.member("missed") += "true";
    }
    return json;
}

std::optional<IncomingRequest> readRequest(std::string_view json) {
    const Document document(json);
    const Field* group = requestRootType().find(valueOr(document.member("group"), std::string_view()));
    const Field* field = group ? group->record->find(valueOr(document.member("name"), std::string_view())) : nullptr;
    const auto paramsJson = document.member("params");
    if (!field || !paramsJson) return std::nullopt;

    std::shared_ptr<void> params;
    switch (field->type) {
        case TYPE::Record: params = newRecord(*field->record); break;
        case TYPE::RecordList: params = std::make_shared<RecordListBase>(*field->record); break;
        case TYPE::Any: params = std::make_shared<AnyValue>(); break;
        default: params = std::make_shared<SCT_NULL>();
    }
    Decoder decoder;
    if (field->type != TYPE::Text && !decoder.read(*paramsJson, *field, params.get(), Decoder::Mode::Fill)) {
        return std::nullopt;
    }
    if (decoder.mismatches() > 0) return std::nullopt;

    return IncomingRequest{
        {group->name, field->name},
        std::move(params),
        {valueOr(document.member("uid"), 0.0), std::string(valueOr(document.member("token"), std::string_view())),
         valueOr(document.member("missed"), false)}};
}

std::string writeAnswer(std::string_view set, std::string_view update) {
    constexpr std::string_view kStart = R"({"ok":true,"set":)", kUpdate = R"(,"update":)", kEnd = "}";
    std::string json;
    // In one allocation, with room after the end for a parser that reads the answer where it lies.
    json.reserve(kStart.size() + set.size() + kUpdate.size() + update.size() + kEnd.size() +
                 simdjson::SIMDJSON_PADDING);
    json.append(kStart).append(set).append(kUpdate).append(update).append(kEnd);
    return json;
}

std::string writeRefusal(const Refusal& refusal) {
    std::string json = R"({"ok":false,"error":{"type":)";
    writeNumber(json, refusal.type);
    writeText(json.append(R"(,"msg":)"), refusal.message);
    return json.append("}}");
}

AppliedAnswer applyAnswer(const std::string& json, StateTree& state) {
    const Document document(json, hasPadding(json));
    if (!document.error().empty()) return {.defect = document.error()};
    if (!valueOr(document.member("ok"), false)) {
        const auto error = document.member("error");
        if (error && error->is_object()) return {.refusal = readRefusal(*error)};
        return {.defect = "neither an answer nor a refusal"};
    }

    const auto set = document.member("set");
    const auto update = document.member("update");
    if ((set && !set->is_object()) || (update && !update->is_object())) return {.defect = "its state is no object"};

    AppliedAnswer applied;
    OwnRecordKeeper ownRecord(state);
    Decoder decoder(/*logUnknownFields=*/false, state.ranges());
    if (set) decoder.readGroups(*set, state.root(), Decoder::Mode::Set, applied.arrived);
    if (update) decoder.readGroups(*update, state.root(), Decoder::Mode::Update, applied.arrived);
    ownRecord.hold(applied.arrived);
    return applied;
}

std::string redacted(std::string_view text, std::string_view sessionToken) {
    const std::string known = sessionToken.empty() ? std::string(text) : replaceAll(text, sessionToken, kBlanked);
    const std::string_view start = utf8::prefix(known, kSnapshotCharacters);

    std::string safe;
    for (std::size_t at = 0; at < start.size();) {
        safe += start[at++];
        if (!endsInSecretWord(safe)) continue;
        const std::size_t separator = start.find_first_not_of("\\\"' \t\r\n", at);
        if (separator == std::string_view::npos || (start[separator] != ':' && start[separator] != '=')) continue;
        const std::size_t value = start.find_first_not_of(" \t\r\n", separator + 1);
        if (value == std::string_view::npos) continue;
        safe.append(start.substr(at, value - at)).append(kBlanked);
        at = endOfValue(start, value);
    }
    return utf8::repaired(safe);
}

bool isFilePath(std::string_view path) {
    const auto names = split(path, '/');
    return !names.empty() && std::all_of(names.begin(), names.end(), isPlainPathComponent);
}

}  // namespace kingdom::wire
