#pragma once

#include <memory>

#include "game/servant/detail_variant.h"
#include "services/servant_vo.h"
#include "tolmmvc/view.h"

namespace kingdom {

class ButtonColumn;
class DetailHands;
class DetailTabBar;
class HeroCarousel;
class HeroDropDown;
class HeroStage;
class HorsePanel;
class PanelUI;
class ScrollCulling;
class SkinsPage;
class TalkBubble;
class WifeTables;

/// One owned hero at a time, on six pages. This is the frame: it opens, refreshes and closes the panels in their
/// order, and is how they reach one another.
class ServantDetailView : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Screen;

    ServantDetailView(int page, double skinId, const DetailVariant& variant = kFullDetail);
    ~ServantDetailView() override;

    /// `ServantProxy::detailId` must name a hero of the player's.
    void using_();

    const DetailVariant& variant() const { return variant_; }
    PanelUI& stu() const { return *stu_; }
    /// Never null, also once the screen has closed.
    const ServantPtr& servantVo() const { return servantVo_; }

    HeroCarousel& carousel() const;
    HeroStage& stage() const;
    HeroDropDown& dropDown() const;
    HorsePanel& horsePanel() const;
    DetailTabBar& tabBar() const;
    SkinsPage& skinsPage() const;
    ButtonColumn& buttonColumn() const;
    TalkBubble& bubble() const;
    DetailHands& hands() const;
    ScrollCulling& culling() const;
    const WifeTables& wifeTables() const;

    /// Makes this hero the screen's. The carousel calls it for the page that it has come to rest on.
    void mSelectNewHid(double heroId);
    /// Shows the selected page and builds it anew.
    void upSkillList();
    /// Puts away the bubble, the resource bar and the pages, and closes.
    void leave();

protected:
    void used() override;
    bool onBack() override;

private:
    struct Parts;

    void bindProxies();
    void meLoadMes();
    void meInitPage();
    void hearProxies();
    void upServantList();
    void upUser();
    void hideWidget();
    void closeHd();

    const DetailVariant& variant_;
    int firstPage_;
    double firstSkinId_;
    PanelUI* stu_ = nullptr;
    ServantPtr servantVo_;
    std::unique_ptr<Parts> parts_;
    bool isPageStale_ = false;
};

/// The same screen in the compact layout.
class ServantDetail3View final : public ServantDetailView {
public:
    ServantDetail3View(int page, double skinId) : ServantDetailView(page, skinId, kCompactDetail) {}
};

/// The layout that this server's switch asks for.
const DetailVariant& serverDetailVariant();

/// Defines both views and the command that chooses between them.
void installServantDetail(Hub& hub);

}  // namespace kingdom
