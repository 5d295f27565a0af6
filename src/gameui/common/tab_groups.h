#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kingdom {
class ListView;
class Node;
}  // namespace kingdom

/// Small groups of tabs that a layout holds. Tabs count from 1.
namespace kingdom::UICommon {

// Three tabs, laid out as "common.threeTabs"

/// On each button of the three.
struct TabButton {
    int clickId = 0;
};

/// Shows only the selected tab's page, and reports each change and the first selection.
void changeBtn(Node* group, std::function<void(int tab)> callback, const std::vector<Node*>& pages = {},
               const std::vector<std::string>& labels = {}, int initial = 1);
/// The same, and the third label shrinks to fit while its tab is not selected.
void changeRankBtn(Node* group, std::function<void(int tab)> callback, const std::vector<Node*>& pages = {},
                   const std::vector<std::string>& labels = {}, int initial = 1);

// Two items, each laid out as "common.sideTab"

enum class TabSide { Left, Right };

/// On each item's button.
struct SideButton {
    TabSide curTag = TabSide::Left;
};

/// The selected item shows its "close" look, lies on top and takes no touches. The first side is reported too.
void changeBtn2(Node* left, Node* right, std::string_view leftLabel, std::string_view rightLabel,
                std::function<void(TabSide)> callback = {}, TabSide initial = TabSide::Left);

// Any number of tabs in a list

/// On the list: restyles the tabs for a selection by position or by tag.
struct TabSelector {
    std::function<void(const std::variant<int, std::string>&)> setCommand;
};

/// Appends a tab for each label. The screen handles the clicks, on each tab's "btn1", and makes the first selection.
void changeBtn3(ListView* list, const std::vector<std::string>& labels, std::vector<std::string> tags = {});

// Two tabs that the screen switches itself, laid out as "common.twoTabs"

/// Takes two catalogue keys.
void setChangeBtn2Text(Node* item, std::string_view firstKey, std::string_view secondKey);
/// Any tab but 1 and 2 hides both.
void setChangeBtn2(Node* item, int tab);

}  // namespace kingdom::UICommon
