#pragma once

#include <functional>
#include <string>

#include "base/weak.h"
#include "tolmmvc/keys.h"

namespace kingdom {

class Node;

enum class FigureState {
    Shown = 1,  ///< put up at once, without a download
    DownloadFailed = 2,
    Downloaded = 3,
};

/// Told of the figure that now stands in the container. It may run after the screen has closed.
using FigureCallback = std::function<void(Node& figure, FigureState state)>;

/// Asks for the skeleton of a figure that has been put up with what there was.
struct FigureDownload {
    struct Parameters {
        std::string directory;  ///< "menke", "wifeSkin", ...
        std::string name;
        std::string loadKey;  ///< the two joined by "_"
        Weak<Node> container;
        Weak<Node> figure;
        std::function<Node*()> mePushRen;  ///< replaces the figure by the best that there is now
        int token = 0;                     ///< the request is stale once the container holds another
        std::string tokenField;
        FigureCallback cb;
    };

    int ty = 2;  ///< the kind of download; figures are 2
    Parameters pam;
};

namespace ActivityManageCommand {
inline constexpr Command<FigureDownload> mInsertDongHuaByMes{
    "game.activityManage.ActivityManageCommand.mInsertDongHuaByMes"};
}

}  // namespace kingdom
