/*
 * Builds a starting world from JSON parts laid over each other, and names the save that goes with
 * it. `load` parses and checks every file of a scenario before it descends to the base, and
 * applies parts only on the way back up, so the deepest base lies lowest. A `BadScenario` thrown
 * on the way down therefore leaves the world untouched, and the entry points turn it into the
 * returned text. The state's ranges are checked last, when the world is already filled.
 */
#include "offline/scenario.h"

#include <algorithm>
#include <filesystem>

#include <fmt/core.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "base/clocks.h"
#include "base/file_io.h"
#include "base/number.h"
#include "base/paths.h"
#include "offline/context.h"

namespace kingdom::offline {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxBases = 8;  // a longer chain of `basedOn` is a circle

/// Unwinds from the fault to the entry points below.
struct BadScenario {
    std::string message;
};

bool isPackaged(const std::string& scenario, const std::string& packagedFolder) {
    std::error_code ignored;
    return isPlainPathComponent(scenario) && fs::is_directory(fs::path(packagedFolder) / scenario, ignored);
}

/// "+1d-2h" in seconds.
std::optional<double> parseOffset(std::string_view terms) {
    // A letter's index here picks its length in `kUnitSeconds`, so both must keep one order: "h"
    // is at 2, as is `kSecondsPerHour`.
    constexpr std::string_view kUnits = "smhd";
    constexpr double kUnitSeconds[] = {1, kSecondsPerMinute, kSecondsPerHour, kSecondsPerDay};
    double seconds = 0;
    while (!terms.empty()) {
        const std::size_t unit = terms.find_first_of(kUnits);
        // This check must come before the `substr` below: behind a sign the unit lies at 1 or
        // later, so `unit - 1` cannot wrap round. It also refuses a term without its own sign, as
        // in "+1d2h".
        if (unit == std::string_view::npos || (terms[0] != '+' && terms[0] != '-')) return std::nullopt;
        const auto amount = parseNumber(terms.substr(1, unit - 1));
        if (!amount) return std::nullopt;
        // For "+1d-2h" the first pass adds 86400 and the second takes off 7200, which leaves
        // 79200. A bare "@now" skips the loop and has the offset 0.
        seconds += (terms[0] == '-' ? -*amount : *amount) * kUnitSeconds[kUnits.find(terms[unit])];
        terms.remove_prefix(unit + 1);
    }
    return seconds;
}

void resolveTimes(Value& value, const ScenarioTime& time) {
    if (value.is_structured()) {
        for (Value& element : value) resolveTimes(element, time);
    }
    const std::string_view text = ValueView(value).text().value_or("");
    for (const auto& [name, stamp] : {std::pair<std::string_view, double>{"@now", time.now}, {"@today", time.today}}) {
        if (!text.starts_with(name)) continue;
        const auto offset = parseOffset(text.substr(name.size()));
        if (!offset) throw BadScenario{fmt::format(R"("{}" is no time; write it like "@today+1d-2h")", text)};
        // `text` views the string that this line replaces, so it must not be read again; hence the
        // `return`.
        value = toInt64(stamp + *offset);
        return;
    }
}

std::shared_ptr<Value> parsePart(std::string_view json, const ScenarioTime& time, const StoreShapes& shapes) {
    const ParsedValue part = parseValue(json);
    if (!part) throw BadScenario{part.error};
    if (!part.view().isObject()) throw BadScenario{"it is no JSON object"};
    for (const auto& [name, content] : part.view().fields()) {
        const bool isText = name == "basedOn" || name == "about";
        const bool isObject = name == "state" || name == "store" || name == "switches";
        if ((isText && content.text()) || (isObject && content.isObject())) continue;
        throw BadScenario{fmt::format(
            R"(unexpected "{}"; a part has the texts "about" and "basedOn" and the objects "state", "store" and "switches")",
            name)};
    }
    // Times must be numbers before the stores are checked, since "@now" would not fit where a
    // shape wants a number.
    resolveTimes(*part.value, time);
    if (!part.value->contains("store")) return part.value;
    // A save that held it would be set aside as damaged, and every start would begin the game anew.
    const std::string misfit = shapes.fitAll(part.value->at("store"));
    if (!misfit.empty()) throw BadScenario{"the store " + misfit};
    return part.value;
}

Places applyPart(World& world, const Value& part) {
    // `merge_patch` merges objects key by key, replaces lists whole and removes a key whose patch
    // is null, so a part can drop what its base holds.
    if (part.contains("store")) world.stores().merge_patch(part["store"]);
    // Merged after "store", so the switches win where both set the same one.
    if (part.contains("switches")) world.stores()[std::string(Context::kSwitchStore)].merge_patch(part["switches"]);
    const auto applied =
        part.contains("state") ? world.state().apply(ValueView(part["state"]).json(), /*whole=*/false) : std::nullopt;
    return applied ? Places(applied->arrived.begin(), applied->arrived.end()) : Places();
}

/// A save that held it would be set aside as damaged. The state is checked once all parts lie over each other, since a
/// later part may mend what an earlier one holds.
std::string stateMisfit(const World& world, const StoreShapes& shapes) {
    const std::string misfit = shapes.fitState(world.state());
    return misfit.empty() ? "" : "the state " + misfit;
}

/// The packaged scenarios' names, in order, for a message.
std::string packagedNames(const std::string& packagedFolder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(packagedFolder, ignored)) {
        if (entry.is_directory(ignored)) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return fmt::format("{}", fmt::join(names, ", "));
}

/// The file itself, or a folder's JSON files by name.
std::vector<fs::path> partFiles(const fs::path& scenario) {
    if (isFile(scenario)) return {scenario};
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(scenario, ignored)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // The order decides which part lies on top, and folder iteration promises none. Names compare
    // as texts: "10.json" is applied before "2.json", which then wins.
    std::sort(files.begin(), files.end());
    return files;
}

void load(World& world, const fs::path& scenario, const std::string& packagedFolder, const ScenarioTime& time,
          const StoreShapes& shapes, int basesLeft) {
    std::vector<std::shared_ptr<Value>> parts;
    std::string base;
    for (const fs::path& file : partFiles(scenario)) {
        try {
            const FileContent part = readFile(file, FileKind::Scenario);
            if (!part.content) throw BadScenario{part.fault};
            parts.push_back(parsePart(*part.content, time, shapes));
        } catch (const BadScenario& fault) {
            // Faults of a base are thrown outside this `try`, so a message names just the file at
            // fault.
            throw BadScenario{fmt::format("{}: {}", file.string(), fault.message)};
        }
        // A part without "basedOn" keeps the earlier one, so the last part that names a base
        // decides.
        base = ValueView(*parts.back())["basedOn"].textOr(base);
    }
    if (parts.empty()) {
        throw BadScenario{fmt::format(R"(there is no scenario "{}": give one of {}, or a file)", scenario.string(),
                                      packagedNames(packagedFolder))};
    }
    if (!base.empty()) {
        // `loadScenario` starts with 8, so eight bases in a row are allowed and a ninth is
        // refused. A scenario that names itself uses up the same count and ends here.
        if (basesLeft == 0) throw BadScenario{fmt::format(R"(the scenario "{}" is based on itself)", base)};
        // A base that is not packaged is sought beside the scenario that names it:
        // "mine/late.json" based on "early.json" reads "mine/early.json".
        const fs::path folder = isPackaged(base, packagedFolder) ? fs::path(packagedFolder) : scenario.parent_path();
        load(world, folder / base, packagedFolder, time, shapes, basesLeft - 1);
    }
    for (const auto& part : parts) applyPart(world, *part);
}

}  // namespace

std::string loadScenario(World& world, const std::string& scenario, const std::string& packagedFolder,
                         const ScenarioTime& time, const StoreShapes& shapes) {
    try {
        const fs::path folder = isPackaged(scenario, packagedFolder) ? packagedFolder : "";
        load(world, folder / scenario, packagedFolder, time, shapes, kMaxBases);
        return stateMisfit(world, shapes);
    } catch (const BadScenario& fault) {
        return fault.message;
    }
}

std::string applyScenarioPart(World& world, std::string_view json, const ScenarioTime& time, const StoreShapes& shapes,
                              Places& named) {
    try {
        // A part that `parsePart` refuses leaves `world` and `named` as they were. A state misfit
        // is found only afterwards, with the part already applied and its places added. A
        // "basedOn" is accepted here but not followed.
        named.merge(applyPart(world, *parsePart(json, time, shapes)));
        return stateMisfit(world, shapes);
    } catch (const BadScenario& fault) {
        return fault.message;
    }
}

// Outside the packaged folder the path tells saves apart: "./mine" and "mine" share one, while a
// scenario that is moved or renamed begins a new one.
std::string saveNameOf(const std::string& scenario, const std::string& packagedFolder) {
    if (isPackaged(scenario, packagedFolder)) return scenario + ".json";
    std::error_code ignored;
    std::uint32_t hash = 2166136261;  // FNV-1a, which no library update will change
    // The bytes are unsigned because a signed `char` would widen to other bits for a path beyond
    // ASCII, and give another name. The product is meant to wrap at 32 bits.
    for (const unsigned char byte : fs::weakly_canonical(fs::absolute(scenario, ignored), ignored).string()) {
        hash = (hash ^ byte) * 16777619;
    }
    return fmt::format("custom-{:08x}.json", hash);
}

}  // namespace kingdom::offline
