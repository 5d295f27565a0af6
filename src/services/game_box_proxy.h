#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "catalog/things.h"
#include "engine/geometry.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

/// The player has passed a level, or claimed a progress box or a maiden.
inline constexpr Event<> upGameBox{"upGameBox"};

/// The map on which the second guide set shows the levels: one page, repeated upwards.
struct GameBoxList2Map {
    static constexpr float kPageHeight = 4002;
    /// The middle of each level's building.
    static constexpr std::array<Vec2, 15> kPlacements{{{375, 300},
                                                       {560, 567},
                                                       {330, 834},
                                                       {170, 1100},
                                                       {400, 1367},
                                                       {580, 1634},
                                                       {350, 1901},
                                                       {165, 2168},
                                                       {390, 2434},
                                                       {575, 2701},
                                                       {340, 2968},
                                                       {170, 3235},
                                                       {400, 3502},
                                                       {570, 3768},
                                                       {200, 4002}}};

    /// On the whole map; levels count from 1.
    static Vec2 positionOf(int level);
};

/// One maiden's place on the rescue screen, in the guide's coordinates.
struct GameWifeScene {
    Vec2 p2;  ///< her claim button is centred 24 below
};

/// A reward for clearing so many levels: a progress box, or a maiden to rescue.
struct GameMilestone {
    enum class State { Closed, Ready, Claimed };

    int id = 0;
    int target = 0;
    std::vector<Reward> rewards;
    State state = State::Closed;
};

/// The player's progress in the mini-game box. Of the box's games, this client has the stickman puzzle.
class GameBoxProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.gameBox.GameBoxProxy";
    static constexpr int kStickman = 3;  ///< the game's type

    GameBoxProxy();

    std::string curGameName() const;
    /// The level to play, from 1; one past the last when all are cleared.
    int getCurGuan(int ty) const;
    int lastGuan() const;
    bool isAllCleared() const { return getCurGuan(kStickman) > lastGuan(); }
    /// Absent for a level that does not exist.
    ValueView getGuanConf(int ty, int level) const;
    /// The main task that must be claimed before the level opens; nothing once it is, or without a guide set.
    std::optional<int> lockingTask(int level) const;

    /// The guide set that goes with the player's main quest: 1 for its version 3, 2 for version 4, otherwise 0.
    int getGameGuideTy() const;
    /// The same, with the first set in place of none.
    int getGameGuideTyDefault() const;
    /// False while a player who began with the puzzle has cleared fewer levels; other screens then hold their hints
    /// back.
    bool isGameGuide0417Check_2(int levels) const;

    std::vector<GameMilestone> boxes() const;
    std::vector<GameMilestone> wives() const;
    /// In the order of `wives`.
    std::vector<GameWifeScene> getGameWifeRenMes() const;
    /// Whether the list has something to claim.
    bool isRed() const;

    /// 1 while the guide keeps the player in the game, until the next level is locked or `mPlayLastGuan` is won.
    int mPlayCloseLock = 0;
    /// After winning this level the player can only leave the game; 0 for none. Closing the play screen clears it.
    int mPlayLastGuan = 0;
};

}  // namespace kingdom
