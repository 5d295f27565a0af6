#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "tolmmvc/proxy.h"

namespace kingdom {

/// The game's functions, by their numbers.
class FuncPreviewProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.funcPreview.FuncPreviewProxy";

    static constexpr int kCourtBattle = 5;
    static constexpr int kWives = 6;
    static constexpr int kWorldBoss = 999;

    /// Only the wives' function is ever locked: until the player has met one.
    bool getIsLockByID(int id) const;

    /// What takes the player to each function. Whoever has the screen enters it.
    std::map<int, std::function<void()>> funcForesList;
};

}  // namespace kingdom
