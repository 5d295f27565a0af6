#pragma once

#include "game/servant/detail_part.h"

namespace kingdom {

struct WifeSkillVO;

/// The fourth page: the skills of the hero's wife or, while the player does not have her, the way to her.
class BondPage : DetailPart {
public:
    explicit BondPage(ServantDetailView& screen);

    void upJrSkill();

private:
    double bondWifeId() const;
    void showMissingWife();
    void showOwnedWife(std::string_view name);
    void placeHead(float x);
    void setJrItem(const NodeScope& row, const WifeSkillVO& skill);
    void showUnlearned(const NodeScope& row, const WifeSkillVO& skill);
    void onGotoWifeBtn();
    void onFindWifeBtn();

    bool isOneKey_ = false;
};

}  // namespace kingdom
