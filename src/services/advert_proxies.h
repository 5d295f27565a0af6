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

/// The red packet that an advert opens for a short while.
class AdProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.ad.AdProxy";

    /// Whether adverts are allowed at a place; the switch "adSwitch" lists the places.
    bool getAdSwitch(int place) const;

    bool m_bRedPackageHadGet() const;
    /// False again once `getRedPacketNextTime` has come.
    bool isOpenNewLookAd_redPackt() const;
    double getRedPacketNextTime() const;
};

}  // namespace kingdom
