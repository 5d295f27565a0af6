#pragma once

#include <string_view>

#include "base/value.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

inline constexpr Event<> upSwitch{"upSwitch"};

/// Whether an area switch names the server. Such a switch is a list of server numbers and inclusive ranges, as
/// numbers or numeric texts: `[3, "7", [10, 19]]`. A bound that is no number counts as 0.
bool listsServer(ValueView area, double server);

/// The server's feature switches. Absent, false, true, 0 and lists all mean different things, so they stay dynamic.
class GobalSwitchProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.switch.GobalSwitchProxy";

    /// What `getSwitchAreaByOpenDay` answers.
    enum OpenDayState { Off = 1, NotYet = 2, Open = 3 };

    GobalSwitchProxy();

    /// Valid until the switches arrive again.
    ValueView getSwitch(std::string_view key) const { return switches_.view()[key]; }

    /// The switch is one number for all servers, or an area for each number: `{"3": [[1, 50]]}`.
    int getSwitchAreaToNum(std::string_view key, int fallback) const;
    /// The switch is the number of days after its opening on which a server gets the feature.
    OpenDayState getSwitchAreaByOpenDay(std::string_view key) const;

    bool isOpenSuperWeeklyCard() const { return getSwitch("isOpenSuperWeeklyCard").flagOr(false); }
    bool isOpenCrossChat() const { return getSwitch("isOpenCrossChat").isSet(); }
    /// The generation of the VIP badges, 1 or 2.
    int isNewVip() const { return getSwitchAreaToNum("isNewVip", 1); }

private:
    void load();

    ParsedValue switches_;
};

}  // namespace kingdom
