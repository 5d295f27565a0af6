#include "shell/game_box/level_chooser.h"

#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "game/gameStickman/game_stickman_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "services/game_box_proxy.h"
#include "shell/game_box/game_box.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr int kGame = GameBoxProxy::kStickman;

/// What a row and a building have in common.
void showLevel(Node& item, const GameBoxProxy& box, int level) {
    const int current = box.getCurGuan(kGame);
    UITools::getChild<Text>(item, "name").setString(lang("towerDefense.stage", level));
    UITools::getChild(item, "cleared").setVisible(level < current);
    UITools::getChild(item, "btnPlay").setVisible(level == current);
    UITools::getChild(item, "lock").setVisible(level > current);
    UITools::getChild(item, "taskLock").setVisible(level == current && box.lockingTask(level));
}

class LevelRows final : public LevelChooser {
public:
    LevelRows(PanelUI& stu, const GameBoxProxy& box) : list_(stu.getChild<ListView>("rows")), box_(box) {
        stu.getChild("rowsPage").setVisible(true);
        list_.plus(StudioItem::sizeOf(kRow), [] { return StudioItem::create(kRow); });
        addFigures(stu);
    }

    void refresh() override {
        list_.upList(box_.lastGuan(),
                     [this](Node& row, std::size_t index) { showRow(row, static_cast<int>(index) + 1); });
        scrollTo(box_.getCurGuan(kGame) - kRowsAboveCurrent);
    }

    void scrollTo(int place) override { list_.scrollToItemVer(place, 0); }

    Node* playButton() override {
        Node* row = box_.isAllCleared() ? nullptr : list_.itemAt(box_.getCurGuan(kGame) - 1);
        return row ? UITools::findChild(*row, "btnPlay") : nullptr;
    }

private:
    static constexpr std::string_view kRow = "gameBox.levelRow";
    static constexpr int kRowsAboveCurrent = 4;
    static constexpr float kFigureScale = 1.5f;

    static void addFigures(PanelUI& stu) {
        const auto& stickman = dorv().getProxy<GameStickmanProxy>();
        stu.getChild("hero")
            .addChild(stickman.getEff_BlueStickMan(kFigureScale))
            .loop(stickman.getBlueSM_MainEffName(WeaponImgNum::Weapon_3, RoleType::Standby));
        for (const auto& [place, type] : {std::pair{"foe", MapBoxType::Enemy_2}, {"bat", MapBoxType::Enemy_1}}) {
            StickmanFigure& foe = stu.getChild(place).addChild(stickman.getEnemyEff(type, kFigureScale));
            foe.faceRight(false);
            foe.loop(stickman.getEnemy_EffName(type, WeaponImgNum::NoWeapon, RoleType::Standby));
        }
    }

    void showRow(Node& row, int level) const {
        showLevel(row, box_, level);
        UITools::getChild(row, "current").setVisible(level == box_.getCurGuan(kGame));
        showRewardRow(UITools::getChild(row, "rewards"), readRewards(box_.getGuanConf(kGame, level)["reward"]));
    }

    ListView& list_;
    const GameBoxProxy& box_;
};

class LevelMap final : public LevelChooser {
public:
    LevelMap(PanelUI& stu, const GameBoxProxy& box) : scroll_(stu.getChild<ScrollView>("map")), box_(box) {
        stu.getChild("mapPage").setVisible(true);
        const float height = GameBoxList2Map::positionOf(box.lastGuan()).y + scroll_.height() / 2;
        scroll_.setInnerSize({scroll_.width(), height});
        addLand(height);
        for (int level = 1; level < box.lastGuan(); ++level) addRoad(level);
        for (int level = 1; level <= box.lastGuan(); ++level) buildings_.push_back(&addBuilding(level));
    }

    void refresh() override {
        for (int level = 1; level <= std::ssize(buildings_); ++level) showLevel(*buildings_[level - 1], box_, level);
        scrollTo(std::min(box_.getCurGuan(kGame), box_.lastGuan()));
    }

    void scrollTo(int place) override {
        scroll_.scrollTo({0, scroll_.height() / 2 - GameBoxList2Map::positionOf(place).y}, 0);
    }

    Node* playButton() override {
        const int level = box_.getCurGuan(kGame);
        return level <= std::ssize(buildings_) ? UITools::findChild(*buildings_[level - 1], "btnPlay") : nullptr;
    }

private:
    static constexpr int kBuildingKinds = 4;
    static constexpr int kStonesPerRoad = 7;
    static constexpr Vec2 kDoorstep{0, -70};  // from a building's middle

    void addLand(float height) {
        for (float y = 0; y < height;) {
            auto& land = scroll_.add<ImageView>("assetsRes/res/gameBox/map.jpg");
            land.setAnchor(kAnchorBottomLeft);
            land.setY(y);
            y += std::max(land.height() - 1, scroll_.width());  // they overlap, so that no seam shows
        }
    }

    void addRoad(int level) {
        const Vec2 from = GameBoxList2Map::positionOf(level) + kDoorstep;
        const Vec2 stride = (GameBoxList2Map::positionOf(level + 1) + kDoorstep - from) / (kStonesPerRoad + 1);
        for (float stone = 1; stone <= kStonesPerRoad; ++stone) {
            scroll_.add<ImageView>("assetsRes/res/gameBox/stone.png").setPosition(from + stride * stone);
        }
    }

    Node& addBuilding(int level) {
        Node& building = scroll_.addChild(StudioItem::create("gameBox.levelBuilding"));
        building.setPosition(GameBoxList2Map::positionOf(level));
        UITools::getChild<ImageView>(building, "house")
            .loadTexture(fmt::format("assetsRes/res/gameBox/building_{}.png", level % kBuildingKinds + 1));
        return building;
    }

    ScrollView& scroll_;
    const GameBoxProxy& box_;
    std::vector<Node*> buildings_;
};

}  // namespace

std::unique_ptr<LevelChooser> makeLevelRows(PanelUI& stu, const GameBoxProxy& box) {
    return std::make_unique<LevelRows>(stu, box);
}

std::unique_ptr<LevelChooser> makeLevelMap(PanelUI& stu, const GameBoxProxy& box) {
    return std::make_unique<LevelMap>(stu, box);
}

}  // namespace kingdom
