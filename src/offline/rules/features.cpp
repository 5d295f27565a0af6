/*
 * Assembles the offline server's rulebook by passing one empty book through each feature in turn.
 * The feature functions are only declared here and are defined elsewhere, so a new feature needs
 * both a declaration and a call in `makeRulebook`; with the declaration alone it links, but its
 * rules are left out of the book.
 */
#include "offline/rulebook.h"

namespace kingdom::offline {

// Each is defined in the file of its name in this folder.
void addSessionRules(Rulebook& rules);
void addPlayerRules(Rulebook& rules);
void addGameBoxRules(Rulebook& rules);
void addGuideRules(Rulebook& rules);
void addChatRules(Rulebook& rules);
void addRedEnvelopeRules(Rulebook& rules);
void addHeroRules(Rulebook& rules);
void addOutfitRules(Rulebook& rules);
void addActivityRules(Rulebook& rules);
void addRealmRules(Rulebook& rules);
void addCampaignRules(Rulebook& rules);
void addRechargeRules(Rulebook& rules);
void addMergeRules(Rulebook& rules);

Rulebook makeRulebook() {
    Rulebook rules;
    addSessionRules(rules);
    addPlayerRules(rules);
    addGameBoxRules(rules);
    addGuideRules(rules);
    addChatRules(rules);
    addRedEnvelopeRules(rules);
    addHeroRules(rules);
    addOutfitRules(rules);
    addActivityRules(rules);
    addRealmRules(rules);
    addCampaignRules(rules);
    addRechargeRules(rules);
    addMergeRules(rules);
    return rules;
}

}  // namespace kingdom::offline
