#pragma once

#include <string>
#include <string_view>

#include "tolmmvc/proxy.h"

namespace kingdom {

/// Ids of the table `iconOpen`.
namespace FunctionId {
inline constexpr int feast = 6;
inline constexpr int government = 8;
inline constexpr int alliance = 11;
}  // namespace FunctionId

struct FuncVO {
    bool isOpen = true;
    std::string title;
    std::string errmsg;  ///< what to tell the player while it is closed
};

/// The registry of the game's functions, each of which opens at some level. One that is not listed is always open.
class UniverseProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.universe.UniverseProxy";

    FuncVO getFuncVO(int id) const;
    bool sysFuncOpen(int id) const { return getFuncVO(id).isOpen; }
};

}  // namespace kingdom
