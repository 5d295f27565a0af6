/*
 * Assembles heart gauges and star rows out of layouts, images and effects, and runs the ranking
 * highlight. A gauge nests the water's clip inside the heart's, so water shows where the two
 * overlap. For the highlight, rmPushAnimePool files rows by rank in the screen's AnimePool and
 * starts the rotation, and rmStartAnimePool then plays one rank and schedules itself for the next.
 * Effects that fail to load are left out, and the rest is still built.
 */
#include "gameui/common/gauges.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/action/actions.h"
#include "engine/director.h"
#include "engine/scene/sprite.h"
#include "gameui/common/buttons.h"
#include "gameui/common/resources.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom::UICommon {
namespace {

using UITools::getChild;

constexpr std::string_view kHeartImage = "assetsRes/res/wife/newWife/xin.png";
// Centred on the origin: the heart's bottom is at y = -84 and its top at 84. Water levels are
// measured from that bottom.
constexpr Rect kHeartRect{-100, -84, 200, 168};
constexpr Size kHeartTouchSize{300, 300};
// Drawing order inside the heart button, from back to front. The touch area and the glow of a full
// heart share the top place.
enum HeartOrder { kHeartGround = 1, kHeartWater, kHeartFrame, kHeartTop };
constexpr Vec2 kIntimacyRise{0, 25};
constexpr double kIntimacyTime = 1.5;
constexpr double kIntimacyFadeTime = 0.3;

constexpr int kStarSlots = 6;
constexpr int kTwinkleTag = 490;
constexpr double kTwinkleSpeed = 0.4;
constexpr float kStarLifts[] = {4.6f, 3.6f, 2.6f};  // of a row of one, two and three
constexpr float kTemplateStarY = 9;

constexpr std::string_view kHighlightName = "phb_bangdanxiaoguo";
constexpr std::string_view kHighlightLayers[] = {"eff", "eff2"};  // each plays the movement of its number
constexpr double kHighlightHoldTime = 1.5;
constexpr double kHighlightFadeTime = 0.8;

float waterHeight(double per) {
    return static_cast<float>(kHeartRect.height * per);
}

void addIfMade(Node& parent, std::unique_ptr<Node> child, int zOrder, float y = 0) {
    if (child) parent.addChild(std::move(child), zOrder).setY(y);
}

// The effect carries its own name so that highlight can find it again and not load a second one.
std::unique_ptr<FrameAnimation> loadEffect(std::string_view name) {
    auto effect = loadArmatureM(fmt::format("assetsRes/res/eff/{0}/{0}.ExportJson", name), name);
    if (effect) effect->setName(name);
    return effect;
}

void addTwinkle(Node& item) {
    auto twinkle = loadEffect("ty_xingxing");
    if (!twinkle) return;
    twinkle->setTag(kTwinkleTag);
    twinkle->setTimeScale(kTwinkleSpeed);
    item.addChild(std::move(twinkle)).playWithIndex(0);
}

void showStarLayout(Node* node, int star, float spaceX, bool bottomAlignment, bool twinkles) {
    if (!node) return;
    node->removeAllChildren();
    Node& box = node->addChild(StudioItem::create(twinkles ? "servant.startItem" : "servant.startItem2"));
    // With a negative number no slot passes the test below, and all six are hidden.
    const int count = std::min(star, kStarSlots);
    for (int index = 0; index < kStarSlots; ++index) {
        Node& slot = getChild(box, fmt::format("start{}", index + 1));
        slot.setVisible(index < count);
        if (index >= count) continue;
        if (twinkles) addTwinkle(getChild(slot, "item"));
        // Spreads the row evenly about 0: three stars 20 apart stand at -20, 0 and 20, two at -10
        // and 10. A single star keeps the x of its layout.
        if (count > 1)
            slot.setPosition(spaceX * (static_cast<float>(index) - static_cast<float>(count - 1) / 2),
                             bottomAlignment ? 1 : slot.y());
        // Only shown slots get here, so count is at least 1 and the index cannot fall below 0.
        if (count <= std::ssize(kStarLifts)) slot.setY(slot.y() + kStarLifts[count - 1]);
    }
}

// Ranks start at 1. This test must come before a rank is used as an index into rmAnimePools, which
// has kRanks places.
bool isTopRank(std::optional<int> rank) {
    return rank && *rank >= 1 && *rank <= AnimePool::kRanks;
}

void highlight(Node& layer, int movement) {
    layer.setVisible(true);
    // An earlier run may still be fading the layer, or have left it transparent, so its actions
    // are stopped and the opacity is restored before the effect plays. The opacity cascades so
    // that the effect fades along with its layer.
    layer.stopAllActions();
    layer.setCascadeOpacity(true);
    layer.setOpacity(kOpaque);
    if (!layer.findDescendant(kHighlightName)) {
        if (auto made = loadEffect(kHighlightName)) {
            layer.addChild(std::move(made)).setPosition(layer.contentSize().center());
        }
    }
    if (auto* animation = layer.findDescendant<FrameAnimation>(kHighlightName)) {
        animation->playWithIndex(movement, FrameAnimation::Loop::Once);
    }
    // Hold and fade together last 2.3 seconds, the same as the delay between ranks in
    // rmStartAnimePool, so one rank is gone as the next lights up.
    layer.runAction(act::sequence(act::delay(kHighlightHoldTime), act::fadeOut(kHighlightFadeTime)));
}

}  // namespace

HeartGauge::HeartGauge(double per, float scale) : full_(per >= 1) {
    // Keeps the water within the heart; NaN and negative shares give an empty one. Whether the
    // heart is full was settled before, from the raw share.
    per = per > 0 ? std::min(per, 1.0) : 0;
    setName("aixin_ani");
    setCascadeOpacity(true);
    addChild(StudioItem::create("common.aiXinNode"));
    getChild(*this, "intimacy").setVisible(false);
    getChild(*this, "txtNode").setVisible(false);

    Node& place = getChild(*this, "aiXin");
    place.setScale(scale);
    heart_ = &place.add<Button>();
    heart_->addChild(createImage(kHeartImage), kHeartGround);
    Node& clip = heart_->addChild(aiXinTemplate(), kHeartWater);
    heart_->addChild(createImage("assetsRes/res/wife/newWife/kuang.png"), kHeartFrame);
    // The touch area of 300 by 300 reaches beyond the heart's 200 by 168 on every side.
    hitButton_ = &heart_->addChild(createrBtn(kHeartTouchSize), kHeartTop);

    clip.addChild(addshui(per), 1);
    if (full_) {
        addIfMade(*heart_, addshuiman(), kHeartTop);
    } else {
        // The wave rides on the water's surface: a share of 0.25 is 42 high, which puts it at y =
        // -42. A full heart has no surface and gets the glow instead, outside the clip.
        addIfMade(clip, addbolang(), 2, kHeartRect.y + waterHeight(per));
    }
}

void HeartGauge::piaoEffect() {
    // The word removes itself at the end of its flight, so a second call must not go looking for
    // it.
    if (std::exchange(hasFloated_, true)) return;
    Node& word = getChild(*this, "intimacy");
    word.setVisible(true);
    // Waits 1.2 seconds and fades for 0.3, so the fade ends together with the rise of 1.5 seconds.
    auto fade = act::sequence(act::delay(kIntimacyTime - kIntimacyFadeTime), act::fadeOut(kIntimacyFadeTime));
    word.runAction(
        act::sequence(act::parallel(act::moveBy(kIntimacyTime, kIntimacyRise), std::move(fade)), act::removeSelf()));
}

void HeartGauge::clickEffect(std::function<void()> onClick) {
    changeBtnStateImage(hitButton_.get(), heart_.get(), std::move(onClick));
}

// Which words appear depends on the share given at construction, not on `love` and `tuo`, so the
// caption agrees with the water.
void HeartGauge::txtNode(double love, double tuo, float y) {
    Node& caption = getChild(*this, "txtNode");
    caption.setVisible(true);
    caption.setY(y);
    const auto show = [&caption](std::string_view name, bool shown, const std::string& words) {
        auto& text = getChild<Text>(caption, name);
        text.setVisible(shown);
        text.setString(words);
    };
    show("loveNum", !full_, numberText(love) + "/" + numberText(tuo));
    show("loveAiMu", !full_, lang("tuo.aimu"));
    show("loveKuangRe", full_, lang("tuo.kuangre"));
}

std::unique_ptr<HeartGauge> aiXinNode(double per, float scale) {
    return std::make_unique<HeartGauge>(per, scale);
}

std::unique_ptr<ClippingNode> aiXinTemplate() {
    auto clip = std::make_unique<ClippingNode>(std::make_unique<Sprite>(kHeartImage));
    clip->setAlphaThreshold(0);
    return clip;
}

std::unique_ptr<SkeletonAnimation> addbolang() {
    return createSpine("assetsRes/effect/bolang/", "an_nvbowen", "an_nvbowen");
}

// The stencil is a plain rectangle rising from the heart's bottom. The clip comes back even when
// the water effect fails to load, so the constructor can add it unchecked.
std::unique_ptr<ClippingNode> addshui(double per) {
    auto level = std::make_unique<DrawNode>();
    level->drawRect({kHeartRect.origin(), Size(kHeartRect.width, waterHeight(per))}, kWhite);
    auto clip = std::make_unique<ClippingNode>(std::move(level));
    addIfMade(*clip, createSpine("assetsRes/effect/water/", "an_nvshui", "an_nvshui"), 0);
    return clip;
}

std::unique_ptr<SkeletonAnimation> addshuiman() {
    return createSpine("assetsRes/effect/shuiman/", "an_nvshuiman", "an_nvshuiman");
}

// Keeps the children that are already there, so a second call adds another row on top. With a
// width of 30 and an offX of 5, the stars stand at -5, 25 and 55.
void addStart(Node* node, int star, float width, float height, float offX, float scale) {
    if (!node) return;
    node->setContentSize({width * static_cast<float>(std::max(0, star)), height});
    if (auto* layout = dynamic_cast<Layout*>(node)) layout->setBackgroundColor(layout->backgroundColor().withAlpha(0));
    for (int index = 0; index < star; ++index) {
        Node& image = node->addChild(createImage("assetsRes/res/extra/extra116.png"));
        image.setAnchor(kAnchorBottomLeft);
        image.setPosition(width * static_cast<float>(index) - offX, 0);
    }
    node->setScale(scale);
}

void addStart2(Node* node, int star, float spaceX, bool bottomAlignment) {
    showStarLayout(node, star, spaceX, bottomAlignment, true);
}

void addStart3(Node* node, int star, float spaceX, bool bottomAlignment) {
    showStarLayout(node, star, spaceX, bottomAlignment, false);
}

void createStar(Node* layout, int nums, bool isLeft, const ImageView* starImage, float interval, bool sequence) {
    if (!layout || !starImage) return;
    const auto model = starImage->clone();  // it may be one of the children
    layout->removeAllChildren();
    const bool standsForNone = isLeft && nums == 0;
    // Greys the copy, so the caller's image keeps its colours.
    if (standsForNone) model->setGray(true);
    for (int position = 1; position <= (standsForNone ? 1 : nums); ++position) {
        // Counting starts at 1, so the first star stands one interval away from the origin: 20,
        // 40, 60 for an interval of 20.
        const float distance = interval * static_cast<float>(position);
        layout->addChild(model->clone()).setPosition(sequence ? -distance : distance, kTemplateStarY);
    }
}

void rmPushAnimePool(Node* stu, AnimePool& pool, Node* item, std::optional<int> rank) {
    if (!stu || !item) return;
    // Recorded before any return, so that a recycled row that now shows a lower rank is passed
    // over in the rotation.
    item->attach<RankedRow>().rmIdx = rank;
    bool hasLayers = true;
    // Goes through both layers even when one is missing, which also hides a highlight left from
    // the row's earlier use.
    for (const std::string_view name : kHighlightLayers) {
        Node* layer = UITools::findChild(*item, name);
        if (layer) layer->setVisible(false);
        hasLayers &= layer != nullptr;
    }
    if (!hasLayers || !isTopRank(rank)) return;

    if (!pool.rmAnimePools) pool.rmAnimePools.emplace();
    (*pool.rmAnimePools)[*rank - 1] = item;
    // The first top row starts the rotation, and later ones just take their places in it. The row
    // is filed beforehand because the start looks it up at once.
    if (!std::exchange(pool.rmPlayState, true)) rmStartAnimePool(stu, pool);
}

void rmStartAnimePool(Node* stu, AnimePool& pool) {
    if (!stu) return;
    Scheduler& scheduler = Director::current().scheduler();
    // Drops the pending step, so a direct call moves the rotation on without starting a second one
    // beside it.
    scheduler.cancel(pool.nextStep);
    // Scheduled before the checks below, so the rotation goes on past an empty pool or a missing
    // row. The timer hangs on `stu`, and whileAlive covers the pool.
    pool.nextStep = scheduler.after(*stu, kHighlightHoldTime + kHighlightFadeTime,
                                    whileAlive(pool, [stu, &pool] { rmStartAnimePool(stu, pool); }));
    if (!pool.rmAnimePools) return;

    // Runs 1, 2, 3 and back to 1; the initial 0 leads to 1. A rank without a usable row still
    // takes up its turn.
    pool.rmPlayIdx = pool.rmPlayIdx % AnimePool::kRanks + 1;
    Node* row = (*pool.rmAnimePools)[pool.rmPlayIdx - 1].get();
    // A recycled row may have gone on to show a lower rank.
    const auto* ranked = row ? row->attachment<RankedRow>() : nullptr;
    if (!ranked || !isTopRank(ranked->rmIdx)) return;
    for (int movement = 0; movement < std::ssize(kHighlightLayers); ++movement) {
        highlight(getChild(*row, kHighlightLayers[movement]), movement);
    }
}

// Leaves the timer running, which finds no rows. The next top row that is pushed starts the
// rotation again, and that cancels the old timer.
void rmClearAnimePool(AnimePool& pool) {
    pool.rmAnimePools.reset();
    pool.rmPlayIdx = 0;
    pool.rmPlayState = false;
}

}  // namespace kingdom::UICommon
