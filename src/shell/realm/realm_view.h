#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/things.h"
#include "game/guide/guide_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "tolmmvc/view.h"

namespace kingdom {

struct Stock;

/// A whole number in full, its thousands set apart by a mark that the locale does not take for a decimal point.
std::string fullNumber(double number);

/// What the realm's screens and windows share: the frame, the guide's steering, and one request at a time.
class RealmView : public View {
protected:
    /// Loads the layout "realm.<name>", whose event "close" closes the view.
    void build(std::string_view name);
    /// The guide raises the layout's events through this event of its own.
    void steeredBy(Event<std::string> event);
    void used() override;

    PanelUI& stu() const { return *stu_; }
    void setText(std::string_view path, std::string_view text) const;
    void setImage(std::string_view path, std::string_view picture) const;
    /// Fills the node with a centred row of icons.
    void showRewards(std::string_view path, const std::vector<Reward>& rewards) const;
    /// Fills the texts "turns" and "wait" below the node.
    void showStock(const std::string& path, const Stock& stock) const;
    /// Fills the bar "bar" and the text "amount" below the node.
    void showGauge(const std::string& path, double value, double max) const;

    /// Whether an answer is awaited. `awaiting` begins the wait, and gives the callbacks that end it.
    bool isBusy() const { return busy_; }
    Done awaiting(Done::Callback onSuccess, Done::Callback onFailure = {});

    static GuideProxy& guide() { return dorv().getProxy<GuideProxy>(); }
    static void tellGuide(GuideSlot slot) { guide().new_guideCommonCall(slot); }

private:
    PanelUI* stu_ = nullptr;
    bool busy_ = false;
};

}  // namespace kingdom
