#pragma once

#include <string_view>

#include "tolmmvc/proxy.h"

/// The rewards for watching adverts, read from what the server has sent.
namespace kingdom {

/// The part of the settings that offers adverts: the plain one, and the theatre with its prize ladder.
class SetProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.set.SetProxy";

    bool isOpenLookAd() const;
    bool isLookAdRed() const;
    bool isOpenNewLookAd() const;
    bool isNewLookAdRed() const;
};

/// Where adverts are offered, and the red packet that one opens for a short while.
class AdProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.ad.AdProxy";

    /// The adverts of the mini-games: their version, their placements, and whether any can be shown.
    static constexpr std::string_view m_sVer_7_0 = "7_0";
    struct m_tabId_V7_0 {
        static constexpr int _gameSkip = 1;
    };
    bool isOpenLookAd_Ver_7_0() const;

    /// Whether adverts are allowed at a place; the switch "adSwitch" lists the places.
    bool getAdSwitch(int place) const;

    bool m_bRedPackageHadGet() const;
    /// False again once `getRedPacketNextTime` has come.
    bool isOpenNewLookAd_redPackt() const;
    double getRedPacketNextTime() const;
};

}  // namespace kingdom
