#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/gameStickman/rules/map_data.h"

namespace kingdom {

/// Reads the rows of one map in the notation that heads assets/levels/stickman.txt.
/// Gives nothing, and logs the word, when a box cannot be read.
std::optional<MapData> parseMapData(std::string_view grid);

/// The maps of the stickman game by level number.
class StickmanLevels {
public:
    /// A level that cannot be read or played is logged and left out; the others keep their numbers.
    explicit StickmanLevels(std::string_view text);

    /// The levels that come with the game.
    static StickmanLevels packaged();
    /// Those of a file; none, after a log line, when it cannot be read or is far larger than any levels could be.
    static StickmanLevels fromFile(const std::string& path);

    /// Empty for a level without a playable map.
    const MapData& getCfgMapData(int level) const;
    int lastLevel() const { return maps_.empty() ? 0 : maps_.rbegin()->first; }

private:
    void add(std::string_view number, std::string_view grid);

    std::map<int, MapData> maps_;
};

}  // namespace kingdom
