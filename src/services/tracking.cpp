/*
 * Pairs the start and end marks of numbered points and logs the waits that last at least
 * `kLongWaitSeconds`.
 */
#include "services/tracking.h"

#include <map>
#include <memory>

#include "base/log.h"
#include "engine/director.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr double kLongWaitSeconds = 2;

}  // namespace

void installTracking(Hub& hub) {
    // Shared with the handler, which outlives this function.
    const auto starts = std::make_shared<std::map<int, double>>();
    hub.define(SetCommand::dadian_command0311, [&hub, starts](int point, const std::string& phase) {
        const double now = hub.director().time();
        // A repeated start overwrites the earlier one. Any other phase ends the wait and removes
        // its start, so a second end does nothing.
        if (phase == kTrackStart) {
            (*starts)[point] = now;
        } else if (const auto start = starts->extract(point); start && now - start.mapped() >= kLongWaitSeconds) {
            logInfo("Tracking point {} waited {:.1f} s for the server", point, now - start.mapped());
        }
    });
}

}  // namespace kingdom
