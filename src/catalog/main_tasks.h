#pragma once

#include <string>
#include <string_view>

#include "base/value.h"

namespace kingdom {

/// What a main task counts. The last number of its `set` is the target, counted over the whole game.
enum class MainTaskType {
    LevyCoin = 1,
    LevyFood = 2,
    LevyArmy = 3,
    HeroLevel = 4,  ///< `set` is the hero and the level
    Stages = 7,
    Affairs = 9,
    TourneyWins = 31,
    PuzzleLevels = 55,
};

/// One of the four versions of the main quest. 1 and 2 open in the kingdom, 3 and 4 with the puzzle.
class MainTaskChain {
public:
    static constexpr int kDefaultVersion = 2;

    /// A number that names no version gives the default one.
    explicit MainTaskChain(int version = kDefaultVersion);

    int mGetMainTaskVerType() const { return version_; }
    /// Absent beyond the end of the chain.
    ValueView getTaskConfById(int id) const;
    /// The first task that asks for a hero's level, at which the hero screens show their hint; 0 when there is none.
    int mGetMainTaskFirst4Id() const;

private:
    std::string_view table() const;

    int version_;
};

/// The number that a task's progress must reach.
double mainTaskTarget(ValueView task);
/// What a task asks for, in the current locale.
std::string mainTaskMessage(ValueView task);

}  // namespace kingdom
