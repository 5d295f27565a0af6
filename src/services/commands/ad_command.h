#pragma once

#include <functional>
#include <string>

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

/// An advert to show, and what the player gets for watching it.
struct AdRecord {
    std::string ver;
    int id = 0;       ///< the placement
    int serId = 0;    ///< what the reward is for, such as a level
    int sm_type = 0;  ///< the mini-game
    int sm_add = 0;   ///< how many times over its reward is given
    /// Asks the server for the reward, once the advert has been watched.
    std::function<void(const Done&)> CS_Send_Back;
    /// Runs once at the end: with true when the advert was watched and the server has agreed.
    std::function<void(bool ok)> mMust_Call_Back;
};

namespace AdCommand {
inline constexpr Command<AdRecord> com_doLookAd{"game.ad.AdCommand.com_doLookAd"};
}

}  // namespace kingdom
