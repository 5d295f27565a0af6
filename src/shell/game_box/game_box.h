#pragma once

#include <vector>

#include "catalog/things.h"
#include "services/commands/game_box_command.h"

namespace kingdom {

class Hub;
class Node;

inline constexpr ViewKey<GameResult> kGameResultView{"game.gameBox.GameResultView"};
/// Says which main task the current level waits for.
inline constexpr ViewKey<int /*task*/> kGameLockView{"game.gameBox.GameLockView"};
inline constexpr ViewKey<> kGameWifeView{"game.gameBox.GameWifeView"};

/// The mini-game box with the stickman game: commands and views.
void installGameBox(Hub& hub);

// Each is in the file of its name.
void installGameListView(Hub& hub);
void installGameWifeView(Hub& hub);
void installGameDialogs(Hub& hub);

/// Replaces the children of `holder` with the rewards' icons, in a row centred on its origin.
void showRewardRow(Node& holder, const std::vector<Reward>& rewards);

/// For a claim that the guide waits for: plays the story and then lets the guide go on.
void tellGuideStory(int storyId);

}  // namespace kingdom
