#pragma once

#include <memory>
#include <vector>

#include "game/servant/detail_part.h"

namespace kingdom {

class ListView;
struct Touch;

/// The sliding list of all owned heroes as cards, the shown one first. A tap on a card turns the carousel.
class HeroDropDown : DetailPart {
public:
    explicit HeroDropDown(ServantDetailView& screen);

    void meInitServantScoll();
    /// Opens or closes the list, unless it is sliding or the horse panel is out.
    void fullScreenEvtHd();
    void close();
    bool isMoving() const { return slide_.isMoving(); }
    /// After a hero switch.
    void followHero();

private:
    using HeroRow = std::vector<ServantPtr>;

    /// A touch on an opener that ends less than 15 points from where it began, along either axis, toggles the list.
    void tapIfStill(const Touch& touch);
    std::vector<ServantPtr> getRenSortList() const;
    void updateClickScorll();
    std::unique_ptr<Node> createServantRow();
    void setServantRow(Node& row, const HeroRow& heroes) const;
    void mClickRenItem(double heroId) const;
    void setOpenersTouchable(bool touchable);

    ListView& list_;
    std::vector<Widget*> openers_;
    SlidingPanel slide_;
};

}  // namespace kingdom
