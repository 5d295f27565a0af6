#pragma once

#include "game/servant/detail_part.h"

namespace kingdom {

class ScrollView;
struct AptitudeEntry;

/// The second page: the aptitude skills, then those that a skin would teach.
class AptitudePage : DetailPart {
public:
    explicit AptitudePage(ServantDetailView& screen) : DetailPart(screen, "safeArea/box2") {}

    void upEpSkill();

private:
    /// `position` counts from 1.
    void setEpItem(Widget& row, const AptitudeEntry& entry, int position);
};

/// The third page: the arena skills and the experience that raises them.
class ArenaPage : DetailPart {
public:
    explicit ArenaPage(ServantDetailView& screen);

    /// The header.
    void setPage3();
    void upPkSkill();

private:
    void setPkItem(const NodeScope& row, const PkSkillVO& skill);
};

/// Keeps a list where the player has scrolled it while its rows are made anew.
class ScrollKeeper {
public:
    explicit ScrollKeeper(ScrollView& list);
    ~ScrollKeeper();
    ScrollKeeper(const ScrollKeeper&) = delete;
    ScrollKeeper& operator=(const ScrollKeeper&) = delete;

private:
    ScrollView& list_;
    float fromTop_;
};

}  // namespace kingdom
