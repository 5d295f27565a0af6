#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/weak.h"
#include "engine/geometry.h"

namespace kingdom {
class Button;
class Node;
}  // namespace kingdom

/// What every full screen wears: the resource bar "common.topCom", the title bar "common.publicBar" and a help button.
/// Together they take the 128 points below the top inset.
namespace kingdom::UICommon {

/// The window's height less the top inset.
float mTotalHeight();

/// Fills the frame that a screen's panel holds as "main" (the layout "common.main"). `help` is the key of the
/// screen's help page; `isShowDi` shows or hides the footer.
void setMain(Node* stu, std::function<void()> closeFunc, std::optional<std::string> help, std::string_view title,
             std::optional<bool> isShowDi = {});

/// On a panel to which `addMain` has added the frame.
struct MainFrame {
    Weak<Node> addTitle;
    Weak<Node> addRes;
    Weak<Button> addHelpBtn;
};

/// Adds both bars, and a help button if there is a `helpCall`. The back button raises the layout event "close".
MainFrame addMain(Node* stu, std::function<void()> helpCall = {});

/// On a title bar that has been placed.
struct TitleBar {
    Weak<Node> bar;

    /// Shows a picture as the bar's decoration "zb".
    void setZbFunc(std::string_view path, Vec2 position = {-26, -140}) const;
};

/// Places all three under the top inset, and the title's ornaments round its text, so set that first.
/// `withoutResources` hides the resource bar and moves the rest up into its place.
void resMainPos(Node* res, Node* title, Node* help = nullptr, bool withoutResources = false);

// The resource bars. They do nothing until the player's proxy has been bound.

/// Binds the player's proxy, and forgets the bars that were registered.
void initPlayerProxyBy();
void setResData(Node* res);
/// Fills the bar and keeps it current, as the one bar of `view`, until `clearRes`.
void showResData(const Tracked& view, Node* res);
void clearRes(const Tracked& view);
void updateRes();

/// The node's position in the world.
Vec2 getSit(const Node* node);
/// That of its topmost ancestor below the root.
Vec2 getTopParentSit(const Node* node);

}  // namespace kingdom::UICommon
