#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"
#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

/// The level list of the mini-game box: what the home screen's quest button and a puzzle task's go button open.
inline constexpr ViewKey<> kGameBoxListView{"game.gameBox.GameBoxListView"};
/// Congratulates the player at the end of a mini-game guide.
inline constexpr ViewKey<> kGameGuideOverView{"game.gameBox.GameGuideOverView"};

/// The play screen, at the current level. The two functions, both optional, run when it has opened and has closed.
inline constexpr ViewKey<std::function<void()>, std::function<void()>> kGameStickmanMainView{
    "game.gameStickman.GameStickmanMainView"};

/// How a level has ended, and what the play screen does for each choice. The popup runs exactly one of the three.
struct GameResult {
    bool win = false;
    int ty = 0;
    std::function<void()> cb1;  ///< on to the next level
    std::function<void()> cb2;  ///< leave the game
    std::function<void()> cb3;  ///< the same level again
};

/// Why an attempt was given up; the numbers go to the server.
enum class FailedType { ChallengeFail = 1, Fresh, Other };

namespace GameBoxCommand {

/// Opens the play screen, or the window that says which main task the current level waits for.
inline constexpr Command<> enterGame{"game.gameBox.GameBoxCommand.enterGame"};
/// Closes all the box's views and shows the home screen.
inline constexpr Command<> mJumpOut{"game.gameBox.GameBoxCommand.mJumpOut"};
inline constexpr Command<GameResult> meOpenResultView{"game.gameBox.GameBoxCommand.meOpenResultView"};

/// Passes the current level and claims its reward `add` times over, as a skip unless `skip` is 0.
inline constexpr Command<int /*ty*/, int /*level*/, int /*add*/, Done, int /*skip*/> getGameLvRwd{
    "game.gameBox.GameBoxCommand.getGameLvRwd"};
inline constexpr Command<int /*id*/, Done> getBoxRwd{"game.gameBox.GameBoxCommand.getBoxRwd"};
inline constexpr Command<int /*id*/, Done> getWifeRwd{"game.gameBox.GameBoxCommand.getWifeRwd"};

inline constexpr Command<int /*ty*/, int /*level*/, FailedType> log_SaveFail{
    "game.gameBox.GameBoxCommand.log_SaveFail"};
/// The point of the guide that the player has reached, and would drop out at.
inline constexpr Command<int> log_guideSaveOut{"game.gameBox.GameBoxCommand.log_guideSaveOut"};
/// A tap on a control that the guide points at.
inline constexpr Command<std::string /*control*/, Vec2> log_guideSaveUI{"game.gameBox.GameBoxCommand.log_guideSaveUI"};

}  // namespace GameBoxCommand
}  // namespace kingdom
