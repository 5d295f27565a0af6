#pragma once

#include <functional>
#include <vector>

#include "base/weak.h"
#include "engine/ui/widget.h"

namespace kingdom {

/// A tab bar: buttons of which one is selected, each with the page that shows while it is. Tabs count from 1.
/// A button's children "on" and "off", where it has them, show while it is and is not selected.
/// The screen keeps the bar; once that has gone, the buttons do nothing.
class TabFM : public Tracked {
public:
    TabFM() = default;
    TabFM(const TabFM&) = delete;
    TabFM& operator=(const TabFM&) = delete;

    /// Takes over the button's click. A tap on the selected tab does nothing.
    void addBtn(Widget& button, Node* page = nullptr);
    const std::vector<Weak<Widget>>& btns() const { return btns_; }
    /// Forgets the tabs and the selection.
    void clear();

    /// The "cut" event: a tab has been selected. Replaces the handler before it.
    void onCut(std::function<void(int position)> handler) { cutHandler_ = std::move(handler); }
    /// Selects a tab and reports it, even the selected one. A position without a tab does nothing.
    void cut(int position);
    /// 0 until the first selection.
    int current() const { return current_; }

private:
    void onTap(const Widget& button);

    std::vector<Weak<Widget>> btns_;
    std::vector<Weak<Node>> pages_;
    std::function<void(int)> cutHandler_;
    int current_ = 0;
};

}  // namespace kingdom
