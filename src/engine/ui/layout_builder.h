#pragma once

#include <memory>
#include <string_view>

#include "engine/geometry.h"

namespace kingdom {

class LayoutLibrary;
class Widget;

/// Makes the widgets of a layout, with its styles and includes resolved; the work behind `LayoutLibrary::create`.
std::unique_ptr<Widget> buildLayout(LayoutLibrary& library, std::string_view name, Size parentSize);

}  // namespace kingdom
