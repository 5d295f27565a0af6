#pragma once

#include <string_view>

#include "base/value.h"
#include "catalog/main_tasks.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

struct SCT_Stmain;

/// The current main task or its progress has arrived.
inline constexpr Event<> upMainTask{"upMainTask"};

/// How far the player has come in the main quest.
class MainTaskProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.mainTask.MainTaskProxy";

    /// The last task of the opening, during which no offer is pushed at the player.
    static constexpr double pushID = 20;

    MainTaskProxy();

    /// Null until the server has sent it.
    const SCT_Stmain* taskInfo() const;
    /// The id of the current task; 0 without one.
    double taskId() const;

    /// The version of the quest that the server has given this player.
    MainTaskChain chain() const;
    ValueView getTaskConfById(double id) const;
};

/// The day by which daily tasks run.
class TaskProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.task.TaskProxy";

    /// The server's next midnight; 0 before its first answer.
    double zeroTime() const;
};

}  // namespace kingdom
