/*
 * Derives the lock from the wife list on each call, storing no flag.
 */
#include "services/func_preview_proxy.h"

#include "services/wife_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {

bool FuncPreviewProxy::getIsLockByID(int id) const {
    return id == kWives && dorv().getProxy<WifeProxy>().wifeList().empty();
}

}  // namespace kingdom
