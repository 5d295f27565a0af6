#include "support/engine/random_replays.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

/// Seeds in the ordinary run; `KINGDOM_REPLAY_SEEDS` asks for more, from `KINGDOM_REPLAY_FIRST_SEED` on.
constexpr int kSeeds = 500;

class RandomReplayTest : public StageTest {
protected:
    RandomReplayTest() : StageTest(kRandomReplayView) {}
};

TEST_F(RandomReplayTest, EveryFrameWrittenAgainInPlaceDrawsWhatAFullBuildDraws) {
    RandomReplays replays(*this);
    const RandomReplays::Outcome outcome = replays.playSeeds(kSeeds);
    EXPECT_EQ(outcome.failed, 0u) << "of " << outcome.seeds << " seeds:\n" << outcome.failures;
    // The scenes do replay: a test whose frames all fell back to full builds would find nothing.
    EXPECT_GT(outcome.replayed, outcome.frames / 4);
}

}  // namespace
}  // namespace kingdom
