#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tolmmvc/proxy.h"

namespace kingdom {

/// A server, and the account's player on it.
struct ListedServer {
    double id = 0;
    std::string name;
    double inTime = 0;  ///< when it was last entered, by the device's clock
    std::string userName;
    std::string userID;
    double userPower = 0;
};

/// The servers to choose from.
class BanerProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.baner.BanerProxy";

    /// Without a player; nothing for a server that the login has not listed.
    std::optional<ListedServer> getServerByID(double id) const;

    int chooseContinent = 1;
    /// The servers on which the account has a player, by continent and id.
    std::map<int, std::map<double, ListedServer>> allList;
};

}  // namespace kingdom
