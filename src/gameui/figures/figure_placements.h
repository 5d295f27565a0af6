/*
 * Holds constant corrections for figures whose art sits or measures differently from its kind,
 * with the lookup that reads the `Adjustment` tables. Wives and mounts have separate tables for
 * skeletons and stills, because one id can need different corrections in each. A figure without a
 * row gets a zero offset and factor 1, so the result can be applied without a test.
 */
#pragma once

#include <span>
#include <string_view>

#include "engine/geometry.h"

/// The figures whose art does not stand as the rest of their kind does.
namespace kingdom::UICommon {

// A row may stop after the offset; its factor is then 1.
struct Adjustment {
    double id = 0;
    Vec2 offset;  ///< before scaling
    float factor = 1;
};

/// None for a figure that the table does not list.
constexpr Adjustment adjustmentOf(std::span<const Adjustment> table, double id) {
    // The search goes row by row, so the order is free, but of two rows with one id only the first
    // counts.
    for (const Adjustment& adjustment : table) {
        if (adjustment.id == id) return adjustment;
    }
    return {};
}

inline constexpr Adjustment kWifeSkeletons[] = {{2, {0, -60}}, {36, {0, -80}}, {61, {0, -60}}, {337, {0, -70}}};
// Wife 337 moves by -85 here but by -70 as a skeleton, so a change in one table does not carry
// over to the other.
inline constexpr Adjustment kWifeStills[] = {{35, {0, -60}}, {36, {0, -90}}, {61, {0, -60}}, {337, {0, -85}}};
inline constexpr Adjustment kWifeInformalStills[] = {{35, {0, -60}}, {61, {0, -60}}};
inline constexpr Adjustment kWifeSkinStills[] = {{3, {0, -80}}, {61, {0, -80}}};

inline constexpr Adjustment kMountSkeletons[] = {
    {6001, {0, -80}},        {6102, {0, -50}, 0.8f},   {6201, {30, -50}, 0.85f},  {6202, {-30, -70}},
    {6204, {0, -50}, 0.85f}, {6205, {30, -30}, 0.95f}, {6206, {20, -100}, 0.95f}, {6207, {-10, -50}},
    {6208, {0, -50}},        {6209, {0, -50}, 0.8f},
};
// The empty braces are a zero offset that holds the place before the factor: 6102 is only scaled
// to 0.8 here, though its skeleton is also moved.
inline constexpr Adjustment kMountStills[] = {
    {6002, {40, 100}}, {6101, {0, 80}},         {6102, {}, 0.8f},
    {6201, {}, 0.85f}, {6202, {0, -80}, 0.85f}, {6209, {-10, -30}, 0.8f},
};

/// With the scale at which it fits the reduced view of the hero screen.
struct OversizedSkeleton {
    std::string_view directory;
    std::string_view name;
    // There is no default of 1 here: a row that left the scale out would get 0.
    float scale;
};

inline constexpr OversizedSkeleton kOversizedSkeletons[] = {
    {"menke", "servant358", 0.68f},        {"menke", "servant365", 0.82f},        {"menkeSkin", "servant1093", 0.75f},
    {"menkeSkin", "servant1096", 0.75f},   {"menkeSkin", "servant1100", 0.75f},   {"menkeSkin", "servant1102", 0.75f},
    {"menkeSkin", "servant1104", 0.75f},   {"menkeSkin", "servant1309", 0.71f},   {"menkeSkin", "servant1314", 0.71f},
    {"menkeSkin", "servant1317", 0.75f},   {"menkeSkin", "servant1329", 0.75f},   {"menkeSkin", "servant1339", 0.74f},
    {"menkeSkin", "servant1340", 0.73f},   {"menkeSkin", "servant1341", 0.75f},   {"menkeSkin", "servant16038", 0.75f},
    {"menkeSkin", "servant16039", 0.73f},  {"menkeSkin", "servant16040", 0.75f},  {"menkeSkin", "servant16041", 0.75f},
    {"menkeSkin", "servant16093", 0.74f},  {"menkeSkin", "servant16095", 0.75f},  {"menkeSkin", "servant16096", 0.75f},
    {"menkeSkin", "servant16100", 0.82f},  {"menkeSkin", "servant16102", 0.8f},   {"menkeSkin", "servant100219", 0.75f},
    {"menkeSkin", "servant100221", 0.75f}, {"menkeSkin", "servant100318", 0.75f}, {"menkeSkin", "servant100339", 0.74f},
    {"menkeSkin", "servant100340", 0.75f}, {"menkeSkin", "servant100352", 0.73f}, {"menkeSkin", "servant100358", 0.71f},
    {"menkeSkin", "servant100364", 0.75f}, {"menkeSkin", "servant100365", 0.71f},
};

}  // namespace kingdom::UICommon
