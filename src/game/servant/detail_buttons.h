#pragma once

#include "game/servant/detail_part.h"

namespace kingdom {

/// The column of the horse and equipment entries. The layout holds it with and without the extra equipment.
class ButtonColumn : DetailPart {
public:
    explicit ButtonColumn(ServantDetailView& screen);

    /// Chooses the column by the server's switch, and fills it for the shown hero.
    void meInitBtnList();
    void upEquipExRed();
    void setVisible(bool visible) { inUse().setVisible(visible); }
    Node& inUse() const { return hasExtra_ ? extra_ : node(); }

private:
    /// Places both columns below the list's button at `listY`, within the room above the stage's arrows at `arrowsY`.
    void fitBetween(float listY, float arrowsY);
    void openEquipEx() const;

    Node& extra_;
    bool hasExtra_ = false;
};

/// Binds the buttons that only lead to another screen.
void meInitEvent(ServantDetailView& screen);

}  // namespace kingdom
