#pragma once

#include <string>

#include "tolmmvc/proxy.h"

namespace kingdom {

inline constexpr Event<std::string> showTip{"showTip"};
inline constexpr Event<> closeBreakLineDialog{"closeBreakLineDialog"};

/// The channel to the popup layer, which draws the toasts and the lost-connection dialog.
class PopupProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "tolmmvc.popup.PopupProxy";
};

}  // namespace kingdom
