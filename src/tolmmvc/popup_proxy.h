#pragma once

#include <string>

#include "tolmmvc/proxy.h"

namespace kingdom {

struct RequestFailure;

inline constexpr Event<std::string> showTip{"showTip"};
/// Follows the toast of every request that comes to nothing.
inline constexpr Event<const RequestFailure*> requestFailed{"requestFailed"};
inline constexpr Event<> closeBreakLineDialog{"closeBreakLineDialog"};

/// The channel to the popup layer, which draws the toasts and the lost-connection dialog.
class PopupProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "tolmmvc.popup.PopupProxy";
};

}  // namespace kingdom
