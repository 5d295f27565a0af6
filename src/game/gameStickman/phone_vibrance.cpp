#include "game/gameStickman/phone_vibrance.h"

#include <array>

#include "engine/scheduler.h"

namespace kingdom {
namespace {

constexpr int kPulseMilliseconds = 100;
constexpr int kWinPulses = 4;
constexpr std::array kSpreadSeconds{1.0667, 0.8333, 0.8, 1.6};  // by weapon number

}  // namespace

void PhoneVibrance::playFight(Node& panel, bool roleWins, WeaponImgNum weapon) const {
    if (!canVibrance || !phoneVibrator) return;
    const auto pulse = [vibrate = phoneVibrator] { vibrate(kPulseMilliseconds); };
    pulse();
    if (!roleWins) return;
    const double spread = kSpreadSeconds[static_cast<std::size_t>(weapon) - 1];
    const double gap = (spread - kWinPulses * kPulseMilliseconds / 1000.0) / (kWinPulses - 1);
    for (int index = 1; index < kWinPulses; ++index) nodeDelayCall(panel, index * gap, pulse);
}

}  // namespace kingdom
