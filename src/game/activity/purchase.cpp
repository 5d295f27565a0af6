/*
 * Shows the toasts for a purchase's outcome; failure spends the caller's lock, success ignores it.
 */
#include "game/activity/purchase.h"

#include <utility>

#include "services/shortcuts.h"

namespace kingdom {

void announcePurchase() {
    toast("union.buy_success");
}

void failPurchase(bool& lock) {
    if (std::exchange(lock, false)) toast("act1156.buy.fail");
}

}  // namespace kingdom
