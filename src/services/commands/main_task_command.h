#pragma once

#include "tolmmvc/done.h"
#include "tolmmvc/keys.h"

namespace kingdom {

/// The popup with the current main task, its reward and the way to it.
inline constexpr ViewKey<> kMainTaskView{"game.mainTask.MainTaskView"};

namespace MainTaskCommand {
/// Claims the reward of the finished task.
inline constexpr Command<Done> claim{"game.mainTask.MainTaskCommand.claim"};
/// Opens the screen on which the current task is done.
inline constexpr Command<> goToTask{"game.mainTask.MainTaskCommand.goToTask"};
/// Ends the guide of a main task, which then counts as seen. Any other guide goes on.
inline constexpr Command<> endGuideAndSave{"game.mainTask.MainTaskCommand.endGuideAndSave"};
}  // namespace MainTaskCommand

}  // namespace kingdom
