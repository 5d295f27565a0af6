#pragma once

namespace kingdom {

class Node;
struct SCT_CSevzp_Cfg;
struct SCT_CSevzp_info;

namespace hefu {

/// Builds the strip of chests on the wheel's page anew, with its bar and marker, and scrolls to the first that is due.
void buildWheelChests(Node& panel, const SCT_CSevzp_Cfg& cfg, const SCT_CSevzp_info& info);

}  // namespace hefu
}  // namespace kingdom
