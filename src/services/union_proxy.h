#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/universe_proxy.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

struct SCT_SMemberInfo;

/// A battle report in words.
struct BattleReport {
    std::string rMsg;
    double num = 0;  ///< attacks in a row
    int rFa = 0;     ///< 1 when the player's alliance won
};

/// The player's place in an alliance.
class UnionProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.union.UnionProxy";

    /// The `post` of a member.
    enum Post { Leader = 1, Deputy = 2 };

    /// Null until the server has sent it.
    const SCT_SMemberInfo* memberInfo() const;
    /// Whether the player is the leader or a deputy.
    bool leadsAlliance() const;
    static bool isMengZhu(double post) { return post == static_cast<double>(Leader); }

    /// Whether alliances are open to the player.
    FuncVO getFuncVO() const;
    /// Reads `{"name": ours, "fname": theirs, "win": 1, "num": 3}`; nothing for any other text.
    static std::optional<BattleReport> execRepAnalyse(std::string_view text);
};

}  // namespace kingdom
