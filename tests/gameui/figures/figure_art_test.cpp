/*
 * Walks the content tables and tests that each figure's stills exist and that its skeletons load
 * and play, so data and art can't drift apart unnoticed. One table describes how each kind of
 * figure maps its rows to folders, and a single loop serves all of them; titles are tested apart
 * because their skeletons come in two sets.
 */
#include <fmt/core.h>

#include "catalog/conf.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/files.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom {
namespace {

using FigureArtTest = ToolkitTest;

struct Cast {
    std::string_view table;
    /// A row without this field is worn by nobody.
    std::string_view owner;
    // Names the column whose number is the picture's file name, which for skins differs from the
    // owner's column.
    std::string_view key;
    std::string_view skeletonFolder;
    std::vector<std::string_view> pictureFolders;
};

const Cast kCasts[] = {
    {"hero", "heroid", "heroid", "menke", {"disciple/whole", "disciple/whole2", "disciple/part", "disciple/part2"}},
    {"servantDress", "heroid", "id", "menkeSkin", {"dress/servantfull", "dress/servanthead", "dress/servanthead2"}},
    {"wife", "id", "id", "wife", {"beauty/dress", "beauty/nodress", "beauty/card", "beauty/headIcon"}},
    {"wifeDress", "wid", "id", "wifeSkin", {"dress/wifefull", "dress/wifenodress", "dress/wifehead"}},
    {"husband", "id", "id", "husband", {"husband/dress", "husband/nodress"}},
    {"husbandDress", "wid", "id", "husbandSkin", {"husband/skinDress", "husband/skinNodress"}},
};

bool plays(const std::string& stem, std::string_view skin) {
    const auto skeleton = SkeletonAnimation::create(stem + ".json", stem + ".atlas");
    // The order matters: a skeleton that failed to load is null and must stop the chain before it
    // is used.
    return skeleton && skeleton->setAnimation(0, "standby", true) && skeleton->setSkin(skin);
}

TEST_F(FigureArtTest, EveryFigureOfTheTablesHasItsPicturesAndSkeletons) {
    for (const Cast& cast : kCasts) {
        // An empty table would let the loop below pass without a test.
        ASSERT_GT(getConf(cast.table).size(), 0u) << cast.table;
        for (const ValueView row : getConf(cast.table).items()) {
            if (!row[cast.owner].exists()) continue;
            for (const std::string_view folder : cast.pictureFolders) {
                const std::string path = fmt::format("assetsRes/res/{}/{}.png", folder, row[cast.key].intOr(0));
                EXPECT_TRUE(director.files().exists(path)) << path;
            }
            for (const std::string_view field : {"spine", "spineTuo"}) {
                const auto name = row[field].text();
                if (!name) continue;
                const std::string packaged = fmt::format("assetsRes/effect/spine/{}/{}", cast.skeletonFolder, *name);
                // Skeletons outside the package lie in a folder of their own: menke and servant8
                // give downloads/figures/menke_servant8/servant8.
                const std::string served = fmt::format("downloads/figures/{0}_{1}/{1}", cast.skeletonFolder, *name);
                // The packaged copy is preferred; a missing .json there is what sends the test to
                // the served one.
                EXPECT_TRUE(plays(director.files().exists(packaged + ".json") ? packaged : served, "tou_3normal"))
                    << packaged;
            }
        }
    }
}

TEST_F(FigureArtTest, EveryTitleHasASkeletonForBothSexes) {
    ASSERT_GT(getConf("fashion").size(), 0u);
    for (const ValueView title : getConf("fashion").items()) {
        for (const std::string_view sex : {"player", "wplayer"}) {
            const std::string stem = fmt::format("assetsRes/effect/spine/{}/ch/chenghao_{}", sex, title["id"].intOr(0));
            EXPECT_TRUE(plays(stem, "tou_17")) << stem;
        }
    }
}

}  // namespace
}  // namespace kingdom
