#pragma once

#include <optional>
#include <vector>

#include "game/servant/detail_part.h"
#include "services/dress_proxy.h"

namespace kingdom {

class ScrollView;

/// The sixth page: a strip of the hero's own look and its skins. The one nearest the middle is described, previewed
/// on the figure, and can be worn, unlocked or upgraded.
class SkinsPage : DetailPart {
public:
    explicit SkinsPage(ServantDetailView& screen);

    /// The texts that depend only on the hero.
    void meInitSkin();
    /// Builds the strip, and scrolls to the preselected skin or else the worn one.
    void upDress();
    /// After a skin was worn, unlocked or upgraded.
    void updateRoleData();
    /// On leaving the page.
    void forgetChoice();

    /// The preselected skin; 0 for none.
    double defaultSkinId = 0;

private:
    enum class UseAction { None, TakeOff, Wear, Unlock };

    void updateSkinNum();
    void initSkinList();
    void setDressItem(Node& cell, const DressVO& entry) const;
    std::size_t indexOf(double skinId) const;
    /// Jumps there and chooses it.
    void scrollToIndex(std::size_t index);
    void scrollToEntry(std::size_t index, double seconds);
    void onScroll();
    void select(std::size_t index);
    void updataCurrentSkinInfo(const DressVO& entry);
    void updateSkinStatus();
    void useHd() const;
    /// Uses the chosen skin's item, which also unlocks one that is not owned.
    void lvupHd() const;

    ScrollView& strip_;
    float pitch_ = 0;
    std::vector<DressVO> entries_;  // the first, with id 0, is the hero's own look
    std::optional<std::size_t> current_;
    float lastX_ = 0;
    UseAction useAction_ = UseAction::None;
};

}  // namespace kingdom
