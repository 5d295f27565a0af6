#pragma once

#include <string_view>

#include "tolmmvc/proxy.h"

namespace kingdom {

struct SCT_SMemberInfo;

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
};

}  // namespace kingdom
