#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/servant_vo.h"
#include "tolmmvc/view.h"

namespace kingdom {

class BagProxy;
class PanelUI;
class ServantProxy;

/// A dialog about one hero that is drawn again whenever the heroes or the bag change, and has one request under way at
/// a time. Its layout has a "title" and raises "close".
class HeroDialog : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    void using_(ServantProxy& servants, BagProxy& bag);

protected:
    /// Hero 0 is the one that the detail screen shows. The dialog closes if the player does not have the hero.
    explicit HeroDialog(std::string_view layoutName, double heroId = 0) : layoutName_(layoutName), heroId_(heroId) {}

    virtual void fill(PanelUI& stu, const ServantVO& hero) = 0;

    /// Runs `request`, which must finish the `Done` that it gets, unless an earlier one is still waiting.
    void ask(const std::function<void(const Done&)>& request, Done::Callback onSuccess = {});

    /// "12/5", in the colour that tells whether it suffices.
    static void showStock(Node& parent, std::string_view textName, double owned, double needed);

private:
    void refresh();

    std::string layoutName_;
    double heroId_;
    PanelUI* stu_ = nullptr;
    bool waiting_ = false;
};

}  // namespace kingdom
