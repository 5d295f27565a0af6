#include "engine/action/lanes.h"

namespace kingdom {

void Lanes::takeGlide(std::size_t lane, const Glide& glide, double from, double until, double duration) {
    Lane& taken = lanes_[lane];
    taken.spotAndFlags = (taken.spotAndFlags & ~kFlags) | kGliding | (glide.by ? kMovesBy : 0);
    taken.glideFrom = from;
    taken.glideUntil = until;
    taken.duration = duration;
    taken.from = glide.from;
    taken.value = glide.value;
    progress_[lane].last = glide.last;
}

void Lanes::giveBackGlide(std::size_t lane, Glide& glide) {
    Lane& given = lanes_[lane];
    if (!(given.spotAndFlags & kGliding)) return;
    glide.from = given.from;
    glide.last = progress_[lane].last;
    given.spotAndFlags &= ~kFlags;
    given.glideUntil = kNever;
}

}  // namespace kingdom
