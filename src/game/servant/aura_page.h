#pragma once

#include "game/servant/detail_part.h"

namespace kingdom {

/// The fifth page: a row for each aura, as high as its value, next value and condition need.
class AuraPage : DetailPart {
public:
    explicit AuraPage(ServantDetailView& screen) : DetailPart(screen, "safeArea/box5") {}

    void upGhSkill();

private:
    void setGhItem(const NodeScope& row, const GhSkillVO& aura);
    void growRow(const NodeScope& row, float growth);
};

}  // namespace kingdom
