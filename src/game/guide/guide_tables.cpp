/*
 * Reads the guide tables and patches them in memory to suit the switches of the player's server.
 * `mInitGuideChange` first restores both tables from a copy, then runs the patches, which go
 * through a few small editing methods that change, insert or remove one step at a time. Those
 * methods address a step by its position from 1, or by its identifier, which is looked up as a
 * position first. Each insertion or removal shifts the steps behind it, so the order of calls
 * matters both between the patches and within them.
 */
#include "game/guide/guide_tables.h"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "catalog/conf.h"
#include "catalog/lang.h"
#include "game/activity/activity_proxy.h"
#include "services/switch_proxy.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr std::string_view kGuides = "guide";
constexpr std::string_view kSpeech = "guidesay";
// The names of their untouched copies in the shared table
constexpr std::string_view kGuidesSave = "meInitGuideSave";
constexpr std::string_view kSpeechSave = "meInitGuideSaySave";

// The same step stands at different positions in several guides, so a patch lists one place for
// each guide. `position` counts from 1.
struct StepPlace {
    int guide;
    int position;
};
using StepPlaces = std::initializer_list<StepPlace>;

ValueEditor stepsOf(int id) {
    return editConf(kGuides, "id", id)["info"];
}

// Merges: fields that are not named keep their values.
void copyFields(ValueEditor target, ValueView fields) {
    for (const auto& [name, content] : fields.fields()) target.set(name, content);
}

/// 0 when there is none.
int positionOf(int id, const GuideStepId& newId) {
    // Steps without an identifier are counted but never match, even when an empty identifier is
    // sought. The 0 for "not found" is a position that the editing methods ignore.
    int position = 0;
    for (const ValueView step : stepsOf(id).view().items()) {
        ++position;
        if (step["newId"].exists() && stepIdOf(step) == newId) return position;
    }
    return 0;
}

void changeAll(GuideTables& tables, StepPlaces places, const Value& fields) {
    for (const auto& [guide, position] : places) tables.mDoGuideChange(guide, position, fields);
}

void removeAll(GuideTables& tables, StepPlaces places) {
    for (const auto& [guide, position] : places) tables.mDoGuideRemove(guide, position);
}

// `more` brings further fields; the four of the box win over any of the same name.
Value box(int x, int y, int width, int height, Value more = Value::object()) {
    more.update({{"x", x}, {"y", y}, {"width", width}, {"height", height}});
    return more;
}

Value corner(int x, int y) {
    return {{"x", x}, {"y", y}};
}

/// The first time in a run, keeps a copy of the table in the shared table, where it outlasts every proxy; afterwards
/// hands each row of the copy to `restore` with the live row at the same position.
void keepOrRestore(std::string_view table, std::string_view copyName,
                   void (*restore)(ValueEditor live, ValueView saved)) {
    const ValueView saved = getShared(copyName);
    if (!saved.exists()) return setShared(copyName, getConf(table));
    // Rows are paired by position alone, so the patches may change what a row holds but must not
    // add, remove or reorder rows.
    std::size_t row = 0;
    for (const ValueView savedRow : saved.items()) restore(editConf(table)[row++], savedRow);
}

const GobalSwitchProxy& switches() {
    return dorv().getProxy<GobalSwitchProxy>();
}

bool isOpenHere(std::string_view areaSwitch) {
    return dorv().getProxy<ActivityProxy>().getCommonArea(areaSwitch);
}

}  // namespace

// Keeps numbers and texts apart: 19 becomes the int 19 and "19_2" a string. A missing identifier
// or the number 0 gives the empty state.
GuideStepId stepIdOf(ValueView step) {
    const ValueView id = step["newId"];
    if (id.text()) return id.textOr("");
    return id.number() ? GuideStepId(id.intOr(0)) : GuideStepId();
}

/// The first patches go by the positions of the untouched lists; once steps have been removed, the rest go by
/// identifier or touch other guides.
void GuideTables::mInitGuideChange() {
    // Has to come first, because the patches can't be repeated on their own result: removing
    // position 15 a second time would take the step that has moved up into its place.
    mInitGuideBackSave();
    mGuideByNewHero();
    mGuideByNewThrone();
    mGuideByNewStep();
    mGuideByNewKingdomJump();
    mGuideByNewWifeView();
    mGuideByNewHorseView();
}

// Of a "guide" row only the step list is put back, since the patches touch nothing else there; a
// "guidesay" row is put back whole.
void GuideTables::mInitGuideBackSave() {
    keepOrRestore(kGuides, kGuidesSave, [](ValueEditor live, ValueView saved) { live.set("info", saved["info"]); });
    keepOrRestore(kSpeech, kSpeechSave, [](ValueEditor live, ValueView saved) { live.assign(saved); });
}

ValueView GuideTables::getGuideConfById(int id) const {
    return getConf(kGuides, "id", id);
}

std::optional<GuideSay> GuideTables::getGuideSayById(int id) const {
    const ValueView row = getConf(kSpeech, "id", id);
    if (!row.exists()) return std::nullopt;
    return GuideSay{tools::setLangForConf(row["txt"]), tools::setLangForConf(row["txt2"]),
                    tools::setLangForConf(row["say"]), row["useY"].floatOr(0)};
}

// If several guides name the same task, the first row wins.
std::optional<int> GuideTables::getGuideByTaskID(int taskId) const {
    for (const ValueView row : getConf(kGuides).items()) {
        if (row["task"].number() == taskId) return row["id"].intOr(0);
    }
    return std::nullopt;
}

void GuideTables::mDoGuideChange(int id, int position, ValueView fields) {
    // Without the test, position 0 would become -1 and turn into a huge index in the cast.
    if (position >= 1) copyFields(stepsOf(id)[static_cast<std::size_t>(position - 1)], fields);
}

void GuideTables::mDoGuidePush(int id, int position, ValueView step) {
    Value* steps = stepsOf(id).get();
    if (!steps || !steps->is_array() || !step.exists()) return;
    // With 4 steps, position 5 appends and position 6 is refused.
    if (position < 1 || static_cast<std::size_t>(position) > steps->size() + 1) return;
    steps->insert(steps->begin() + (position - 1), *step.get());
}

void GuideTables::mDoGuideRemove(int id, int position) {
    if (position >= 1) stepsOf(id).erase(static_cast<std::size_t>(position - 1));
}

void GuideTables::mDoGuideRemoves(int id, int first, int last) {
    // Runs backwards so that the positions still to come stay valid. Going up from 8 to 10 would
    // take the steps that stood at 8, 10 and 12.
    for (int position = last; position >= first; --position) mDoGuideRemove(id, position);
}

void GuideTables::mDoGuideSayChange(int id, ValueView fields) {
    copyFields(editConf(kSpeech, "id", id), fields);
}

// The position is looked up at the time of the call, so earlier removals don't matter. An unknown
// identifier gives 0 and changes nothing.
void GuideTables::mReGuideChange(int id, const GuideStepId& newId, ValueView fields) {
    mDoGuideChange(id, positionOf(id, newId), fields);
}

void GuideTables::mReGuideRemove(int id, const GuideStepId& newId) {
    mDoGuideRemove(id, positionOf(id, newId));
}

// Style 1 moves only the corner of the hero's highlight, while style 3 replaces the whole box and
// moves further steps. Any other style leaves the table's own places.
void GuideTables::mGuideByNewHero() {
    const StepPlaces heroList{{6, 18}, {7, 3}};
    const int style = switches().getSwitchAreaToNum("newHeroStyleServer", 1);
    if (style == 1) changeAll(*this, heroList, corner(22, 693));
    if (style != 3) return;

    changeAll(*this, heroList, box(17, 795, 228, 328));
    changeAll(*this, {{6, 23}, {7, 8}}, corner(133, 363));  // the info button
    mDoGuideChange(500, 2, corner(200, 455));               // the second tab
    mDoGuideChange(205, 1, Value{{"y", 235}});              // the first aptitude
    mDoGuideChange(500, 3, box(33, 235, 336, 134));
}

void GuideTables::mGuideByNewThrone() {
    if (switches().getSwitchAreaToNum("ThroneRoomStyle", 1) == 2) mGuideByNewThrone2();
}

void GuideTables::mGuideByNewThrone2() {
    changeAll(*this, {{1, 7}, {2, 4}, {3, 2}, {4, 2}, {5, 2}}, corner(22, 450));  // the finance minister
    mDoGuideSayChange(6, Value{{"useY", 249.5}});
}

/// Shortens the table form of the new-player guide.
void GuideTables::mGuideByNewStep() {
    changeAll(*this, {{1, 14}, {2, 11}, {3, 9}, {4, 7}, {5, 5}}, {{"isWait", 1}});  // collecting soldiers
    changeAll(*this, {{1, 16}, {2, 13}, {3, 11}, {4, 9}, {5, 7}}, {{"x", 690}, {"y", 1200}, {"width", 50}});
    // In each guide the later step goes before the earlier one, so both lists can use the old
    // positions. In guide 1, removing 8 first would make 15 mean the old step 16.
    removeAll(*this, {{1, 15}, {2, 12}, {3, 10}, {4, 8}, {5, 6}});  // the step before that way home
    removeAll(*this, {{1, 8}, {2, 5}, {3, 3}, {4, 3}, {5, 3}});     // the explanation of collecting

    // The patches of guide 6 work from its end to its start, so each number is still the old
    // position. Once the 16 steps from 15 to 30 and the 3 from 8 to 10 are gone, this step stands
    // at 34 - 16 - 3 = 15.
    mDoGuideChange(6, 34, box(0, 0, 750, 1624, {{"nocenter", 1}, {"hx", 700}, {"hy", 60}}));  // the boss fight
    mDoGuideRemoves(6, 15, 30);                                                               // levelling a hero
    mDoGuideChange(6, 13, Value{{"isSave", 2}});
    mDoGuideRemoves(6, 8, 10);           // the explanation of a stage fight
    // Step 5 goes first; after the removal of step 1 it would stand at 4.
    removeAll(*this, {{8, 5}, {8, 1}});  // two stories
}

// Goes by identifier because `mGuideByNewStep` has already shifted the positions. The changed
// entries also get a new identifier: the step found as the number 19 is the text "19_2" from then
// on, and a second search for 19 no longer finds it.
void GuideTables::mGuideByNewKingdomJump() {
    if (!switches().getSwitch("newKingdomJump").isSet()) return;
    const auto kingdomEntry = [](const char* newId) {
        return box(640, 10, 100, 110, {{"newId", newId}, {"newMsg", "the kingdom entry of the bottom bar"}});
    };
    mReGuideRemove(6, 18);
    mReGuideChange(6, 19, kingdomEntry("19_2"));
    mReGuideRemove(7, 45);
    for (const int guide : {6, 7}) {
        mReGuideChange(guide, 32, Value{{"say", 800}});
        mReGuideChange(guide, 46, kingdomEntry("46_2"));
        mReGuideRemove(guide, 54);
    }
}

void GuideTables::mGuideByNewWifeView() {
    if (isOpenHere("openNewWifeView")) mDoGuideChange(508, 2, box(380, 40, 160, 64));
}

// Rewrites step 4 of guide 203 and inserts three more behind it, so the former step 5 ends up at
// 8. The insertions must run upwards: if the list ends at 4, position 6 exists only once 5 has
// been filled.
void GuideTables::mGuideByNewHorseView() {
    if (!isOpenHere("newZhenShouSkill")) return;
    const auto named = [](const char* newId, int say, const char* note) {
        return Value{{"newId", newId}, {"say", say}, {"newMsg", note}};
    };
    const auto explaining = [](Value step) {
        step.update({{"hx", 0}, {"hy", 0}, {"shuoming", 1}});
        return step;
    };
    mDoGuideChange(203, 4, explaining(box(615, 945, 140, 140, named("210-4", 606, "the horse's skills"))));
    mDoGuideChange(203, 4, Value{{"dingzi", 1}});
    mDoGuidePush(203, 5, explaining(box(16, 282, 240, 110, named("210-5", 607, "its attributes"))));
    mDoGuidePush(203, 6, box(260, 296, 225, 90, named("210-6", 608, "training")));
    mDoGuidePush(203, 7, box(493, 296, 225, 90, named("210-7", 609, "its rider")));
}

// Each of these steps stands before the first one that `mGuideByNewStep` removes from its guide,
// so the positions hold before and after the other patches. A restore undoes this change, so it
// has to be applied again after each `mInitGuideChange`.
void GuideTables::mGuideByNewSkin(double setId) {
    if (setId != 0.5 && setId != 3) return;
    changeAll(*this, {{1, 6}, {2, 3}, {3, 1}, {4, 1}, {5, 1}}, {{"y", 695}, {"height", 422}});
}

}  // namespace kingdom
