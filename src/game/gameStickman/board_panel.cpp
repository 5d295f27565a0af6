/*
 * Builds the picture of a stickman board inside a content node and shows or hides its lines. The
 * constructor makes a room and a box for each map box, then the ground and the roof; an empty
 * board gets nothing at all. It leaves the lines as the layout has them, and `resetBoxLineXu`
 * brings them and the rooms' colours into step with the board. `hideLine` changes only the
 * picture, so a later `resetBoxLineXu` shows whatever the board says by then. The items hold plain
 * pointers to nodes that the content owns.
 */
#include "game/gameStickman/board_panel.h"

#include <cmath>
#include <string>

#include "base/random.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "game/gameStickman/game_stickman_proxy.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "tolmmvc/config.h"

namespace kingdom {
namespace {

constexpr int kGroundZOrder = 0;
constexpr int kRoomZOrder = 1;
constexpr int kBoxZOrder = 2;
constexpr int kRoofZOrder = 3;

constexpr float kLineThickness = 10;
constexpr float kLineMiddle = BoardGeometry::kLineWidth / 2;  // from a box's edge
constexpr float kGroundDrop = 2;
constexpr int kOrnamentMargin = 30;
constexpr float kRoofOverhang = 28;

constexpr Color kHarmfulNumber{255, 0, 0};
constexpr Color kHelpfulNumber{0, 78, 255};
constexpr Color kClosedRoom{222, 214, 210};

// Sides count from 1: the number ends the names of the line nodes, and less 1 it is the index into
// `sides`.
int numberOf(LineSide side) {
    return static_cast<int>(side);
}

}  // namespace

// Scales the layout's height offset together with the holder: with a box of 120 and a scale of
// 0.8, a holder at y 30 goes to (60, 24). The offset is read back from the node, so a second call
// would scale it twice.
void placeInBox(Node& holder, const BoardGeometry& geometry) {
    holder.setPosition(geometry.boxSize / 2, holder.y() * geometry.rBoxSc);
    holder.setScale(geometry.rBoxSc);
}

BoardPanel::BoardPanel(PanelUI& stu, Node& content, const GameStickmanProxy& proxy, const StickmanBoard& board,
                       const BoardGeometry& geometry)
    : content_(content), proxy_(proxy), board_(board), geometry_(geometry) {
    if (board.empty()) return;
    for (const MapBoxData& box : board.boxes()) items_.push_back(createItem_MapBox(box));
    addGround(stu.getChild("templates/dm"));
    addRoof(stu.getChild("templates/gm1"), stu.getChild("templates/gm2"));
}

void BoardPanel::resetBoxLineXu() {
    for (const MapBoxData& box : board_.boxes()) {
        itemAt(box.pos).room->setColor(box.canWalk ? kWhite : kClosedRoom);
        for (LineSide side : kLineSides) showLine({box.pos, side}, board_.lookOf({box.pos, side}));
    }
}

void BoardPanel::hideLine(LineData line) {
    // The line between two boxes is drawn by both, so both halves have to go, or one would still
    // show. There must be a box on the line's other side, since that box's item is looked up too.
    for (const LineData& half : {line, getAdjoinLine_NoCheck(line)}) {
        showLine(half, LineLook::Hidden);
        itemAt(half.pos).room->setColor(kWhite);
    }
}

bool BoardPanel::isDrawnDashed(LineData line) const {
    return sideOf(line).dashed->isVisible();
}

const BoardPanel::Side& BoardPanel::sideOf(LineData line) const {
    return itemAt(line.pos).sides[numberOf(line.lineSide) - 1];
}

void BoardPanel::showLine(LineData line, LineLook look) {
    // At most one of the two is visible; for a hidden line neither is.
    sideOf(line).solid->setVisible(look == LineLook::Solid);
    sideOf(line).dashed->setVisible(look == LineLook::Dashed);
}

// The rooms lie below all boxes, so that none covers its neighbour's lines.
Node& BoardPanel::addRoom(MapPos pos) {
    auto room = std::make_unique<ImageView>(GameStickmanProxy::Img("mainImgs/room.png"));
    room->setAnchor(kAnchorBottomLeft);
    room->setContentSize({geometry_.step, geometry_.step});
    // A room is one step wide and begins in the middle of the box's lines, so that a line covers
    // the seam between two rooms.
    room->setPosition(geometry_.changeMapPosToRealPos(pos) + Vec2(kLineMiddle, kLineMiddle));
    return content_.addChild(std::move(room), kRoomZOrder);
}

BoardPanel::Item BoardPanel::createItem_MapBox(const MapBoxData& data) {
    Node& box = content_.addChild(StudioItem::create(GameStickmanProxy::Res("main1.item_mapBox")), kBoxZOrder);
    const std::string key = proxy_.getStrPosByTabPos(data.pos);
    box.setName("box_" + key);
    box.setContentSize({geometry_.boxSize, geometry_.boxSize});
    box.setPosition(geometry_.changeMapPosToRealPos(data.pos));

    Item item{.room = &addRoom(data.pos), .nodeEnemy = &UITools::getChild(box, "node_enemy")};
    for (LineSide side : kLineSides) item.sides[numberOf(side) - 1] = placeSide(box, side);
    placeInBox(*item.nodeEnemy, geometry_);
    initBoxThing(item, data.data);

    if (Config().isShowTest) {
        auto& label = UITools::getChild<Text>(box, "txt_test");
        placeInBox(label, geometry_);
        label.setString(key);
        label.setVisible(true);
    }
    return item;
}

BoardPanel::Side BoardPanel::placeSide(Node& box, LineSide side) const {
    const float middle = geometry_.boxSize / 2;
    const float far = geometry_.boxSize - kLineMiddle;
    // In the order of the side numbers: left, top, right, bottom, with y growing upwards.
    const std::array<Vec2, kLineSides.size()> places{
        {{kLineMiddle, middle}, {middle, far}, {far, middle}, {middle, kLineMiddle}}};

    const auto place = [&](const std::string& prefix) {
        Node& sprite = UITools::getChild(box, prefix + std::to_string(numberOf(side)));
        // Upright lines get the same size as level ones; nothing here turns them, so their turn
        // has to come from the layout.
        sprite.setContentSize({geometry_.boxSize, kLineThickness});
        sprite.setPosition(places[numberOf(side) - 1]);
        return &sprite;
    };
    return {place("line_"), place("linex_")};
}

void BoardPanel::initBoxThing(Item& item, const MapCell& cell) const {
    const BoxTraits& traits = traitsOf(cell.type);
    Node& holder = *item.nodeEnemy;
    switch (traits.kind) {
        // Returns at once, so an empty box shows no number either; the other kinds go on to the
        // label they share below.
        case BoxKind::Nothing: holder.setVisible(false); return;
        case BoxKind::Weapon: holder.addChild(proxy_.initWeaponImg(traits.weapon)); break;
        case BoxKind::Trap: holder.addChild(proxy_.initPitfallImg(1)); break;
        case BoxKind::Enemy:
            // Only a box with an enemy sets `item.enemy`, which gives later code the figure to
            // animate.
            item.enemy = &holder.addChild(proxy_.getEnemyEff(cell.type, kRoleEffScale));
            item.enemy->faceRight(false);
            item.enemy->loop(proxy_.getEnemy_EffName(cell.type, WeaponImgNum::NoWeapon, RoleType::Standby));
            break;
    }
    auto& number = UITools::getChild<Text>(holder, "txt_num");
    number.setTextColor(traits.kind == BoxKind::Weapon ? kHelpfulNumber : kHarmfulNumber);
    number.setString(std::string(traits.numberPrefix) + lang("parseNum", cell.value));
}

void BoardPanel::addGround(const Node& ground) {
    const float width = geometry_.sizeScrollInner.width;
    // The content would cull a piece by its own rectangle, so it goes into a holder without one.
    Node& dm = content_.addChild(std::make_unique<Node>(), kGroundZOrder).addChild(ground.clone());
    dm.setContentSize({width, ground.height()});
    dm.setPosition(0, geometry_.corner.y - kGroundDrop);
    Node& meadow = UITools::getChild(dm, "meadow");
    meadow.setContentSize({width, geometry_.corner.y});

    const auto scatter = [&](std::string_view ornament, float left, float right) {
        // Each ornament lands at random in the strip beside the boxes, 30 in from both ends: with
        // the corner at 200 the left one gets an x between 30 and 170. A strip must be at least 60
        // wide for the range to hold.
        const int x = Director::current().random().between(static_cast<int>(left) + kOrnamentMargin,
                                                           static_cast<int>(right) - kOrnamentMargin);
        UITools::getChild(dm, ornament).setX(static_cast<float>(x));
    };
    scatter("sm1", 0, geometry_.corner.x);
    scatter("sm2", geometry_.corner.x + geometry_.totalSize.width, width);
}

void BoardPanel::addRoof(const Node& end, const Node& tile) {
    const float wantedWidth = geometry_.totalSize.width + 2 * kRoofOverhang;
    // Only whole tiles are used, and scaling makes up the shortfall. A board 400 wide wants a roof
    // of 456; with ends of 50 and tiles of 30, 11 tiles build 430, and the scale is about 1.06.
    const float tiles = std::floor((wantedWidth - 2 * end.width()) / tile.width());
    const float builtWidth = 2 * end.width() + tiles * tile.width();

    // The tiles and the far end are children of the first end, so that one scale and one position
    // are enough for the whole roof.
    Node& roof = content_.addChild(std::make_unique<Node>(), kRoofZOrder).addChild(end.clone());
    for (float index = 0; index < tiles; ++index) {
        roof.addChild(tile.clone()).setPosition(end.width() + index * tile.width(), end.height());
    }
    Node& farEnd = roof.addChild(end.clone());
    // Mirrored about its right edge, the far end spreads to the right of its position: from 380 to
    // 430 in the example above.
    farEnd.setAnchor({1, 0});
    farEnd.setScaleX(-1);
    farEnd.setPosition(builtWidth - end.width(), 0);

    roof.setScale(wantedWidth / builtWidth);
    roof.setPosition(geometry_.corner + Vec2(0, geometry_.totalSize.height));
}

}  // namespace kingdom
