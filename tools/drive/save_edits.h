#pragma once

#include <optional>
#include <string>

#include "base/random.h"

namespace kingdom {

/// One number of a save changed by hand between two runs of the game.
struct SaveEdit {
    std::string place;  ///< a JSON pointer into the save: "/store/clock/day"
    std::string value;  ///< as written there: "1e+308", "\"NaN\""
    std::string text;   ///< the whole file as it was left
};

/// Changes one number of the built-in server's save at `path`, in its state or in a store, to one of the impossible
/// sizes that a hostile server sends, as a player with a text editor might. Nothing when there is no save to edit.
std::optional<SaveEdit> editSave(const std::string& path, Random& random);

}  // namespace kingdom
