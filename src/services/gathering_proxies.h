#pragma once

#include <optional>
#include <string_view>

#include "tolmmvc/proxy.h"

/// The gatherings that other players hold and invite to.
namespace kingdom {

struct SCT_fUserInfo;

class FeastProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.feast.FeastProxy";

    /// The seats taken at that player's feast, and at that player's beauty feast; nothing when none is known.
    std::optional<double> getDeskNumForChat(double uid) const;
    std::optional<double> getDeskNumForChat2(double uid) const;
};

class GovernmentProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.government.GovernmentProxy";

    /// The host's card, whose `num2` counts the seats taken; null when no desk of that player is known.
    const SCT_fUserInfo* getDeskByUid(double uid) const;
    /// What a guest earns at the desk of a host of that level.
    static double singleInCome(double level);
    /// The levels that studying at desks has added to an aptitude skill.
    double getSkillLv(double skillId) const;
};

}  // namespace kingdom
