#include "support/engine/random_replays.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using RandomReplayTest = RandomReplayFixture<StageTest>;

TEST_F(RandomReplayTest, EveryFrameWrittenAgainInPlaceDrawsWhatAFullBuildDraws) {
    // `KINGDOM_REPLAY_SEEDS` asks for more, from `KINGDOM_REPLAY_FIRST_SEED` on.
    constexpr int kSeeds = 500;
    RandomReplays(*this).expectEveryFrameAsBuilt(kSeeds);
}

}  // namespace
}  // namespace kingdom
