#pragma once

#include <memory>

#include "shell/home/entry_column.h"

namespace kingdom {

class ActivityProxy;
class GuideProxy;
class PanelUI;
class View;

/// The two columns of the home screen: the registry's entries on the left, and on the right the events that have a
/// button of their own. It must live as long as the view.
class HomeColumns {
public:
    HomeColumns(View& view, PanelUI& stu, ActivityProxy& activities, GuideProxy& guide);

private:
    void followGuide();
    void update();
    void rebuild();
    ActivityEntries eventEntries();
    void openEvent(double id, Node& widget);
    Node* eventWidget(int id);

    View& view_;
    ActivityProxy& activities_;
    GuideProxy& guide_;
    Node& leftBox_;
    EntryColumn left_;
    EntryColumn right_;
    bool outOfDate_ = false;
    bool eventIsOpen_ = false;  // what an entry on the right has opened
};

}  // namespace kingdom
