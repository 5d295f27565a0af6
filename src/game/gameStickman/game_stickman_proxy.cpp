/*
 * Turns enemy types, weapons and actions into the figures, pictures, animation names and sounds of
 * the stickman screen, and looks up the current level and its map. Numbered names are built by one
 * rule, a word, an underscore and a number, so the asset names depend on the enum values. Figures
 * and pictures are made anew on each call and handed over to the caller. The one thing kept
 * between calls is the set of levels.
 */
#include "game/gameStickman/game_stickman_proxy.h"

#include <array>

#include <fmt/core.h>

#include "engine/ui/image_view.h"
#include "game/gameStickman/rules/puzzle.h"
#include "services/game_box_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr float kPictureScale = 0.5f;  // they are baked large, for the boards that are enlarged
// In the order of RoleType, which starts at 1, so the index is the action's value minus one: BeHit
// is 3 and reads entry 2, "beHit".
constexpr std::array<std::string_view, 5> kActionNames{"standby", "attack", "beHit", "walk", "pickWeapon"};

// Takes plain ints and enums alike and prints an enum's underlying value: "pitfall" with 1 gives
// "pitfall_1".
std::string numbered(std::string_view name, auto number) {
    return fmt::format("{}_{}", name, static_cast<int>(number));
}

GameStickmanProxy::Figure makeFigure(std::string_view skeleton, float scale, std::string_view name) {
    auto figure = std::make_unique<StickmanFigure>(GameStickmanProxy::Img("spine/") += skeleton, scale);
    figure->setName(name);
    return figure;
}

std::unique_ptr<ImageView> makeThing(const std::string& picture) {
    auto image = std::make_unique<ImageView>(GameStickmanProxy::Img("mainImgs/" + picture + ".png"));
    image->setName("img_thing");
    // The anchor is the middle of the bottom edge, so the scaling below leaves the foot of the
    // picture in place.
    image->setAnchor({0.5, 0});
    image->setScale(kPictureScale);
    return image;
}

// The name comes without folder or extension: "bat" plays sound/bat.mp3 under the game's asset
// folder.
void playSound(const std::string& name) {
    dorv().command(GameKey::sound, GameStickmanProxy::Img("sound/" + name + ".mp3"));
}

}  // namespace

std::string GameStickmanProxy::Res(std::string_view layout) {
    return fmt::format("gameStickman.{}", layout);
}

std::string GameStickmanProxy::Img(std::string_view picture) {
    return fmt::format("assetsRes/res/gameStickman/{}", picture);
}

// Asks the mini-game box each time and caches nothing, so a level passed in the meantime shows at
// the next call.
int GameStickmanProxy::getNowLevel() const {
    return dorv().getProxy<GameBoxProxy>().getCurGuan(GameBoxProxy::kStickman);
}

const MapData& GameStickmanProxy::getCfgMapData(int level) {
    // Loads the packaged levels only when none are held, so maps given to setLevels beforehand
    // stay in use.
    if (!levels_) levels_ = StickmanLevels::packaged();
    return levels_->getCfgMapData(level);
}

// Builds a temporary puzzle from the level's map, so enemies beaten in a running attempt make no
// difference to the count.
int GameStickmanProxy::getAllEnemyCount() {
    return StickmanPuzzle(getNowLevel(), getCfgMapData(getNowLevel())).allEnemyCount();
}

GameStickmanProxy::Figure GameStickmanProxy::getEff_RedStickMan(float scale) const {
    return makeFigure("redStick", scale, "thing");
}

GameStickmanProxy::Figure GameStickmanProxy::getEff_BatEnemy(float scale) const {
    return makeFigure("bat", scale, "thing");
}

GameStickmanProxy::Figure GameStickmanProxy::getEff_PumpkinEnemy(float scale) const {
    return makeFigure("pumpkin", scale, "thing");
}

// Every type but the two tested gets the red stickman. getEnemy_EffName branches the same way, and
// the two must stay alike for a figure to be asked for its own animations.
GameStickmanProxy::Figure GameStickmanProxy::getEnemyEff(MapBoxType type, float scale) const {
    if (type == MapBoxType::Enemy_1) return getEff_BatEnemy(scale);
    if (type == MapBoxType::Enemy_2) return getEff_PumpkinEnemy(scale);
    return getEff_RedStickMan(scale);
}

GameStickmanProxy::Figure GameStickmanProxy::getEff_BlueStickMan(float scale) const {
    return makeFigure("role", scale, "main");
}

GameStickmanProxy::Figure GameStickmanProxy::getEff_BlueStickManRun(float scale) const {
    return makeFigure("roleRun", scale, "run");
}

GameStickmanProxy::Figure GameStickmanProxy::getEff_BlueStickManCheer(float scale) const {
    return makeFigure("roleCheer", scale, "cheer");
}

GameStickmanProxy::Figure GameStickmanProxy::getEff_BlueStickManCheerCd(float scale) const {
    return makeFigure("streamers", scale, "streamers");
}

std::string GameStickmanProxy::effName(WeaponImgNum weapon, RoleType action) {
    // The action must be one of the declared values: Standby reads entry 0 and PickWeapon entry 4,
    // while a value of 0 would wrap round to a huge index.
    return numbered(kActionNames[static_cast<std::size_t>(action) - 1], weapon);
}

std::string GameStickmanProxy::getBuleSM_FBRunEffName(bool upward, WeaponImgNum weapon) const {
    return numbered(upward ? "up" : "down", weapon);
}

std::string GameStickmanProxy::getEnemy_EffName(MapBoxType type, WeaponImgNum weapon, RoleType action) const {
    if (type == MapBoxType::Enemy_1) return getBatEnemy_EffName(weapon, action);
    if (type == MapBoxType::Enemy_2) return getPumpkinEnemy_EffName(weapon, action);
    return getRedSM_EffName(weapon, action);
}

std::unique_ptr<ImageView> GameStickmanProxy::initWeaponImg(WeaponImgNum weapon) const {
    return makeThing(numbered("weapon", weapon));
}

std::unique_ptr<ImageView> GameStickmanProxy::initPitfallImg(int number) const {
    return makeThing(numbered("pitfall", number));
}

void GameStickmanProxy::playPickupWeaponAudio() const {
    playSound("pickup");
}

void GameStickmanProxy::playPitfallAudio(int number) const {
    playSound(numbered("pitfall", number));
}

void GameStickmanProxy::playBatFightAudio() const {
    playSound("bat");
}

void GameStickmanProxy::playWeaponAtkAudio(WeaponImgNum weapon) const {
    playSound(numbered("attack", weapon));
}

}  // namespace kingdom
