#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/gameStickman/rules/board.h"
#include "game/gameStickman/rules/levels.h"
#include "game/gameStickman/stickman_figure.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

class ImageView;

/// Every open stickman screen builds the current level anew.
inline constexpr Event<> upGameStickMan_restartLevel{"upGameStickMan_restartLevel"};

/// What a figure does.
enum class RoleType { Standby = 1, Attack, BeHit, Walk, PickWeapon };

/// Supplies the stickman screen with its level, figures, pictures and sounds.
class GameStickmanProxy final : public Proxy {
public:
    using Figure = std::unique_ptr<StickmanFigure>;

    static constexpr std::string_view kPath = "game.gameStickman.GameStickmanProxy";

    /// A layout's full name, and a picture's path.
    static std::string Res(std::string_view layout);
    static std::string Img(std::string_view picture);

    /// The mini-game box's current level.
    int getNowLevel() const;
    /// Empty for a level without a playable map.
    const MapData& getCfgMapData(int level);
    /// Plays these maps in place of those that come with the game.
    void setLevels(StickmanLevels levels) { levels_ = std::move(levels); }
    /// As the current level begins.
    int getAllEnemyCount();
    std::string getStrPosByTabPos(MapPos pos) const { return changeTabPosToStrPos(pos); }

    /// Each enemy's figure is named "thing".
    Figure getEff_RedStickMan(float scale) const;
    Figure getEff_BatEnemy(float scale) const;
    Figure getEff_PumpkinEnemy(float scale) const;
    Figure getEnemyEff(MapBoxType type, float scale) const;

    /// The role: from the side, moving up or down, celebrating, and its streamers.
    Figure getEff_BlueStickMan(float scale) const;
    Figure getEff_BlueStickManRun(float scale) const;
    Figure getEff_BlueStickManCheer(float scale) const;
    Figure getEff_BlueStickManCheerCd(float scale) const;

    std::string getBlueSM_MainEffName(WeaponImgNum weapon, RoleType action) const { return effName(weapon, action); }
    std::string getBuleSM_FBRunEffName(bool upward, WeaponImgNum weapon) const;
    /// An enemy's animations go by the role's weapon. The three skeletons name them as the role's does.
    std::string getRedSM_EffName(WeaponImgNum weapon, RoleType action) const { return effName(weapon, action); }
    std::string getBatEnemy_EffName(WeaponImgNum weapon, RoleType action) const { return effName(weapon, action); }
    std::string getPumpkinEnemy_EffName(WeaponImgNum weapon, RoleType action) const { return effName(weapon, action); }
    std::string getEnemy_EffName(MapBoxType type, WeaponImgNum weapon, RoleType action) const;

    /// Both stand on their position.
    std::unique_ptr<ImageView> initWeaponImg(WeaponImgNum weapon) const;
    std::unique_ptr<ImageView> initPitfallImg(int number) const;

    void playPickupWeaponAudio() const;
    void playPitfallAudio(int number) const;
    void playBatFightAudio() const;
    void playWeaponAtkAudio(WeaponImgNum weapon) const;

private:
    static std::string effName(WeaponImgNum weapon, RoleType action);

    std::optional<StickmanLevels> levels_;  // read on first use
};

}  // namespace kingdom
