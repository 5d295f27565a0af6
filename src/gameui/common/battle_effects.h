#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "base/weak.h"
#include "engine/action/action.h"
#include "engine/geometry.h"

namespace kingdom {
class FrameAnimation;
class Node;
class Text;
}  // namespace kingdom

namespace kingdom::BattleExports {

/// The movements of a fighter's animation.
inline constexpr struct {
    std::string_view ANIMATION_MOVE = "move";
    std::string_view ANIMATION_ATTACK = "attack";
    std::string_view ANIMATION_DEATH = "death";
    std::string_view ANIMATION_CHEER = "cheer";
} config;

}  // namespace kingdom::BattleExports

/// Hits, shots and rising numbers. Every callback is optional.
namespace kingdom::UICommon {

/// On a hero or a boss.
struct Fighter {
    Weak<FrameAnimation> cavalryAni;
    float mScale = 1;  ///< at rest
};

// A hit on a boss. `onHit` runs as the damage begins to rise over the boss, and `onEnd` a second later.

/// The hero leaps at `target` and vanishes.
void startHitEffect(Node* servant, Node* boss, FrameAnimation* hitEffect, Vec2 target, double damage,
                    std::function<void()> onHit = {}, std::function<void()> onEnd = {});
/// The hero pulses where he stands.
void startHitEffect1(Node* servant, Node* boss, FrameAnimation* hitEffect, double damage,
                     std::function<void()> onHit = {}, std::function<void()> onEnd = {});
/// A duel of two animated fighters. A hero who loses is removed.
void startHitEffectNew(Node* servant, Node* boss, double damage, std::function<void()> onHit = {},
                       std::function<void()> onEnd = {}, bool bossIsDie = false);
void damageUp(Node* box, double damage, std::function<void()> callback = {});

/// Counts up from `old` in 50 frames, on the text's per-frame update. The steps are whole, so what `count` leaves
/// over 50 is never shown. `numType` 1 writes thousands separators.
void addNumEffect(Text* text, double old, double count, const std::function<void()>& callback = {}, int numType = 0);
/// Digits and signs that rise by `height` from the middle of `box` while they fade.
void textEffect(Node* box, std::string_view text, double time, float height, std::optional<float> scale = {});

enum class BattleSide { Left, Right };

struct BattleEntity {
    Vec2 position;
    const BattleEntity* targetEnemy = nullptr;
    BattleSide side = BattleSide::Left;
};

/// A shot that flies to the shooter's target in a second.
void attackEffect(Node* root, const BattleEntity& shooter);
/// Turns a shot of that side into the direction from one point to the other.
ActionPtr roTaTion(Vec2 from, Vec2 to, BattleSide side);

}  // namespace kingdom::UICommon
