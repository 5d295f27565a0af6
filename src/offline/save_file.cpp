#include "offline/save_file.h"

#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "protocol/encoder.h"
#include "protocol/records/user.h"

namespace kingdom::offline {
namespace {

constexpr int kVersion = 1;

/// Numbers spelt as texts in the stores become numbers.
std::string defectOf(const ParsedValue& save, const StoreShapes& shapes) {
    if (!save) return save.error;
    if (save.view()["version"].intOr(0) != kVersion) return "it is of another version";
    if (!save.view()["state"]["user"]["user"].isObject()) return "it holds no player";
    if (!save.view()["store"].isObject()) return "it holds no store";
    // A rule would take a value of another kind for its default, and the next save would write that over it.
    const std::string misfit = shapes.fitAll((*save.value)["store"]);
    return misfit.empty() ? "" : "its store " + misfit;
}

/// The server knows a player by a positive whole id, which every save of a player holds. A player's record emptied
/// by hand reads as one that starts afresh.
bool holdsAPlayer(const StateTree& state) {
    const double id = state.get(sc::user.user).uid;
    return id >= 1 && id == std::floor(id);
}

/// Fills the tree, and gives why it cannot be trusted, or "". This client writes every value in its field's own kind,
/// so one of another kind was edited by hand; read on, the field would keep its default and the next save would write
/// that over the player's progress. A number beyond what the rules can count with was edited by hand as well.
std::string readState(StateTree& state, std::string_view json, const StoreShapes& shapes) {
    const auto applied = state.apply(json, /*whole=*/true);
    if (!applied) return "its state cannot be read";
    if (applied->mismatches > 0) return fmt::format("its values include {} of the wrong kind", applied->mismatches);
    if (!holdsAPlayer(state)) return "its player has no id";
    const std::string misfit = shapes.fitState(state);
    return misfit.empty() ? "" : "its state " + misfit;
}

std::string writeGroup(const World& world, int group) {
    const Places fields = touchedFields(group, world.state().address({group}));
    std::string json;
    if (fields.empty()) return json;
    {
        tolmData::ObjectWriter object(json);
        for (const StatePlace place : fields) {
            const tolmData::Field& field = tolmData::fieldAt(place);
            tolmData::writeValue(object.member(field.name), field, world.state().address(place));
        }
    }
    return json;
}

}  // namespace

SaveFile::Loaded SaveFile::load(World& world, const StoreShapes& shapes, const Check& playable) {
    if (!isFile(path_)) return Loaded::NoFile;
    const FileContent file = readFile(path_, FileKind::Save);
    const ParsedValue save = parseValue(file.content.value_or(""));
    std::string defect = file.content ? defectOf(save, shapes) : file.fault;
    if (defect.empty()) defect = readState(world.state(), save.view()["state"].json(), shapes);
    if (defect.empty()) {
        world.stores() = std::move((*save.value)["store"]);
        defect = playable();
    }
    if (defect.empty()) return Loaded::Yes;
    world.state().reset();
    world.stores() = Value::object();
    setAsideAt_ = setAside(path_, defect).value_or("");
    return setAsideAt_.empty() ? Loaded::Stuck : Loaded::SetAside;
}

bool SaveFile::save(const World& world, const Places& changedFields, const std::set<std::string>& changedStores) {
    for (const StatePlace place : changedFields) groups_.erase(place.group);
    for (const std::string& feature : changedStores) stores_.erase(feature);

    std::string json;
    {
        tolmData::ObjectWriter save(json);
        tolmData::writeNumber(save.member("version"), kVersion);
        {
            tolmData::ObjectWriter state(save.member("state"));
            for (int group = 0; group < std::ssize(tolmData::stateRootType().fields); ++group) {
                const auto [text, isNew] = groups_.try_emplace(group);
                if (isNew) text->second = writeGroup(world, group);
                if (!text->second.empty()) state.member(tolmData::groupAt(group).name) += text->second;
            }
        }
        tolmData::ObjectWriter stores(save.member("store"));
        for (const auto& [feature, content] : world.stores().fields()) {
            const auto [text, isNew] = stores_.try_emplace(std::string(feature));
            if (isNew) text->second = content.json();
            stores.member(feature) += text->second;
        }
    }
    if (writeFileAtomically(path_, json)) return true;
    forget();  // the texts hold changes that are about to be rolled back
    return false;
}

void SaveFile::forget() {
    groups_.clear();
    stores_.clear();
}

}  // namespace kingdom::offline
