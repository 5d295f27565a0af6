#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/geometry.h"
#include "game/servant/detail_part.h"
#include "services/war_horse_proxy.h"

namespace kingdom {

class ScrollView;

/// The sliding panel with the hero's war horse and the grid of all horses, and its entry in the button column.
/// The grid is built over several frames when the panel first opens, and refilled in place after that.
class HorsePanel : DetailPart {
public:
    explicit HorsePanel(ServantDetailView& screen);

    /// Needs the button column.
    void meInitZhenShou();
    /// Shows the hero's horse on the entry and in the panel.
    void meLoadZhenShou();
    /// Opens or closes the panel. While either panel slides, the request and its completion are dropped.
    void testZhenShow(std::function<void()> completion = {});
    /// Open or sliding.
    bool isOut() const { return slide_.isOpen() || slide_.isMoving(); }

    /// After a hero switch.
    void followHero();
    /// After a horse was bound or unbound: closes, and opens again in the new shape.
    void zsTouBtn();

private:
    NodeScope entry() const;
    void readHorse();
    void showEntry();
    void setZsInfo(const HorseVO& horse);
    void setAnimalItemSatte();
    void addZhenShouList();
    /// Sizes the grid's inner area to its cells and puts them in place, the first row at the top.
    void fitGrid(std::size_t cellCount);
    void upServantZhenShouScorll();
    void setZSItem(Node& cell, const HorseVO& horse);
    void attachCell(Node& cell);
    void mClickDongWuItem(const HorseVO& horse) const;
    void unbind();
    void sendToManor();

    ScrollView& grid_;
    SlidingPanel slide_;
    float figureX_;
    std::optional<HorseVO> horse_;
    std::vector<HorseVO> listed_;   // in the order of the cells
    std::vector<Vec2> cellPlaces_;  // where each cell of the grid stands
    bool isBuilt_ = false;
};

}  // namespace kingdom
