#pragma once

#include <map>
#include <string>
#include <string_view>

#include "protocol/record.h"
#include "tolmmvc/proxy.h"

/// What decides whether an offer is put before the player.
namespace kingdom {

struct SCT_surpriseOffer_info;

class SurpriseOfferProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.surpriseOffer.SurpriseOfferProxy";

    struct OpenInfo {
        bool isOpening = false;  ///< the player's VIP level is high enough for the shop
    };

    const RecordList<SCT_surpriseOffer_info>& info() const;
    /// Rebuilds `openMap` from the shops that the server has described.
    void initOpenInfo();
    /// A stage of the shop has been reached and its chest not opened.
    bool getBoxRed(double shopId) const;

    std::map<double, OpenInfo> openMap;  ///< by shop id
};

/// Keeps notes that several features share, such as "this page has opened by itself", for each player on this device.
class MiningProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.mining.MiningProxy";

    /// "" when there is none.
    std::string getComState(std::string_view key) const;
    void setComState(std::string_view key, std::string_view text);
};

}  // namespace kingdom
