/*
 * Reads the player's campaign progress out of the shared state and derives pictures and names from
 * it. The numbers are copied on construction and don't follow later changes, so code that needs
 * the present state makes a new object.
 */
#include "shell/realm/campaign_state.h"

#include "base/number.h"
#include "catalog/conf.h"
#include "catalog/lang.h"
#include "catalog/realm.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

constexpr int kEnemyFigures = 2;
constexpr int kBossFigures = 3;

std::string figurePath(const char* kind, int index, int figures) {
    // Pictures are numbered from 1 and repeat: with two enemy figures, index 3 gives enemy2.png
    // and index 4 enemy1.png.
    return std::string("assetsRes/res/realm/") + kind + std::to_string(index % figures + 1) + ".png";
}

}  // namespace

CampaignState::CampaignState() : force(dorv().state().get(sc::user.ep).e1) {
    const SCT_UserInfo& user = dorv().state().get(sc::user.user);
    chapter = toInt(user.bmap);
    stagesWon = campaign::heldStages(toInt(user.smap));
    bossWounds = user.mkill;
    soldiers = user.army;
}

ValueView CampaignState::chapterRow() const {
    return getConf("bigPve", "id", chapter);
}

int CampaignState::stopsTaken() const {
    return campaign::stopsTaken(chapter, stagesWon);
}

std::string CampaignState::enemyPicture() const {
    return figurePath("enemy", stopsTaken(), kEnemyFigures);
}

std::string CampaignState::bossPicture() const {
    // A row without an _id counts as 0 and gets boss1.png.
    return figurePath("boss", chapterRow()["_id"].intOr(0), kBossFigures);
}

std::string stopName(int stop) {
    return lang("midPve_mname_" + std::to_string(stop));
}

}  // namespace kingdom
