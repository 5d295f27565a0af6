#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/weak.h"
#include "engine/geometry.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "support/engine/stage.h"

namespace kingdom {

/// The view of the random scenes, in points.
inline constexpr Size kRandomReplayView{300, 200};

/// One node of a random scene and the changes that its kind offers, besides those that every node offers.
struct RandomThing {
    Weak<Node> node;
    const char* kind;
    std::vector<std::function<void(Random&)>> changes;
    /// Whether children may be added to it.
    bool holds = false;
};
/// Adds a node of a kind that a later layer defines to `parent`, drawing what it needs from `random`.
using RandomKind = std::function<RandomThing(Node& parent, Random& random)>;

/// Random scenes that nest every kind of node that the frame's record follows (clips, culling groups, layers, scroll,
/// list and page views, stencils' heads, widgets, labels, figures) and those that keep it out (shapes and particles
/// of their own), changed at random in every way that each kind offers, pressed by a finger that slides off and back
/// and lets go, and typed into where a field has the focus, with a stretch of most seeds in which only one holder
/// moves, so that what stands still is stepped over before it changes; each frame that is written again in place is
/// compared with one built in full. A seed that differs is played again with as few of its changes as still make it
/// differ.
class RandomReplays {
public:
    /// On a stage whose view is `kRandomReplayView`, with the kinds of a later layer besides the engine's own. Writes
    /// the pictures and fonts that the kinds draw, and takes over the check of replayed frames meanwhile.
    explicit RandomReplays(Stage& stage, std::vector<RandomKind> moreKinds = {});
    ~RandomReplays();
    RandomReplays(const RandomReplays&) = delete;
    RandomReplays& operator=(const RandomReplays&) = delete;

    struct Outcome {
        int seeds = 0;
        std::size_t failed = 0;
        /// The first seeds that differ, each with its first difference and the changes that it takes.
        std::string failures;
        int frames = 0;
        int replayed = 0;
    };
    /// Plays `seeds` seeds from 1, or as many as `KINGDOM_REPLAY_SEEDS` asks for from `KINGDOM_REPLAY_FIRST_SEED`.
    Outcome playSeeds(int seeds);
    /// The same, expecting no seed to differ, and the scenes to replay: a test whose frames all fell back to full
    /// builds would find nothing.
    void expectEveryFrameAsBuilt(int seeds);

private:
    struct Played;
    Played play(std::uint64_t seed, const std::function<bool(std::size_t)>& makes);
    std::string fewestChanges(std::uint64_t seed, const Played& found);
    std::string frame();

    Stage& stage_;
    std::vector<RandomKind> moreKinds_;
    DrawList rebuilt_;
};

/// A test fixture of a stage of the random scenes' view, over the fixture `Base` of a layer's tests.
template <class Base>
class RandomReplayFixture : public Base {
protected:
    RandomReplayFixture() : Base(kRandomReplayView) {}
};

}  // namespace kingdom
