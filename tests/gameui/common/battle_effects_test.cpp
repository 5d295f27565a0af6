/*
 * Runs battle animations and gauge widgets on a stepped clock and checks where things stand at
 * chosen moments. The battle tests start an effect, wait part of its length, and read positions,
 * movements and the frames at which the callbacks came. The gauge tests look at drawn pixels,
 * child positions or running actions instead. Waits add up within a test, so a changed duration
 * shifts the checks after it.
 */
#include "gameui/common/battle_effects.h"

#include "engine/ui/layout.h"
#include "gameui/common/gauges.h"
#include "gameui/common/resources.h"
#include "gameui/kit/ui_tools.h"
#include "support/gameui/toolkit_test.h"

namespace kingdom::UICommon {
namespace {

using testing::ElementsAre;
using testing::Pair;
using UITools::getChild;

class BattleEffectsTest : public ToolkitTest {
protected:
    Node& addFighter() {
        Node& node = scene().add();
        node.attach<Fighter>().cavalryAni =
            &node.addChild(loadArmatureM("armature/battle/hero2/hero2.ExportJson", "hero2"));
        return node;
    }
    static std::string_view movementOf(const Node& node) {
        return node.attachment<Fighter>()->cavalryAni->currentAnimation();
    }
    std::function<void()> noting(std::string name) {
        // Holds the name by value, since the effect calls this long after noting has returned.
        return [this, name] { calls.emplace_back(name, director.frameCount()); };
    }

    // The fighters are made before the list of calls is constructed, so addFighter must not touch
    // that list.
    Node& hero = addFighter();
    Node& boss = addFighter();
    std::vector<std::pair<std::string, int>> calls;  // with their frames
};

TEST_F(BattleEffectsTest, TheHeroLeapsAndTheBossShakes) {
    auto& effect = scene().addChild(createHandEff());
    startHitEffect(&hero, &boss, &effect, {300, 400}, 1250, noting("hit"), noting("end"));
    wait(0.3);
    EXPECT_NEAR(hero.y(), -100, 0.01);
    wait(0.3);
    EXPECT_FALSE(hero.isVisible() || effect.isLooping());
    EXPECT_EQ(hero.position(), Vec2(300, 400));
    wait(0.15);
    EXPECT_NEAR(boss.y(), 20, 0.01);
    wait(0.65);
    // Child 0 is the armature, so the damage number is child 1 while it floats. It is gone again
    // by the end.
    EXPECT_EQ(boss.childAt(1).shownText(), "-1250");
    EXPECT_NEAR(boss.childAt(1).y(), 75, 0.01);
    wait(1);
    EXPECT_THAT(calls, ElementsAre(Pair("hit", 54), Pair("end", 114)));
    EXPECT_EQ(boss.childCount(), 1u);
}

TEST_F(BattleEffectsTest, TheHeroPulsesAboutHisRestingScale) {
    // The pulse peaks at 1.1 times the resting scale, 2 * 1.1 = 2.2, and must come back to 2, not
    // to 1.
    hero.attachment<Fighter>()->mScale = 2;
    startHitEffect1(&hero, &boss, nullptr, 1, noting("hit"), noting("end"));
    wait(0.45);
    EXPECT_FLOAT_EQ(hero.scale(), 2.2f);
    wait(1);
    EXPECT_FLOAT_EQ(hero.scale(), 2);
    EXPECT_THAT(calls, ElementsAre(Pair("hit", 27), Pair("end", 87)));
}

TEST_F(BattleEffectsTest, ADuelEndsWithTheLoserDown) {
    // Weak, because the fallen attacker is destroyed when its duel ends.
    const Weak loser(&addFighter());
    Node& winner = addFighter();
    startHitEffectNew(&hero, &boss, 1, noting("won"), noting("won end"), true);
    // Without the final true the attacker loses. Both duels start on the same frame, but the lost
    // one reports its hit 84 frames later, at 222 against 138.
    startHitEffectNew(loser.get(), &winner, 1, noting("lost"), noting("lost end"));
    EXPECT_EQ(movementOf(hero), "move");
    wait(1.3);
    EXPECT_EQ(movementOf(hero), "attack");
    EXPECT_EQ(movementOf(boss), "death");
    EXPECT_NEAR(boss.x(), -80, 0.01);
    wait(1.4);
    EXPECT_EQ(movementOf(hero), "cheer");
    EXPECT_EQ(movementOf(*loser), "death");
    EXPECT_EQ(movementOf(winner), "cheer");
    wait(2);
    EXPECT_FALSE(loser);
    EXPECT_THAT(calls, ElementsAre(Pair("won", 138), Pair("won end", 198), Pair("lost", 222), Pair("lost end", 282)));
}

TEST_F(BattleEffectsTest, ACountUpTakesFiftyWholeSteps) {
    Text& text = addText("");
    // 130 / 50 is 2.6, cut to 2, so the first step shows 902 and fifty steps reach 900 + 50 * 2 =
    // 1,000.
    addNumEffect(&text, 900, 130, noting("end"), 1);
    step();
    EXPECT_EQ(text.string(), "902");
    wait(2);
    EXPECT_EQ(text.string(), "1,000");
    EXPECT_THAT(calls, ElementsAre(Pair("end", 50)));
}

TEST_F(BattleEffectsTest, AShotTurnsAlongItsArc) {
    const BattleEntity target{.position = {400, 0}};
    for (const auto& [side, sign] : {std::pair(BattleSide::Left, 1), std::pair(BattleSide::Right, -1)}) {
        Node& root = scene().add();
        attackEffect(&root, {.targetEnemy = &target, .side = side});
        const Node& shot = root.childAt(0);
        // Read before the shot moves: the middle between its starting height and 50, where a
        // straight flight would be at half time. The arc carries it 125 above that.
        const float straightY = (shot.y() + 50) / 2;
        wait(0.5);
        EXPECT_NEAR(shot.rotation(), -51.34 * sign, 0.01);
        EXPECT_NEAR(shot.y(), straightY + 125, 0.01);
        wait(0.2);
        EXPECT_NEAR(shot.rotation(), 45 * sign, 0.01);
        wait(0.3);
        // The shot has removed itself by now, so the reference to it must not be used from here
        // on.
        EXPECT_EQ(root.childCount(), 0u);
    }
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

using GaugesTest = ToolkitTest;

TEST_F(GaugesTest, TheHeartHoldsItsWaterUpToTheLevel) {
    const auto isWater = [this](Vec2 offset) { return pixel(Vec2(300, 300) + offset).r > 180; };
    auto& half = scene().addChild(aiXinNode(0.5));
    half.setPosition(300, 300);
    EXPECT_TRUE(isWater({0, -40}));
    EXPECT_FALSE(isWater({45, 40}));
    EXPECT_FALSE(isWater({90, -70})) << "outside the heart";

    int clicks = 0;
    half.clickEffect([&] { ++clicks; });
    half.txtNode(5, 10);
    half.piaoEffect();
    tap({430, 430});
    wait(1.5);
    half.piaoEffect();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(getChild(half, "loveNum").shownText(), "5/10");
    EXPECT_FALSE(half.findDescendant("intimacy"));

    // Drawn over the first heart, so a point that was dry before now reads as water. Past the
    // goal, at 15 of 10, the number gives way to loveKuangRe.
    auto& full = scene().addChild(aiXinNode(1.5));
    full.setPosition(300, 300);
    EXPECT_TRUE(isWater({45, 40}));
    full.txtNode(15, 10);
    EXPECT_TRUE(getChild(full, "loveKuangRe").isShown());
    EXPECT_FALSE(getChild(full, "loveNum").isShown());
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(GaugesTest, StarRows) {
    Layout row;
    addStart(&row, 3, 16, 26, 4);
    EXPECT_EQ(row.contentSize(), Size(48, 26));
    EXPECT_EQ(row.childAt(2).position(), Vec2(28, 0));

    createStar(&row, 0, true, dynamic_cast<ImageView*>(&row.childAt(0)), 20, true);
    ASSERT_EQ(row.childCount(), 1u);
    EXPECT_TRUE(row.childAt(0).isGray());
    EXPECT_EQ(row.childAt(0).position(), Vec2(-20, 9));

    addStart2(&row, 2, 30, true);
    EXPECT_EQ(getChild(row, "start1").position(), Vec2(-15, 1 + 3.6f));
    EXPECT_EQ(getChild(row, "start2/item").childByTag<FrameAnimation>(490)->timeScale(), 0.4);
    EXPECT_FALSE(getChild(row, "start3").isVisible());
    // Nine is laid out as six: the last of six centred stars, 30 apart, stands at 2.5 * 30 = 75.
    addStart3(&row, 9, 30);
    EXPECT_EQ(getChild(row, "start6").position(), Vec2(75, 0));
}

TEST_F(GaugesTest, TheHighlightKeepsOneRotationOverLivingTopRows) {
    AnimePool pool;
    const auto enlist = [&](int rank) -> Node& {
        Node& row = scene().add();
        row.add().setName("eff");
        row.add().setName("eff2");
        rmPushAnimePool(&scene(), pool, &row, rank);
        return row;
    };
    const auto isLit = [](Node& row) { return getChild(row, "eff2").actionCount() > 0; };

    EXPECT_TRUE(isLit(enlist(1)));
    wait(1);
    rmClearAnimePool(pool);
    Node& second = enlist(2);
    // This row leaves the scene while the pool may still list it, which the rotation has to
    // survive.
    enlist(3).removeFromParent();
    EXPECT_FALSE(getChild(enlist(4), "eff").isVisible());
    // The clear must end the rotation begun a second earlier, or that one would light the second
    // row too soon. The new one takes its turn after 2.3 seconds: not yet at 2.2, done at 2.4.
    wait(2.2);
    EXPECT_FALSE(isLit(second)) << "the first rotation has ended";
    wait(0.2);
    EXPECT_TRUE(isLit(second));
    EXPECT_EQ(UITools::findChild<FrameAnimation>(second, "eff2/phb_bangdanxiaoguo")->currentAnimation(), "light");
    wait(2 * 2.3);
    EXPECT_FALSE(isLit(second));
    wait(2.3);
    EXPECT_TRUE(isLit(second));
}

}  // namespace
}  // namespace kingdom::UICommon
