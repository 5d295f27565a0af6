#include "base/paths.h"
#include "base/temp_dir.h"
#include "catalog/conf_registry.h"
#include "catalog/current.h"
#include "catalog/guide_progress.h"
#include "offline/refusal.h"
#include "protocol/records/guide.h"
#include "protocol/records/item.h"
#include "protocol/records/user.h"
#include "support/offline/server_test.h"

namespace kingdom::offline {
namespace {

struct GuideRules : ServerTest {
    /// Read from the tables that the server reads.
    static std::vector<Reward> reward() {
        ConfRegistry tables({packagedDataDir()});
        const Current<ConfRegistry> use(tables);
        return openingStoryReward();
    }

    /// The player's amount of each item of the opening story's reward.
    std::vector<double> held() {
        const SCT_UserInfo& user = state.get(sc::user.user);
        std::vector<double> counts;
        for (const Reward& reward : rewarded) {
            if (reward.id == ItemId::coin) {
                counts.push_back(user.coin);
            } else if (reward.id == ItemId::food) {
                counts.push_back(user.food);
            } else {
                const SCT_ItemInfo* item = state.get(sc::item.itemList).find(reward.id);
                counts.push_back(item ? item->count : 0);
            }
        }
        return counts;
    }
    double office() { return state.get(sc::user.user).level; }

    const std::vector<Reward> rewarded = reward();
    TempDir folder;
};

TEST_F(GuideRules, TheFirstRiseInOfficeGrantsTheOpeningStorysRewardAndNeitherComesTwiceWhenTheStoryIsPlayedAgain) {
    dataDir = folder.path();
    start("new");
    const std::vector<double> before = held();
    ASSERT_EQ(before.size(), 3u);
    std::vector<double> after = before;
    for (std::size_t i = 0; i < after.size(); ++i) after[i] += rewarded[i].count;

    EXPECT_EQ(ask(cs::guide::guideUpguan), kDone);
    EXPECT_EQ(held(), after);
    EXPECT_EQ(office(), 2);

    // Quit before the story's step was saved, and play the story again.
    start("new");
    EXPECT_EQ(ask(cs::guide::guideUpguan), kDone);
    EXPECT_EQ(held(), after);
    EXPECT_EQ(office(), 2);

    // The maiden opening's second rise, and then none once the first step is saved.
    EXPECT_EQ(ask(cs::guide::guide, {.gnew = kMaidenOpeningProgress}), kDone);
    EXPECT_EQ(ask(cs::guide::guideUpguan), kDone);
    EXPECT_EQ(ask(cs::guide::guide, {.gnew = 1}), kDone);
    EXPECT_EQ(ask(cs::guide::guideUpguan), kNotAllowed);
    EXPECT_EQ(held(), after);
    EXPECT_EQ(office(), 3);
}

}  // namespace
}  // namespace kingdom::offline
