#pragma once

#include <string_view>

#include "tolmmvc/proxy.h"

namespace kingdom {

/// The state of the new-player guide.
class GuideProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.guide.GuideProxy";

    bool isGuiding = false;        ///< a guide is running
    bool newFuncGuidLock = false;  ///< the guide to a new function holds the screen
};

}  // namespace kingdom
