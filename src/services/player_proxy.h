#pragma once

#include <string>
#include <string_view>

#include "base/string_tools.h"
#include "base/value.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

class Node;
struct SCT_SCbanben;
struct SCT_UserInfo;

/// The player's record has arrived.
inline constexpr Event<> upUser{"upUser"};
/// The login is complete and every proxy holds its state.
inline constexpr Event<> upLogin{"upLogin"};

/// The player's own state. The records are in "protocol/records/user.h".
class PlayerProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.player.PlayerProxy";

    PlayerProxy();

    /// Null before the login.
    const SCT_UserInfo* user() const;
    /// Null until the server has sent it.
    const SCT_SCbanben* banben() const;

    /// A row of one of the player's tables, such as the titles: `getConf("fashion", "id", chenghao)`.
    ValueView getConf(std::string_view table, std::string_view field, double value) const;

    /// 0 before the login.
    double uid() const;
    double level() const;
    /// When the player's server opened.
    double getAreaOpenTime() const;
    /// Whole days since then.
    double getAreaOpenDays() const;

    /// The rows of a head frame and of a chat bubble; absent for an unknown id.
    static ValueView getUserFrameConf(double id);
    static ValueView getUserChatFrameConf(double id);

    /// Where the home screen opens: 1 in the palace, 2 in the city.
    int isInHome = 1;

    /// The badges that the multi-tier recharges carry until they have been opened in this run.
    bool firstShowRepeatedly = true;
    bool firstShowRepeatedly_1134 = true;

    /// Set while the guide moves the player to the home screen: the guide must not start itself anew meanwhile.
    bool mHomeStepLock = false;

    /// The resource bars that are up, one for each screen. Only the toolkit uses it.
    StringMap<Weak<Node>> resTable;
    /// The fields that the server wants noted of a failed exchange, as `{group: [field, ...]}`; sent at the login.
    ParsedValue listenConfig;
    /// The last exchange that was lost or broken, without secrets: what its answer set (`a`) and updated (`u`), each
    /// as `{group: {field: value}}`, or null where that cannot be read.
    ParsedValue testHttpData;
};

}  // namespace kingdom
