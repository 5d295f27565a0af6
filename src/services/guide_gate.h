#pragma once

#include <string_view>

#include "tolmmvc/proxy.h"

namespace kingdom {

/// The part of the guide's state that earlier layers write. The guide's proxy and its runner read it here.
class GuideGate final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.guide.GuideGate";

    /// True while all views are being closed: one that opens meanwhile must not start a guide step.
    bool noShowGuide = false;
};

}  // namespace kingdom
