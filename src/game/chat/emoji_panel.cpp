/*
 * Fills the two tabs of the emoji panel with swiped pages of cells. Both tabs share initFaceList,
 * which cuts a list into pages by its grid, asks a callback for each cell and adds the page dots
 * at the end. A tap hands a code to one of the handlers, except on a locked face, which answers
 * with a tip. The faces and their locks are read once, when the panel is built.
 */
#include "game/chat/emoji_panel.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "engine/ui/page_view.h"
#include "game/chat/chat_proxy.h"
#include "gameui/common/resources.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "services/switch_proxy.h"
#include "tolmmvc/game_key.h"
#include "tolmmvc/hub.h"

namespace kingdom {
namespace {

struct Grid {
    std::size_t columns;
    std::size_t rows;
};

constexpr std::size_t kEmojiCount = 26;
constexpr Grid kEmojiGrid{6, 3};
constexpr Grid kFaceGrid{5, 2};
constexpr Size kPageSize{730, 300};
constexpr float kPageMargin = 25;
constexpr double kSnapSeconds = 0.5;

constexpr Size kFaceCell{136, 150};
// Level with the middle of the cell across, and 7 below its middle height of 75.
constexpr Vec2 kFaceCentre{68, 68};
constexpr float kFaceScale = 0.7f;
constexpr Color kLockedTint{80, 80, 80};

constexpr float kDotStep = 20;
constexpr Color kOtherDot{120, 120, 120};
constexpr float kTabStep = 122;

/// Comes to rest on the page that is nearest, however fast the finger was.
class FacePages final : public PageView {
public:
    FacePages() {
        setName("pages");
        setContentSize(kPageSize);
        // nearestPage drops the sign of the position, so a pull of more than half a page beyond
        // the first would count as a step forward.
        setBounceEnabled(false);
    }

    // Rounds to the closest page: at 1000 with a width of 730 the quotient is 1.37 and gives page
    // 1, and from 1095 on it gives page 2.
    std::size_t nearestPage() { return static_cast<std::size_t>(std::lround(std::abs(innerPosition().x) / width())); }
    /// It comes to rest otherwise, and draws as any page view.
    bool drawsAsRecorded() const override { return true; }

private:
    void release(Vec2 /*velocity*/) override { scrollToPage(nearestPage(), kSnapSeconds); }
};

// Slots run from left to right and then down, while y grows upwards, hence the 1 - row. In the 6
// by 3 grid slot 7 is the second cell of the second row: x = 25 + 1.5 * 680 / 6 = 195 and y = 300
// * (1 - 1.5 / 3) = 150.
Vec2 getFaceItemPos(Grid grid, std::size_t slot) {
    const float column = static_cast<float>(slot % grid.columns) + 0.5f;
    const std::size_t rowsAbove = slot / grid.columns;
    const float row = static_cast<float>(rowsAbove) + 0.5f;
    return {kPageMargin + column * (kPageSize.width - 2 * kPageMargin) / static_cast<float>(grid.columns),
            kPageSize.height * (1 - row / static_cast<float>(grid.rows))};
}

void addDots(FacePages& pages, Node& dots) {
    const std::size_t count = pages.pageCount();
    // A single page needs no dots, and count - 1 below would wrap round for none.
    if (count < 2) return;
    for (std::size_t page = 0; page < count; ++page) {
        // Centres the row on the node's origin: three dots stand at -20, 0 and 20, two at -10 and
        // 10.
        const float offset = static_cast<float>(page) - static_cast<float>(count - 1) / 2;
        dots.add<ImageView>("assetsRes/res/chat/point.png").setX(offset * kDotStep);
    }
    const auto selectDot = [&pages, &dots, count](ScrollEvent) {
        for (std::size_t page = 0; page < count; ++page) {
            // Takes the dots by child index, so the node must hold nothing else before them.
            dots.childAt(page).setColor(page == pages.nearestPage() ? kWhite : kOtherDot);
        }
    };
    // Called once by hand, so that the first dot is lit before any scrolling.
    selectDot(ScrollEvent::Moved);
    pages.onScroll(selectDot);
}

void initFaceList(Node& tab, Grid grid, std::size_t count,
                  const std::function<std::unique_ptr<Widget>(std::size_t index)>& makeCell) {
    auto& pages = tab.add<FacePages>();
    const std::size_t perPage = grid.columns * grid.rows;
    Node* page = nullptr;
    for (std::size_t index = 0; index < count; ++index) {
        // A new page begins at each multiple of perPage. The 26 emoji at 18 a page make one page
        // of 18 and one of 8, and an empty list makes none.
        if (index % perPage == 0) page = &pages.add<Layout>(kPageSize);
        Widget& cell = page->addChild(makeCell(index));
        cell.setPosition(getFaceItemPos(grid, index % perPage));
        cell.setTouchEnabled(true);
    }
    addDots(pages, UITools::getChild(tab, "dots"));
}

std::unique_ptr<Widget> makeEmoji(std::size_t id, const std::function<void(const std::string&)>& onTap) {
    auto emoji = std::make_unique<ImageView>(emojiPath(std::to_string(id)));
    emoji->setName(fmt::format("emoji{}", id));
    // The doubled braces print as single ones, so emoji 7 yields the code {7}. The handler is
    // copied, since the tap comes long after this call.
    emoji->onClick([onTap, id] { onTap(fmt::format("{{{}}}", id)); });
    return emoji;
}

std::unique_ptr<Widget> makeFace(ThemeFace face, const std::function<void(const std::string&)>& onTap) {
    auto cell = std::make_unique<Widget>();
    cell->setName("face" + numberText(face.id));
    cell->setContentSize(kFaceCell);
    auto& picture = cell->add<ImageView>();
    UICommon::loadExternalTexture(&picture, bigFacePath(face.id));
    picture.setPosition(kFaceCentre);
    picture.setScale(kFaceScale);
    // A locked face stays in the list, darkened and under a lock, and its tap never reaches onTap.
    if (face.isHave) {
        cell->onClick([onTap, face] { onTap(bigFaceCode(face.id)); });
    } else {
        picture.setColor(kLockedTint);
        cell->add<ImageView>("assetsRes/res/hero/icon_suo.png").setPosition(kFaceCentre);
        cell->onClick([] { dorv().command(GameKey::TIP, lang("bianqiang.act.get")); });
    }
    return cell;
}

}  // namespace

std::vector<ThemeFace> resetFaceData() {
    const auto& unlocked = dorv().state().get(sc::user.newEmo);
    std::vector<ThemeFace> faces;
    for (const double id : ChatProxy::getFacebaoConf()) faces.push_back({id, unlocked.find(id) != nullptr});
    // Unlocked faces come first, then the lower id. With 5 unlocked and 1 and 3 locked the order
    // is 5, 1, 3.
    std::sort(faces.begin(), faces.end(), [](const ThemeFace& left, const ThemeFace& right) {
        return left.isHave != right.isHave ? left.isHave : left.id < right.id;
    });
    return faces;
}

EmojiPanel::EmojiPanel(PanelUI& stu, const Handlers& handlers) {
    Node& emojiTab = stu.getChild("emojiPage1");
    Node& faceTab = stu.getChild("emojiPage2");
    const std::vector<ThemeFace> faces = resetFaceData();
    initFaceList(emojiTab, kEmojiGrid, kEmojiCount,
                 [&](std::size_t index) { return makeEmoji(index + 1, handlers.onEmoji); });
    initFaceList(faceTab, kFaceGrid, faces.size(),
                 [&](std::size_t index) { return makeFace(faces[index], handlers.onFace); });

    auto& faceButton = stu.getChild<Widget>("emojiTab2");
    // The switch is a negative one: when it is missing, the tab is shown. The faces are built in
    // either case, and only the tab's button is hidden.
    faceButton.setVisible(!dorv().getProxy<GobalSwitchProxy>().getSwitch("notOpenThemeFace").flagOr(false));
    tabs_.addBtn(stu.getChild<Widget>("emojiTab1"), &emojiTab);
    tabs_.addBtn(faceButton, &faceTab);
    // Tabs count from 1, so the marker stands at 0 for the first and at 122 for the second.
    tabs_.onCut(
        [&marker = stu.getChild("emojiMarker")](int tab) { marker.setX(static_cast<float>(tab - 1) * kTabStep); });
    // Comes last, when both tabs and the marker's callback are in place.
    tabs_.cut(1);
}

}  // namespace kingdom
