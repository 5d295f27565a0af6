/*
 * Registers the help dialog, the thing tip, the floating awards and the resource bars' refresh
 * with the hub. Showing a view's key makes the view and calls its `using_`, which builds the
 * layout through `openDialog` and fills it from the help table or the proxies.
 * `installToolkitViews` has to run before any of these keys is used, because the hub finds only
 * what has been defined.
 */
#include "shell/toolkit/toolkit_views.h"

#include <algorithm>

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "gameui/common/diagnostics.h"
#include "gameui/common/dialogs.h"
#include "gameui/common/formats.h"
#include "gameui/common/screen_frame.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/network.h"
#include "services/bag_proxy.h"
#include "services/commands/player_command.h"
#include "services/commands/popup_command.h"
#include "services/player_proxy.h"
#include "services/universe_proxy.h"
#include "shell/toolkit/floating_awards.h"
#include "tolmmvc/popup_proxy.h"
#include "tolmmvc/view.h"

namespace kingdom {
namespace {

// The page is looked up in the constructor and laid out in one pass. `addText` adds up the heights
// that `shortenToText` needs, so the shortening has to come after the last text.
class HelpView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    explicit HelpView(const std::string& key) : page_(findPage(key)) {}

    void using_() {
        PanelUI& stu = openDialog(*this, "help.helpView");
        // Set before `addPage`, because `addText` puts its items into this list without testing
        // the pointer.
        sections_ = &stu.getChild<ListView>("sections");
        addPage(stu);
        shortenToText(stu);
    }

private:
    static constexpr std::string_view kHeading = "help.helpHeading";
    static constexpr std::string_view kText = "help.helpText";
    static constexpr float kTextGap = 8;  // the list's spacing
    static constexpr float kLeastTextHeight = 180;

    void addPage(PanelUI& stu) {
        if (!page_.exists()) return addText(kText, lang("help.none"));

        // Replaces the title that the layout brings along; a page without `show2` keeps that one.
        if (page_["show2"].exists()) stu.getChild<Text>("title").setString(tools::setLangForConf(page_["show2"]));
        if (page_["show3"].exists()) addText(kText, tools::setLangForConf(page_["show3"]));
        for (const ValueView section : page_["show"].items()) {
            // Of two texts, the first is the heading.
            for (std::size_t index = 0; index < section.size(); ++index) {
                // Only the last text of a section is set as body. With two texts, index 0 gives 1
                // < 2, a heading, and index 1 gives 2 < 2, the body; a section of one text has no
                // heading.
                addText(index + 1 < section.size() ? kHeading : kText, tools::setLangForConf(section[index]));
            }
        }
    }

    /// A short page gets a short window; a long one scrolls.
    void shortenToText(PanelUI& stu) {
        // With a list 600 high, texts of 250 leave 350 to spare. Texts of 100 count as 180 and
        // leave 420, while texts of 700 give -100 and the window keeps its size.
        const float spare = sections_->height() - std::max(textHeight_, kLeastTextHeight);
        if (spare <= 0) return;
        for (Node* box : {&stu.getChild("bg"), &stu.getChild("sections")}) {
            box->setContentSize({box->width(), box->height() - spare});
        }
        // The background and the list have lost the same height, so what sits at the upper edge
        // moves by that amount too.
        for (Node* onTop : {&stu.getChild("ribbon"), &stu.getChild("close")}) onTop->setY(onTop->y() - spare);
    }

    static ValueView findPage(std::string_view key) {
        const std::optional<double> id = parseNumber(key);
        // A key that reads as a number is matched against `id` alone and never against `screen`.
        if (id) return getConf("help", "id", *id);
        // A screen's key is no key of the table, so its page is looked for row by row.
        const std::vector<ValueView> pages = getConfRowsWith("help", "screen", key);
        return pages.empty() ? ValueView() : pages.front();
    }

    void addText(std::string_view layout, std::string_view words) {
        Widget& item = sections_->addChild(StudioItem::create(layout));
        if (auto* text = dynamic_cast<Text*>(&item)) text->setString(trimmed(words));
        // Read after the text is set, so that a height which depends on the words is counted. The
        // last item adds its gap as well: items of 40 and 100 give 48 + 108 = 156.
        textHeight_ += item.height() + kTextGap;
    }

    ValueView page_;
    ListView* sections_ = nullptr;
    float textHeight_ = 0;
};

class ThingInfoView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Dialog;

    ThingInfoView(int kind, int id) : reward_{kind, id, 0} {}

    void using_(UniverseProxy& universe, BagProxy& bag) {
        const Thing thing = universe.thingOf(reward_);
        PanelUI& stu = openDialog(*this, "popup.thingTipView");
        stu.getChild("slot").add<ThingIcon>(thing);
        stu.getChild<Text>("name").setString(thing.name);
        stu.getChild<Text>("explain").setString(thing.explain);
        // Other kinds, and items up to and including `ItemId::exp`, get no count and leave `owned`
        // as the layout has it.
        const bool liesInBag = thing.kind == ThingKind::item && thing.id > ItemId::exp;
        if (liesInBag) {
            stu.getChild<Text>("owned").setString(
                lang("thing.owned", UICommon::formatNum(bag.getItemCountById(thing.id))));
        }
    }

private:
    Reward reward_;
};

// Runs in place of a view when `kResTopView` is shown, so nothing is pushed on the view stack.
// Both nodes are held weakly, as either may have gone by then.
void keepBarCurrent(const Weak<Node>& panel, const Weak<Node>& bar) {
    // These bars have no view to clear them, so those that have gone are dropped here.
    std::erase_if(dorv().getProxy<PlayerProxy>().resTable, [](const auto& entry) { return !entry.second; });
    if (panel) UICommon::showResData(*panel, bar.get());
}

/// The hub notes the whole of a failed exchange. A server that has named the fields to watch gets just those.
void noteWatchedFields(const RequestFailure* failure) {
    // `Hub::report` has stored the snapshot before it sends the event, so this can replace it. An
    // empty snapshot was not stored, which leaves nothing to narrow down.
    if (!failure->snapshot.empty() && dorv().getProxy<PlayerProxy>().listenConfig) UICommon::saveHttpError();
}

}  // namespace

PanelUI& openDialog(View& view, std::string_view layout) {
    auto& stu = view.root().add<PanelUI>(layout);
    // The panel hangs under the view's root, so neither reference is used once the view has gone.
    // Hiding is left to the callback of the closing action.
    stu.addEvent("close", [&view, &stu] { UICommon::closeDialogActionNew(&stu, [&view] { view.hideSelf(); }); });
    UICommon::openDialogActionNew(&stu);
    return stu;
}

void installToolkitViews(Hub& hub) {
    hub.defineView<HelpView>(kHelpView);
    hub.defineView<ThingInfoView>(kThingInfoView);
    hub.redirectView(kResTopView, keepBarCurrent);
    hub.define(HelpCommand::showHelp, [&hub](const std::string& key) { hub.show(kHelpView, key); });
    // Passes on just the kind and the id; the view resolves the thing anew when it opens.
    hub.define(GameKey::thingInfo, [&hub](const Thing& thing) { hub.show(kThingInfoView, thing.kind, thing.id); });
    hub.define(AwardCommand::float_, showFloatingAwards);

    UICommon::initPlayerProxyBy();
    hub.getProxy<PlayerProxy>().subscribe(hub, upUser, UICommon::updateRes);
    // After the player's proxy, which has the exchange ready by then.
    hub.getProxy<PopupProxy>().subscribe(hub, requestFailed, noteWatchedFields);
}

}  // namespace kingdom
