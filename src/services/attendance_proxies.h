#pragma once

#include <string_view>

#include "tolmmvc/proxy.h"

/// The prizes for showing up, read from what the server has sent.
namespace kingdom {

struct SCT_fourteenDaysSignInfo;

class SevenDaysProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.sevenDays.SevenDaysProxy";

    /// True as well for a player whom the server has not offered the sign-in.
    bool isSevenDaysClose() const;
    /// A day's prize waits.
    bool isSevenDaysRed() const;
};

class FourteenDaysProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.fourteenDays.FourteenDaysProxy";

    /// Null until the server has sent it.
    const SCT_fourteenDaysSignInfo* info() const;
    bool isFourteenDaysRed() const;
};

class OnlineRwdProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.onlineRwd.OnlineRwdProxy";

    /// The two kinds of reward, which are also the pages of their screen.
    enum class Page { Online = 1, Login = 2 };

    static constexpr double kNoFurtherReward = -1;

    bool isOpen() const;
    /// A reward of that kind can be claimed.
    bool isRed(Page page) const;
    /// When the next reward for time online is due, or `kNoFurtherReward`.
    double getOnlineRwdTime() const;
};

}  // namespace kingdom
