/*
 * Shows a small dialog with a given title, which its `close` event hides, and looks that title up
 * from a text key.
 */
#include "shell/home/elsewhere.h"

#include "catalog/lang.h"
#include "engine/ui/text.h"
#include "gameui/kit/panel_ui.h"
#include "services/commands/home_command.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

class ElsewhereView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit ElsewhereView(std::string title) : title_(std::move(title)) {}

    void using_() {
        auto& stu = root().add<PanelUI>("home.elsewhereView");
        // An empty title leaves the panel's own text in place.
        if (!title_.empty()) stu.getChild<Text>("title").setString(title_);
        stu.addEvent("close", [this] { hideSelf(); });
    }

private:
    std::string title_;
};

}  // namespace

void installElsewhere(Hub& hub) {
    hub.defineView<ElsewhereView>(kElsewhereView);
}

// The key is looked up at each opening, so the view receives the text itself.
void showElsewhere(std::string_view titleKey) {
    dorv().show(kElsewhereView, lang(titleKey));
}

}  // namespace kingdom
