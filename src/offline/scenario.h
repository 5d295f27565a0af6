#pragma once

#include <string>
#include <string_view>

#include "offline/store_shape.h"
#include "offline/world.h"

/// The states that the built-in server starts from (docs/protocol.md).
namespace kingdom::offline {

/// What "@now" and "@today" stand for.
struct ScenarioTime {
    double now = 0;
    double today = 0;
};

/// Fills an empty world from `scenario`: the name of a folder in `packagedFolder`, or else the path of a folder or
/// file. Gives what is wrong with it, or "": among that, a store that does not fit its shape.
std::string loadScenario(World& world, const std::string& scenario, const std::string& packagedFolder,
                         const ScenarioTime& time, const StoreShapes& shapes);

/// Lays one part, given as JSON, over the world, and adds the places that it names to `named`.
/// Gives what is wrong with it, or "".
std::string applyScenarioPart(World& world, std::string_view json, const ScenarioTime& time, const StoreShapes& shapes,
                              Places& named);

/// A file name that tells the saves of different scenarios apart.
std::string saveNameOf(const std::string& scenario, const std::string& packagedFolder);

}  // namespace kingdom::offline
