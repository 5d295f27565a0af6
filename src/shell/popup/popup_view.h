#pragma once

#include "tolmmvc/keys.h"

namespace kingdom {

class Hub;

/// The top layer, which is always open and shows the toasts.
inline constexpr ViewKey<> kPopupView{"tolmmvc.popup.PopupView"};

void installPopups(Hub& hub);

}  // namespace kingdom
