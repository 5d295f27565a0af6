#pragma once

#include <string_view>

#include "engine/geometry.h"
#include "gameui/figures/path_pattern.h"

namespace kingdom {

/// What differs between the two layouts of the hero detail screen.
struct DetailVariant {
    /// Only the full layout has the whole-body mode, a level plate, a horse's aptitude and the manor check.
    bool isFull = false;
    std::string_view layout;
    float backHandX = 0;

    float crowdedTabGap = 0;  ///< while more than four tabs show
    Color plainTabColor;

    Color costColor;
    Vec2 costHome;

    std::string_view heroCell;
    float heroCellScale = 1;
    float heroRowHeight = 0;

    std::string_view aptitudeRow;
    std::string_view arenaRow;
    std::string_view bondRow;
    std::string_view auraRow;

    UICommon::IdPath getJueWeiBg;       ///< a card's name plate, by nobility rank
    UICommon::PlainPath getClassFrame;  ///< a card's frame, by class level from 0
    UICommon::IdPath getJiNeng;         ///< an aptitude skill's icon, by attribute
    UICommon::IdPath getShuXin;         ///< a bond skill's small icons, by attribute
};

inline constexpr DetailVariant kFullDetail{
    .isFull = true,
    .layout = "servant.servantDetailView",
    .backHandX = 43,
    .crowdedTabGap = 0,
    .plainTabColor = {173, 169, 164},
    .costColor = {236, 211, 175},
    .costHome = {384.57, 169.09},
    .heroCell = "servant/servantClassItem",
    .heroCellScale = 0.9f,
    .heroRowHeight = 400,
    .aptitudeRow = "servant/aptitudeItem",
    .arenaRow = "servant/skillItem",
    .bondRow = "servant/skillItem1",
    .auraRow = "servant/wuhuGhItemneibu",
    .getJueWeiBg = {"hero/hengfu/{}.png"},
    .getClassFrame = {"hero/kapai/{}.png"},
    .getJiNeng = {"hero/jn/{}.png"},
    .getShuXin = {"hero/sx/{}.png"},
};

inline constexpr DetailVariant kCompactDetail{
    .isFull = false,
    .layout = "servant.servantDetail3View",
    .backHandX = 60,
    .crowdedTabGap = 2,
    .plainTabColor = {224, 201, 162},
    .costColor = kWhite,
    .costHome = {312, 165},
    .heroCell = "servant/servantClassItem3",
    .heroCellScale = 1,
    .heroRowHeight = 340,
    .aptitudeRow = "servant/aptitudeItem3",
    .arenaRow = "servant/skillItem_3",
    .bondRow = "servant/skillItem1_3",
    .auraRow = "servant/wuhuGhItemneibu_3",
    .getJueWeiBg = {"newHero3/lv/{}.png"},
    .getClassFrame = {"newHero3/kp/{}.png"},
    .getJiNeng = {"newHero3/jn/{}.png"},
    .getShuXin = {"newHero3/sx/{}.png"},
};

/// A speciality's icon; the second kind is for the cards of the full layout.
inline constexpr UICommon::IdPath getTeChang{"hero/tc/{}.png"};
inline constexpr UICommon::IdPath getTeChangCopy{"hero/classTc/{}.png"};
/// A bond skill's large icon in the compact layout; 0 for a skill without an attribute.
inline constexpr UICommon::PlainPath getShuXinDa{"newHero3/sm/{}.png"};

}  // namespace kingdom
