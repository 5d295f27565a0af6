#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/guide/guide_step.h"

/// The builders of the scripted guides. Each appends its steps to `conf`. One that makes several names them by a
/// prefix and the numbers after `base`; `saves` is the step number that it saves, `dropOut` the point that it logs.
namespace kingdom::steps {

/// A finished speech text in place of the builder's own.
using OwnText = std::optional<std::string>;

// Whole lists, for the first step not yet done. A number outside the guide appends nothing.

void new_getGuideStep_old(int id, GuideSteps& conf, const GuideLayout& mes);
void new_getGuideStep_game(int id, GuideSteps& conf, const GuideLayout& mes);
void new_getGuideStep_game2(int id, GuideSteps& conf, const GuideLayout& mes);

/// The level that a set's player wins before its first list: the one with the mini-game's own tutorial.
void pushTutorialLevel(GuideSteps& conf, const GuideLayout& mes);
/// Whether what a step of set `ver` asks for (a level, a claim) has been done and cannot be done again.
bool isGameStepDone(int ver, int id);

// The mini-game list and the task bar

/// As a progress box's text: no speech at all.
inline constexpr const char* kNoSpeech = "xx";

void new_pushStep_comGameBar(GuideSteps& conf, GuideStepId newId, int box, int saves, int dropOut, OwnText text = {});
/// In both, `task` only labels the step.
void new_pushStep_comMainTaskGet(GuideSteps& conf, GuideStepId newId, int task, int saves, int dropOut,
                                 OwnText text = {});
void new_pushStep_comMainTaskOpen(GuideSteps& conf, GuideStepId newId, int task, OwnText text = {});
/// With a `nextGuide` of 0 or less it leads to the home screen and starts no list.
void new_pushStep_comGameOut(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int nextGuide, int dropOut,
                             OwnText text = {});
void new_pushStep_comGameEnter(GuideSteps& conf, GuideStepId newId, OwnText text = {});
/// Enters a level and saves one more step number for each of so many `levels` won in a row.
void new_pushStep_comLockGuan(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, int saves,
                              int dropOut, int levels, OwnText text = {});
/// Only enters a level.
void new_pushStep_comLockGuan2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level,
                               OwnText text = {});

// Those two pick one of these by the guide version: `_1` points into the list of set 1, `_2` at the map.

void new_pushStep_comLockGuan_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, int saves,
                                int dropOut, int levels, OwnText text = {});
void new_pushStep_comLockGuan_2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level, int saves,
                                int dropOut, int levels, OwnText text = {});
void new_pushStep_comLockGuan2_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level,
                                 OwnText text = {});
void new_pushStep_comLockGuan2_2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int level,
                                 OwnText text = {});

// The episodes of both sets

/// Rescues a maiden, 1 or 2: three steps, or none if the rescue screen has no place for her.
void new_pushStep_game6_1(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                          int dropOut, int maiden);
/// The backyard and a summons: five steps.
void new_pushStep_game4_1(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                          int dropOut);
/// A hero's level-up: six steps.
void new_pushStep_game4_2(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                          int dropOut);
/// Into the kingdom; its first stage and its boss, two steps each; and out again.
void new_pushStep_game4_3(GuideSteps& conf, GuideStepId newId);
void new_pushStep_game4_3_1(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                            int dropOut);
void new_pushStep_game4_3_2(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves,
                            int dropOut);
void new_pushStep_game4_3_3(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int nextGuide);
/// From a locked level to the government affairs and home: six steps.
void new_pushStep_game4_4(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int level,
                          int saves, int leavingDropOut, int affairDropOut);
/// Claims the fourth main task: in its window, or from the task bar.
void new_pushStep_game4_5_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves, int dropOut);
void new_pushStep_game4_5_2(GuideSteps& conf, GuideStepId newId, int saves, int dropOut);
/// The fifth main task, which ends the guide: two steps.
void new_pushStep_game4_6(GuideSteps& conf, const GuideLayout& mes, std::string_view prefix, int base, int saves);

// The tax screen: coin, food, soldiers. Nothing is saved or logged for a number of 0 or less.

void new_pushStep_game_6_1(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves);
void new_pushStep_game_6_2(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves);
void new_pushStep_game_6_3(GuideSteps& conf, const GuideLayout& mes, GuideStepId newId, int saves, int dropOut);

}  // namespace kingdom::steps
