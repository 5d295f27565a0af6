// The two mini-game sets: one journey in seven blocks, with other numbers and other prizes for its runs of levels.

#include <algorithm>
#include <array>

#include "game/guide/step_builders.h"
#include "game/guide/step_kit.h"
#include "protocol/records/task.h"
#include "services/game_box_proxy.h"
#include "services/main_task_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom::steps {
namespace {

// Selects which builder runs for a block. Only Levels blocks carry a prize, and only Levels and
// Finale blocks have levels to win.
enum class Theme { Levels, Maiden, Hero, Kingdom, Finale };
enum class Prize { None, Box, Rescue };

/// The steps that make up one list. Step numbers, identifiers and drop-out points all count up through it.
struct Block {
    Theme theme;
    int firstStep;
    int lastStep;
    int base;      ///< the identifier before its first
    int dropOut;   ///< its first drop-out point
    int task = 0;  ///< the main task that is claimed first; 0 for none
    // Level 1 lies in no block, because pushTutorialLevel covers it.
    int firstLevel = 0;
    int levels = 0;
    Prize prize = Prize::None;
    int prizeNumber = 0;

    // A claim takes up the first step, so the levels begin one later: a block from step 15 with a
    // task has its first level at 16.
    int firstLevelStep() const { return firstStep + (task ? 1 : 0); }
    // Five levels from step 16 give 21, the prize step. Without a prize the result can lie past
    // lastStep, as 13 does for steps 7 to 12 in set 2.
    int stepAfterLevels() const { return firstLevelStep() + levels; }
};

struct GameSet {
    std::string_view prefix;
    std::array<Block, 7> blocks;

    // The pointer leads into the set's own array, so the set must outlive it. Null means that no
    // block holds the step.
    const Block* blockOf(int id) const {
        const auto found = std::find_if(blocks.begin(), blocks.end(), [id](const Block& block) {
            return id >= block.firstStep && id <= block.lastStep;
        });
        return found == blocks.end() ? nullptr : &*found;
    }
};

// Blocks must follow on without gaps, and each base and drop-out point must continue where the
// block before ends. The block from step 7 uses identifiers 12 to 20 and drop-out points 11 to 18,
// so the next one has base 20 and drop-out point 19. A change to one row shifts all rows after it.
constexpr GameSet kSet1{"game4_",
                        {{{Theme::Levels, 1, 5, 0, 4, 0, 2, 4, Prize::Box, 1},
                          {Theme::Maiden, 6, 6, 6, 10},
                          {Theme::Levels, 7, 13, 11, 11, 1, 6, 5, Prize::Box, 2},
                          {Theme::Hero, 14, 14, 20, 19},
                          {Theme::Levels, 15, 21, 26, 20, 2, 11, 5, Prize::Box, 3},
                          {Theme::Kingdom, 22, 23, 35, 28},
                          {Theme::Finale, 24, 32, 41, 30, 3, 16, 5}}}};

// A rescue takes three identifiers where a box takes one, so the first block ends at identifier 8
// here and at 6 in set 1.
constexpr GameSet kSet2{"game6_",
                        {{{Theme::Levels, 1, 5, 0, 4, 0, 2, 4, Prize::Rescue, 1},
                          {Theme::Maiden, 6, 6, 8, 10},
                          {Theme::Levels, 7, 12, 13, 11, 1, 6, 5},
                          {Theme::Hero, 13, 13, 21, 18},
                          {Theme::Levels, 14, 20, 27, 19, 2, 11, 5, Prize::Rescue, 2},
                          {Theme::Kingdom, 21, 22, 38, 27},
                          {Theme::Finale, 23, 31, 44, 29, 3, 16, 5}}}};

// Counts identifiers only: a rescue still has a single step number and a single drop-out point.
constexpr int kRescueSteps = 3;
constexpr int kAffairSteps = 6;
constexpr int kTutorialDropOut = 3;

/// Builds a block from the step `id` on. It counts the identifiers and drop-out points of the steps it leaves out too.
class BlockBuilder {
public:
    BlockBuilder(std::string_view prefix, const Block& block, int id, GuideSteps& conf, const GuideLayout& mes)
        : prefix_(prefix), block_(block), id_(id), conf_(conf), mes_(mes), base_(block.base), dropOut_(block.dropOut) {}

    void build() {
        const int first = block_.firstStep;
        switch (block_.theme) {
            case Theme::Levels: return pushLevelsAndPrize();
            case Theme::Maiden: return new_pushStep_game4_1(conf_, mes_, prefix_, base_, first, dropOut_);
            case Theme::Hero: return new_pushStep_game4_2(conf_, mes_, prefix_, base_, first, dropOut_);
            case Theme::Kingdom: return pushKingdom();
            case Theme::Finale: return pushFinale();
        }
    }

private:
    GuideStepId nextId() { return idOf(prefix_, ++base_); }
    /// The base of the next `count` identifiers.
    int takeIds(int count) { return std::exchange(base_, base_ + count); }

    /// The task's claim, the way into the mini-game list if `enters`, and the levels still to win.
    void pushLevels(bool enters) {
        if (block_.task) {
            const GuideStepId claim = nextId();
            const GuideStepId entrance = nextId();
            // Left out when the list resumes at a later step, since the claim has its own saved
            // step.
            if (id_ == block_.firstStep) new_pushStep_comMainTaskGet(conf_, claim, block_.task, id_, dropOut_);
            if (enters) new_pushStep_comGameEnter(conf_, entrance);
            // The claim's drop-out point is passed over even when its step is left out, which
            // keeps the numbers of the levels fixed.
            ++dropOut_;
        }
        // At the claim itself the difference is -1, and the clamp makes the run start with the
        // first level.
        const int won = std::max(id_ - block_.firstLevelStep(), 0);
        if (won < block_.levels) {
            // One step covers the whole rest of the run. Step 17 in set 1 gives won = 1, so it
            // points at level 12 with identifier 30, saves from 17, logs from 22 and has four
            // levels left.
            new_pushStep_comLockGuan(conf_, mes_, idOf(prefix_, base_ + won + 1), block_.firstLevel + won,
                                     block_.firstLevelStep() + won, dropOut_ + won, block_.levels - won);
        }
        // Moves past the whole run, not only the levels left, so what follows gets the same
        // numbers from any starting step.
        base_ += block_.levels;
        dropOut_ += block_.levels;
    }

    void pushLevelsAndPrize() {
        pushLevels(true);
        const int saves = block_.stepAfterLevels();
        const int number = block_.prizeNumber;
        if (block_.prize == Prize::Box) {
            // The first box falls back to the default speech, while the later ones are shown
            // without any.
            new_pushStep_comGameBar(conf_, nextId(), number, saves, dropOut_++,
                                    number == 1 ? OwnText() : OwnText(kNoSpeech));
        } else if (block_.prize == Prize::Rescue) {
            new_pushStep_game6_1(conf_, mes_, prefix_, takeIds(kRescueSteps), saves, dropOut_++, number);
        }
        // A block with a task leads straight to the next block's first step. The opening block
        // passes 0, which ends on the home page instead.
        new_pushStep_comGameOut(conf_, mes_, nextId(), block_.task ? block_.lastStep + 1 : 0, dropOut_);
    }

    void pushKingdom() {
        new_pushStep_game4_3(conf_, nextId());
        const int stage = takeIds(2);
        // Its two identifiers are taken beforehand in any case, so resuming at the second step
        // does not renumber the rest.
        if (id_ == block_.firstStep) new_pushStep_game4_3_1(conf_, mes_, prefix_, stage, id_, dropOut_);
        new_pushStep_game4_3_2(conf_, mes_, prefix_, takeIds(2), block_.lastStep, dropOut_ + 1);
        new_pushStep_game4_3_3(conf_, mes_, nextId(), block_.lastStep + 1);
    }

    void pushFinale() {
        const int affair = block_.stepAfterLevels();
        const int claim = affair + 1;
        // From the affair step on no level is left to win, and the way into the list is handled
        // below.
        pushLevels(id_ < affair);
        const GuideStepId entrance = nextId();
        const int affairBase = takeIds(kAffairSteps);
        const GuideStepId windowClaim = nextId();
        const GuideStepId barClaim = nextId();

        // Resuming exactly at the affair needs its own entrance. From an earlier step, pushLevels
        // has already added one.
        if (id_ == affair) new_pushStep_comGameEnter(conf_, entrance);
        if (id_ <= affair) {
            new_pushStep_game4_4(conf_, mes_, prefix_, affairBase, block_.firstLevel + block_.levels, affair, dropOut_,
                                 dropOut_ + 1);
            // The claim step has two forms with separate identifiers: this one follows the affair
            // in the same list, the other serves a list that resumes at the claim. A list never
            // holds both.
            new_pushStep_game4_5_1(conf_, mes_, windowClaim, claim, 0);
        }
        if (id_ == claim) new_pushStep_game4_5_2(conf_, barClaim, claim, 0);
        new_pushStep_game4_6(conf_, mes_, prefix_, base_, block_.lastStep);
    }

    std::string_view prefix_;
    const Block& block_;
    int id_;
    GuideSteps& conf_;
    const GuideLayout& mes_;
    int base_;
    int dropOut_;
};

void buildList(const GameSet& set, int id, GuideSteps& conf, const GuideLayout& mes) {
    // A step outside the set leaves the list empty.
    if (const Block* block = set.blockOf(id)) BlockBuilder(set.prefix, *block, id, conf, mes).build();
}

bool isClaimed(const std::vector<GameMilestone>& prizes, int number) {
    // Prize numbers count from 1. A number of 0 wraps to the largest index and fails the bounds
    // check, so it counts as unclaimed.
    const auto index = static_cast<std::size_t>(number - 1);
    return index < prizes.size() && prizes[index].state == GameMilestone::State::Claimed;
}

}  // namespace

void new_getGuideStep_game(int id, GuideSteps& conf, const GuideLayout& mes) {
    buildList(kSet1, id, conf, mes);
}

void new_getGuideStep_game2(int id, GuideSteps& conf, const GuideLayout& mes) {
    buildList(kSet2, id, conf, mes);
}

void pushTutorialLevel(GuideSteps& conf, const GuideLayout& mes) {
    // Identifier 0 and drop-out point 3 come just before the first block, which starts at 1 and 4.
    new_pushStep_comLockGuan(conf, mes, idOf((mes.ver == 1 ? kSet1 : kSet2).prefix, 0), 1, 0, kTutorialDropOut, 1);
}

bool isGameStepDone(int ver, int id) {
    const Block* block = (ver == 1 ? kSet1 : kSet2).blockOf(id);
    // Unknown steps and the Maiden, Hero and Kingdom blocks always count as not done.
    if (!block || block->levels == 0) return false;
    const auto& gameBox = dorv().getProxy<GameBoxProxy>();
    const auto& tasks = dorv().getProxy<MainTaskProxy>();

    if (id < block->firstLevelStep()) return tasks.taskId() > block->task;
    if (id < block->stepAfterLevels()) {
        // Step 17 of set 1 stands for level 12, so it is done once the current level is 13 or
        // more.
        return gameBox.getCurGuan(GameBoxProxy::kStickman) > block->firstLevel + id - block->firstLevelStep();
    }
    if (block->theme == Theme::Levels) {
        // Only the prize step gets this far in a Levels block, as the claim and the levels have
        // returned above.
        return isClaimed(block->prize == Prize::Box ? gameBox.boxes() : gameBox.wives(), block->prizeNumber);
    }
    if (id == block->lastStep) return false;
    // The finale's second claim is for the task after the block's own, so passing that one settles
    // both the affair and the claim.
    if (tasks.taskId() > block->task + 1) return true;
    const SCT_Stmain* affairs = tasks.taskInfo();
    // Before that claim only the affair can be done, by a full task count. A maximum of 0 does not
    // count as full, and missing task data counts as not done.
    return id == block->stepAfterLevels() && affairs && affairs->max > 0 && affairs->num >= affairs->max;
}

}  // namespace kingdom::steps
