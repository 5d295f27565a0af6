#pragma once

#include <string_view>

#include "offline/context.h"

namespace kingdom {
struct SCT_HeroInfo;
}

/// What follows from a hero's level, skills, skins, wife and horse.
namespace kingdom::offline {

/// Reported with the hero's id and the number of levels gained.
inline constexpr std::string_view kHeroLevelled = "heroLevelled";

/// Refuses unless the player has that hero.
SCT_HeroInfo& editHero(Context& context, double heroId);

/// Teaches the hero the skills that are due and works out its aptitudes and attributes anew:
/// `aep` = `zep` (aptitude and level) + `hep` (elixirs) + `wep` (wife) + `gep` (auras) + `eep` (horse).
void refreshHero(Context& context, SCT_HeroInfo& hero);
void refreshHeroes(Context& context);

/// Gives the player's wives their bond skills, and unlocks those that their intimacy has reached.
/// True when anything has changed.
bool unlockBondSkills(Context& context);

/// Adds for good to one attribute (1 to 4), or to each for a higher code.
void addElixir(SCT_HeroInfo& hero, int attribute, double points);

}  // namespace kingdom::offline
