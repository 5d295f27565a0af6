#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "game/servant/detail_variant.h"
#include "gameui/kit/ui_tools.h"
#include "services/servant_vo.h"
#include "services/shortcuts.h"
#include "tolmmvc/hub.h"

namespace kingdom {

class ServantDetailView;

enum class DetailPage { Attributes = 1, Aptitude, Arena, Bond, Aura, Skins };

/// A node of a layout, with short ways to the nodes below it.
class NodeScope {
public:
    explicit NodeScope(Node& node) : node_(node) {}

    Node& node() const { return node_; }
    template <class T = Node>
    T& child(std::string_view path) const {
        return UITools::getChild<T>(node_, path);
    }

    Text& setText(std::string_view path, std::string_view text) const;
    /// A file that is missing hides the picture.
    ImageView& setImage(std::string_view path, std::string_view file) const;
    void setShown(std::string_view path, bool shown) const { child(path).setVisible(shown); }

private:
    Node& node_;
};

/// The base of the hero detail screen's panels. Each owns one branch of the layout and lives as long as the screen.
class DetailPart : protected NodeScope {
protected:
    DetailPart(ServantDetailView& screen, std::string_view branch);

    ServantDetailView& screen() const { return screen_; }
    const DetailVariant& variant() const;
    /// The shown hero's record, which the next refresh replaces.
    const ServantVO& hero() const;

private:
    ServantDetailView& screen_;
};

/// A panel that slides up from below the screen.
class SlidingPanel {
public:
    /// It starts closed, `travel` below the screen's lower edge. Open, it stands on the bottom inset.
    SlidingPanel(Node& panel, float travel) : panel_(panel), travel_(travel) {}

    /// Open, or on its way there.
    bool isOpen() const { return isOpen_; }
    bool isMoving() const { return isMoving_; }
    void toggle(std::function<void()> onArrival);

    static constexpr double kSlideSeconds = 0.2;

private:
    Node& panel_;
    float travel_;
    bool isOpen_ = false;
    bool isMoving_ = false;
};

/// A level as the panels write it, such as "Lv. 8".
std::string levelText(double level);

/// Makes a card shrink from the scale it has now while `target` is pressed, and click when it is tapped.
void makeCardTappable(Node& card, Widget& target, std::function<void()> onTap);

/// How far the usable height exceeds the design's.
float extraHeight();
/// The same, up to the most by which figures and the bubble rise.
float stageRise();
/// The height of the hero list's button, which rises with the figure.
float listButtonY();

}  // namespace kingdom
