#pragma once

#include <string>

#include "tolmmvc/keys.h"

namespace kingdom {

class Hub;
class PanelUI;
class View;

/// Puts a dialog's layout up with the usual transition; its event "close" closes the view.
PanelUI& openDialog(View& view, std::string_view layout);

/// Takes the key of a help page.
inline constexpr ViewKey<std::string> kHelpView{"game.help.HelpView"};
/// Takes a thing's kind and id.
inline constexpr ViewKey<int, int> kThingInfoView{"game.popup.ThingInfoView"};

/// What the toolkit's widgets lead to: help, the tip of a thing, floating rewards and the resource bars' refresh.
void installToolkitViews(Hub& hub);

}  // namespace kingdom
