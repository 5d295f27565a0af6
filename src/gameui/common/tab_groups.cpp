/*
 * Wires click handlers and selected looks onto tab buttons that a layout already holds, and
 * appends styled tabs to a list. Set-up finds child nodes by path, fills in the labels and
 * installs the handlers; the groups of three and of two then make their first selection through
 * the same routine that a tap uses. What such a group must remember lives in the captures of its
 * handlers, which hold nodes weakly and skip those that are gone. The list tabs get only a
 * restyling command, and the two-tab item is switched directly by its caller.
 */
#include "gameui/common/tab_groups.h"

#include <memory>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/list_view.h"
#include "gameui/common/buttons.h"
#include "gameui/common/text_fitting.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom::UICommon {
namespace {

using UITools::getChild;

constexpr int kTabCount = 3;
constexpr float kSideLabelWidth = 260;

struct LabelLook {
    Color color;
    Color outline;
};

constexpr LabelLook kSelectedLabel{{255, 241, 207}, {103, 82, 51}};
constexpr LabelLook kNormalLabel{{175, 161, 141}, {83, 46, 0}};
constexpr float kLabelFontSize = 28;
constexpr float kLabelOutline = 2;

Node& selectedLook(Node& group, int tab) {
    return getChild(group, fmt::format("btnBlue/Blue{}", tab));
}

Node& unselectedLook(Node& group, int tab) {
    return getChild(group, fmt::format("btnGray/Gray{}", tab));
}

// State of one group of three, kept alive by the click handlers of its buttons. The nodes are held
// weakly because those buttons sit inside the group: a strong reference back to it would form an
// ownership cycle.
struct ThreeTabs {
    Weak<Node> group;
    std::function<void(int)> callback;
    std::vector<Weak<Node>> pages;
    // Empty until the first selection, so the initial tab is not mistaken for a repeated one.
    std::optional<int> current;

    void select(int selected) {
        // The exchange stores the new tab and yields the old one, so a second tap on tab 2 ends
        // here, without touching the pages or calling back. The group is tested first: once it is
        // gone, `current` stays as it was.
        if (!group || std::exchange(current, selected) == selected) return;
        for (int tab = 1; tab <= kTabCount; ++tab) {
            selectedLook(*group, tab).setVisible(tab == selected);
            unselectedLook(*group, tab).setVisible(tab != selected);
        }
        // The selected page comes last, since several tabs may share one.
        for (const Weak<Node>& page : pages) {
            if (page) page->setVisible(false);
        }
        // Tab 1 maps to page 0. A `selected` of 0 wraps round to the largest index and fails the
        // bounds test, as does a tab beyond the end of `pages`; no page is shown then.
        const auto index = static_cast<std::size_t>(selected - 1);
        if (index < pages.size() && pages[index]) pages[index]->setVisible(true);
        callHandler(callback, selected);
    }
};

// Leaves the first selection to the caller, who can still adjust the labels before the callback
// first runs.
std::shared_ptr<ThreeTabs> wireThreeTabs(Node& group, std::function<void(int)> callback,
                                         const std::vector<Node*>& pages, std::vector<std::string> labels) {
    auto tabs = std::make_shared<ThreeTabs>(ThreeTabs{&group, std::move(callback), {pages.begin(), pages.end()}, {}});
    // Pads a short list with empty labels and drops a surplus, so that `labels[tab - 1]` is valid
    // for all three tabs.
    labels.resize(kTabCount);
    for (int tab = 1; tab <= kTabCount; ++tab) {
        getChild<Text>(selectedLook(group, tab), "Text").setString(labels[tab - 1]);
        getChild<Text>(unselectedLook(group, tab), "Text").setString(labels[tab - 1]);
        auto& button = getChild<Widget>(group, fmt::format("btn/btn{}", tab));
        button.attach<TabButton>().clickId = tab;
        button.onClick([tabs, tab] { tabs->select(tab); });
    }
    return tabs;
}

void showSide(Node* item, bool selected) {
    if (!item) return;
    getChild(*item, "close").setVisible(selected);
    getChild(*item, "open").setVisible(!selected);
    item->setZOrder(selected ? 1 : 0);
    // Unlike `ThreeTabs`, the pair stores no current side to compare with. It is this switch that
    // keeps taps on the selected item from being reported again.
    EnabledBtn(&getChild<Widget>(*item, "btn"), !selected);
}

void wireSide(Node& item, TabSide side, std::string_view label, const std::function<void(TabSide)>& select) {
    for (const char* path : {"open/txt", "close/txt"}) {
        auto& text = getChild<Text>(item, path);
        text.setString(label);
        setMaxWidthForText(&text, kSideLabelWidth);
    }
    auto& button = getChild<Widget>(item, "btn");
    button.attach<SideButton>().curTag = side;
    button.onClick([select, side] { select(side); });
}

void styleListTab(Node& item, bool selected) {
    getChild(item, "btn1_se").setVisible(selected);
    getChild(item, "btn1_no").setVisible(!selected);
    const LabelLook& look = selected ? kSelectedLabel : kNormalLabel;
    auto& text = getChild<Text>(item, "btn1/Text");
    text.setTextColor(look.color);
    text.setFontSize(kLabelFontSize);
    text.setOutline(look.outline, kLabelOutline);
}

}  // namespace

void changeBtn(Node* group, std::function<void(int)> callback, const std::vector<Node*>& pages,
               const std::vector<std::string>& labels, int initial) {
    if (group) wireThreeTabs(*group, std::move(callback), pages, labels)->select(initial);
}

void changeRankBtn(Node* group, std::function<void(int)> callback, const std::vector<Node*>& pages,
                   const std::vector<std::string>& labels, int initial) {
    if (!group) return;
    const auto tabs = wireThreeTabs(*group, std::move(callback), pages, labels);
    // Must follow the wiring, because the fitting measures the string that the label holds at that
    // moment.
    shrinkFontSize(&getChild<Text>(unselectedLook(*group, kTabCount), "Text"));
    tabs->select(initial);
}

void changeBtn2(Node* left, Node* right, std::string_view leftLabel, std::string_view rightLabel,
                std::function<void(TabSide)> callback, TabSide initial) {
    if (!left || !right) return;
    const auto select = [left = Weak(left), right = Weak(right), callback = std::move(callback)](TabSide side) {
        showSide(left.get(), side == TabSide::Left);
        showSide(right.get(), side == TabSide::Right);
        callHandler(callback, side);
    };
    wireSide(*left, TabSide::Left, leftLabel, select);
    wireSide(*right, TabSide::Right, rightLabel, select);
    select(initial);
}

void changeBtn3(ListView* list, const std::vector<std::string>& labels, std::vector<std::string> tags) {
    if (!list || labels.empty()) return;
    std::vector<Weak<Node>> items;
    for (const std::string& label : labels) {
        Node& item = list->addChild(StudioItem::create("union.unionPrepaidBtnItem"));
        auto& text = getChild<Text>(item, "btn1/Text");
        text.setString(label);
        shrinkFontSize(&text);
        items.emplace_back(&item);
    }
    list->attach<TabSelector>().setCommand = [items, tags = std::move(tags)](const auto& selection) {
        const int* position = std::get_if<int>(&selection);
        for (std::size_t index = 0; index < items.size(); ++index) {
            // Positions count from 1 and `index` from 0, so position 2 selects index 1. The string
            // is read only when the variant holds no int. A tab without an entry in `tags` matches
            // no tag and is drawn unselected.
            const bool selected = position ? *position == static_cast<int>(index) + 1
                                           : index < tags.size() && tags[index] == std::get<std::string>(selection);
            if (items[index]) styleListTab(*items[index], selected);
        }
    };
}

void setChangeBtn2Text(Node* item, std::string_view firstKey, std::string_view secondKey) {
    if (!item) return;
    for (const int tab : {1, 2}) {
        const std::string label = lang(tab == 1 ? firstKey : secondKey);
        getChild<Text>(*item, fmt::format("btnOpen/Open{}/Text", tab)).setString(label);
        getChild<Text>(*item, fmt::format("btnClose/Close{}/Text", tab)).setString(label);
    }
}

void setChangeBtn2(Node* item, int tab) {
    if (!item) return;
    // The looks go in crossed pairs: Open1 with Close2 for tab 1, Open2 with Close1 for tab 2.
    getChild(*item, "btnOpen/Open1").setVisible(tab == 1);
    getChild(*item, "btnClose/Close2").setVisible(tab == 1);
    getChild(*item, "btnOpen/Open2").setVisible(tab == 2);
    getChild(*item, "btnClose/Close1").setVisible(tab == 2);
}

}  // namespace kingdom::UICommon
