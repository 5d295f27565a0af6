#pragma once

namespace kingdom {

class PanelUI;
class View;

/// The bars of the home screen: the player and the resources at the top; the chat ticker and the buttons, with their
/// badges, at the bottom. It binds the view to the proxies that they show, and must live as long as the view.
class HomeBars {
public:
    HomeBars(View& view, PanelUI& stu);

private:
    void showPlayer();
    void showTicker();
    void showBadges();

    PanelUI& stu_;
};

}  // namespace kingdom
