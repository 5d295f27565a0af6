#pragma once

namespace kingdom {

class Hub;

/// The hero list, the commands that raise heroes, and their dialogs.
void installServants(Hub& hub);

// Its parts

void installServantList(Hub& hub);
void installHeroOffers(Hub& hub);
void installHeroSheets(Hub& hub);

}  // namespace kingdom
