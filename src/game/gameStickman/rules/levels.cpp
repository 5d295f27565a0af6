/*
 * Turns level text into a table of playable maps. The text is cut at its heading lines, the lines
 * under each heading are parsed word by word into cells, and a map enters the table only when
 * `findMapFault` has nothing against it. All of this happens while the object is built, so later
 * lookups only read the table. One bad word costs its whole level, but no other.
 */
#include "game/gameStickman/rules/levels.h"

#include <charconv>
#include <string>
#include <utility>

#include "base/file_io.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/string_tools.h"

namespace kingdom {
namespace {

constexpr std::string_view kLevelsFile = "/levels/stickman.txt";
constexpr std::string_view kHeading = "level ";

constexpr std::pair<std::string_view, MapBoxType> kMarks[] = {
    {"@", MapBoxType::Role},      {"R", MapBoxType::Redstick},  {"B", MapBoxType::Enemy_1},
    {"P", MapBoxType::Enemy_2},   {"s+", MapBoxType::Weapon_3}, {"d+", MapBoxType::Weapon_2},
    {"g+", MapBoxType::Weapon_4}, {"s*", MapBoxType::Weapon_6}, {"d*", MapBoxType::Weapon_5},
    {"g*", MapBoxType::Weapon_7}, {"-", MapBoxType::Pitfall_1}, {"/", MapBoxType::Pitfall_2},
};

std::optional<int> parseDigits(std::string_view text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    // The error test comes first: empty text fails there, so `front()` is never called on it.
    // `from_chars` itself takes a minus sign, hence the last test, which turns away even "-0".
    if (error != std::errc{} || rest != end || text.front() == '-') return std::nullopt;
    return number;
}

std::optional<MapCell> parseCell(std::string_view word) {
    if (word == ".") return MapCell{};
    // No mark is the start of another, so the first match is the only one and a bad number ends
    // the search. "-5" becomes a Pitfall_1 of -5, while "/2" becomes a Pitfall_2 of 2.
    for (const auto& [mark, type] : kMarks) {
        if (!word.starts_with(mark)) continue;
        const auto value = parseDigits(word.substr(mark.size()));
        if (!value) break;
        return MapCell{type, static_cast<double>(type == MapBoxType::Pitfall_1 ? -*value : *value)};
    }
    logWarning("stickman map: \"{}\" is no box", word);
    return std::nullopt;
}

std::string_view withoutComment(std::string_view line) {
    return trimmed(line.substr(0, line.find('#')));
}

}  // namespace

std::optional<MapData> parseMapData(std::string_view grid) {
    MapData map;
    for (std::string_view line : split(grid, '\n')) {
        const std::string words = replaceAll(withoutComment(line), "\t", " ");
        if (words.empty()) continue;
        auto& row = map.emplace_back();
        for (std::string_view word : split(words, ' ')) {
            if (word.empty()) continue;
            const auto cell = parseCell(word);
            if (!cell) return std::nullopt;
            row.push_back(*cell);
        }
    }
    return map;
}

StickmanLevels::StickmanLevels(std::string_view text) {
    // The numbers are views into `text`, used up before the constructor returns. Lines before the
    // first heading belong to no section and are dropped.
    std::vector<std::pair<std::string_view, std::string>> sections;
    for (std::string_view line : split(text, '\n')) {
        line = withoutComment(line);
        if (line.starts_with(kHeading)) {
            sections.emplace_back(trimmed(line.substr(kHeading.size())), "");
        } else if (!sections.empty()) {
            sections.back().second.append(line).push_back('\n');
        }
    }
    for (const auto& [number, grid] : sections) add(number, grid);
}

StickmanLevels StickmanLevels::packaged() {
    return fromFile(packagedDataDir().append(kLevelsFile));
}

StickmanLevels StickmanLevels::fromFile(const std::string& path) {
    const FileContent file = readFile(path, FileKind::Levels);
    if (!file.content) logMissing("{}: {}", path, file.fault);
    return StickmanLevels(file.content.value_or(""));
}

const MapData& StickmanLevels::getCfgMapData(int level) const {
    // Static, so that the reference returned for an unknown level stays valid after the call.
    static const MapData kNone;
    const auto found = maps_.find(level);
    return found == maps_.end() ? kNone : found->second;
}

void StickmanLevels::add(std::string_view number, std::string_view grid) {
    const int level = parseDigits(number).value_or(0);
    auto map = parseMapData(grid);
    std::optional<std::string_view> fault = map ? findMapFault(*map) : "a box cannot be read";
    // An unreadable number has become 0 and fails here too. Only levels already kept count as
    // taken: of two good maps for level 3 the first stays, but a faulty first one leaves the
    // number to the second.
    if (level < 1 || maps_.contains(level)) fault = "it needs a number of its own, from 1";
    if (fault || !map) {
        logWarning("stickman level {} is left out: {}", number, fault.value_or("a box cannot be read"));
        return;
    }
    maps_.emplace(level, std::move(*map));
}

}  // namespace kingdom
