#pragma once

#include <array>
#include <vector>

#include "protocol/records/server_merge.h"

namespace kingdom {

class Node;
class RichLabel;

/// The draw log in the middle of the wheel. Its lines rise without end through eight slots, each with one label.
/// The device remembers which line comes next.
class WheelMarquee {
public:
    /// `panel` holds the decoration "eff2" and the slots' window "racePanel".
    explicit WheelMarquee(Node& panel) : panel_(panel) {}

    /// Goes on with this log whatever is drawn later. An empty one hides the marquee.
    void runZPText(const RecordList<SCT_CSevzp_zmd>& log);
    /// Puts the decoration up anew, turning or still.
    void addEff2(bool loop);

private:
    struct Slot {
        Node* node = nullptr;
        RichLabel* label = nullptr;

        /// Where the slot after this one belongs.
        float below() const;
    };

    void send(Slot& slot, float y);
    std::string takeLine();

    Node& panel_;
    std::vector<SCT_CSevzp_zmd> log_;
    std::array<Slot, 8> slots_;
    const Slot* last_ = nullptr;  // the one filled last
};

}  // namespace kingdom
