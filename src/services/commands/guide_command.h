#pragma once

#include <functional>
#include <vector>

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

struct GuideStep;  // in "game/guide/guide_step.h"

/// Plays a story line by line, closes, and then calls back.
inline constexpr ViewKey<int /*story*/, std::function<void()>> kStoryView{"game.story.StoryView"};

/// The stories that follow a claim in the mini-game list: add the number of the box (1, 3) or of the maiden (1, 2).
inline constexpr int kProgressBoxStories = 50000;
inline constexpr int kRescueStories = 50010;

/// Three kinds of guide are played, each moved on by its own command, which does nothing while that kind is not
/// running.
namespace GuideCommand {

// The scripted guides of a new player

/// Goes on from the saved progress, on the screen that it needs; nothing once the guide is finished.
inline constexpr Command<> start{"game.guide.GuideCommand.start"};
/// Builds and plays the list of this step number.
inline constexpr Command<int> new_showStep{"game.guide.GuideCommand.new_showStep"};
inline constexpr Command<> new_goStep{"game.guide.GuideCommand.new_goStep"};
/// Saves the progress, which never falls.
inline constexpr Command<int> saveNewerStep{"game.guide.GuideCommand.saveNewerStep"};
/// Raises the player's office by one level; done is called once the server has answered.
inline constexpr Command<Done> UpOffice{"game.guide.GuideCommand.UpOffice"};
/// Lets the stage fight that was held for the guide go on.
inline constexpr Command<> continueFight{"game.guide.GuideCommand.continueFight"};
/// Plays a trigger guide, unless the player has seen it, has no use for it or is being guided.
inline constexpr Command<int> trigger{"game.guide.GuideCommand.trigger"};

// A screen's own script, which may run while a scripted step waits

/// Replaces a running script. It ends, without the callback, when the view that is on top now closes.
inline constexpr Command<std::vector<GuideStep>, std::function<void()> /*onEnd*/> newShowGuide{
    "game.guide.GuideCommand.newShowGuide"};
inline constexpr Command<> newGoStep{"game.guide.GuideCommand.newGoStep"};

// The table guides, whose touches reach the real controls

/// Plays a row of the table "guide"; one that the player has seen, only with `again`.
inline constexpr Command<int /*guide*/, bool /*again*/> showGuide{"game.guide.GuideCommand.showGuide"};
inline constexpr Command<> goStep{"game.guide.GuideCommand.goStep"};
/// Plays the guide of a main task, if it has one.
inline constexpr Command<int /*task*/> showTaskGuide{"game.guide.GuideCommand.showTaskGuide"};
inline constexpr Command<> goTaskStep{"game.guide.GuideCommand.goTaskStep"};
/// Ends a table guide, which then counts as seen, or a screen's script, without its callback.
inline constexpr Command<> endGuide{"game.guide.GuideCommand.endGuide"};

}  // namespace GuideCommand
}  // namespace kingdom
