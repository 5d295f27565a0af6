#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/servant/detail_part.h"

namespace kingdom {

class PageView;

/// The swiped figures: a page for each hero owned at opening, of which only the selected one and its neighbours hold
/// a figure. From the end of a touch until it rests on a page it is locked and blocks all touches.
class HeroCarousel : DetailPart {
public:
    explicit HeroCarousel(ServantDetailView& screen);

    void meInitRolePage();
    /// Jumps there. A hero without a page is ignored, here and below.
    void meSeletRolePageByHid(double heroId);
    /// Shows the hero in that skin (0 is none), or else as its record has it now.
    void meLoadRoleItemByHid(double heroId, std::optional<double> skinId = {});

    /// For every frame: once at rest, selects the page and lifts the lock.
    void meRolePageUnLock();
    /// For a panel that covers the carousel. It yields to the carousel's own lock.
    void meRolePageWaiLock(bool ok);
    void meRolePageExit();

    /// Null when the shown hero has no page.
    Node* shownFigure() const;
    bool isWholeBody() const;
    /// Where the shown figure stands at its normal size.
    float curHeroY() const;
    void setArrowOpacity(int opacity);

private:
    struct Role {
        double heroId = 0;
        Node* page = nullptr;
        Weak<Node> figure;
        std::string key;  ///< hero and skin of the figure; empty without one
        float restY = 0;
        bool isFull = true;
    };

    const Role* shownRole() const;
    std::optional<std::size_t> pageOf(double heroId) const;
    void meToRolePage(int step);
    void meSeletRolePageByIdx(std::size_t index);
    void meResetRolePage();
    void meLoadRoleItem(Role& role, std::optional<double> skinId = {});
    void setLocked(bool locked);
    void setTouchable(bool touchable);

    PageView& pages_;
    Widget& left_;
    Widget& right_;
    std::vector<Role> roles_;
    std::optional<std::size_t> selected_;
    bool isLocked_ = false;
};

}  // namespace kingdom
