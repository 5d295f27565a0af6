/*
 * Draws a dialog about one hero and keeps it current. using_ builds the panel and subscribes; each
 * update goes through refresh, which looks the hero up anew and hands it to the subclass's fill.
 */
#include "shell/servant/hero_dialog.h"

#include "catalog/lang.h"
#include "engine/ui/text.h"
#include "gameui/kit/panel_ui.h"
#include "services/bag_proxy.h"
#include "services/servant_proxy.h"

namespace kingdom {
namespace {

constexpr Color kEnough{43, 110, 34};
constexpr Color kShort{179, 38, 30};

}  // namespace

void HeroDialog::using_(ServantProxy& servants, BagProxy&) {
    // The id is fixed here, so a later change of detailId does not switch an open dialog.
    if (heroId_ == 0) heroId_ = servants.detailId;
    stu_ = &root().add<PanelUI>(layoutName_);
    stu_->addEvent("close", [this] { hideSelf(); });
    on(upServantList, [this] { refresh(); });
    on(upBag, [this] { refresh(); });
    refresh();
}

void HeroDialog::ask(const std::function<void(const Done&)>& request, Done::Callback onSuccess) {
    // A request that never finishes its Done would leave waiting_ set, and later calls would do
    // nothing.
    if (std::exchange(waiting_, true)) return;
    request(whileOpen(std::move(onSuccess)).releasing(whileAlive(*this, [this] { waiting_ = false; })));
}

void HeroDialog::showStock(Node& parent, std::string_view textName, double owned, double needed) {
    auto& text = UITools::getChild<Text>(parent, textName);
    text.setString(lang("parseNum", owned) + "/" + lang("parseNum", needed));
    // Having exactly enough counts: 5/5 gets the colour kEnough, 4/5 gets kShort.
    text.setTextColor(owned >= needed ? kEnough : kShort);
}

void HeroDialog::refresh() {
    const ServantPtr hero = dorv().getProxy<ServantProxy>().getServantById(heroId_);
    if (!hero) return hideSelf();
    fill(*stu_, *hero);
}

}  // namespace kingdom
