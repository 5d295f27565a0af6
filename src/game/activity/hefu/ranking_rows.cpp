/*
 * Fills the rows of the ranking page from protocol records, finding each node by its name in the
 * layout. The two prize-bearing kinds also size themselves: setProgressItem enlarges the heights
 * the row came with, while setItem2 stacks its parts upwards from the icon list and derives the
 * row's height from the result. setItem changes no row size and writes both outcomes of each
 * choice, which lets it overwrite an earlier entry. No state is kept between calls, and taps leave
 * as commands carrying values copied at fill time.
 */
#include "game/activity/hefu/ranking_rows.h"

#include <fmt/core.h>

#include "catalog/lang.h"
#include "game/activity/hefu/page_parts.h"
#include "game/chat/chat_message.h"
#include "gameui/common/buttons.h"
#include "gameui/common/lists.h"
#include "gameui/common/resources.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/path_pattern.h"
#include "gameui/kit/thing_icon.h"
#include "protocol/records/event_kit.h"
#include "protocol/records/ranking.h"
#include "services/commands/popup_command.h"
#include "services/commands/social_command.h"
#include "services/shortcuts.h"
#include "services/universe_proxy.h"

namespace kingdom::hefu {
namespace {

using UITools::getChild;

// Doubles as the index of the last colour in mColor, the one for ranks outside the podium.
constexpr int kPodium = 3;
/// Of the podium's three ranks, and of all others.
constexpr Color mColor[] = {{255, 237, 127}, {103, 209, 87}, {183, 207, 253}, {106, 18, 14}};
constexpr float kNameWidth = 300;
constexpr float kScoreWidth = 160;

constexpr std::size_t kTaskIconsPerLine = 3;
constexpr float kTaskIconScale = 0.8f;
constexpr Size kTaskIconCell{115, 115};

// Used both to cut the rewards into lines and to size a line, so the two agree: 5 cells of 120
// make 600.
constexpr int kPrizeIconsPerLine = 5;
constexpr float kPrizeIconCell = 120;
constexpr float kPrizeIconScale = 0.9f;

// The heights of a prize row, from its icons upwards
constexpr float kFeaturedGap = 10;
constexpr float kRankLift = 20;
constexpr float kRankGroundLift = 26;
constexpr float kHeadingHeight = 65;
constexpr float kRowMargin = 42;

struct IconSplit {
    std::optional<Reward> featured;  ///< the last title among the rewards
    std::vector<Reward> others;
};

// Keeps the order of the other rewards. A later title replaces an earlier one, which does not move
// to `others`.
IconSplit getIconSplit(const std::vector<Reward>& rewards) {
    IconSplit split;
    for (const Reward& reward : rewards) {
        if (reward.kind == ThingKind::title) {
            split.featured = reward;
        } else {
            split.others.push_back(reward);
        }
    }
    return split;
}

// Kind and id must both match, so a title numbered 130 is no seal.
bool isSeal(const Reward& reward) {
    return reward.kind == ThingKind::item && (reward.id == 129 || reward.id == 130);
}

// Expects at most kPrizeIconsPerLine rewards. Icons go to x = 60, 180, 300, 420 and 540; a sixth
// would land at 660, beyond the width of 600.
std::unique_ptr<Node> createItemRow(const std::vector<Reward>& rewards) {
    auto line = std::make_unique<Layout>(Size(kPrizeIconsPerLine * kPrizeIconCell, kPrizeIconCell));
    Vec2 place(kPrizeIconCell / 2, kPrizeIconCell / 2);
    for (const Reward& reward : rewards) {
        addIcon(*line, reward, kPrizeIconScale, isSeal(reward)).setPosition(place);
        place.x += kPrizeIconCell;
    }
    return line;
}

// Sets the list's height, which setItem2 reads to place all that stands above: seven rewards make
// two lines and 240.
void loadItemIcon(Node& list, const std::vector<Reward>& rewards) {
    const auto lines = UICommon::splitList(rewards, kPrizeIconsPerLine);
    // The list keeps its height from the layout here, and setItem2 stacks on that.
    if (!lines) return;
    list.setContentSize({list.width(), static_cast<float>(lines->size()) * kPrizeIconCell});
    for (const auto& line : *lines) list.addChild(createItemRow(line));
}

void showFeatured(Node& item, const Reward& reward) {
    const Thing title = proxy<UniverseProxy>().thingOf(reward);
    setText(item, "name", title.name);
    auto& picture = getChild<ImageView>(item, "mItemBg/sp");
    // A title that the tables lack has no picture: it names none, rather than one for 0.
    const UICommon::ArtId icon(title.icon);
    UICommon::loadExternalTexture(&picture, UICommon::artPath("hefu/title/{}.png", icon.asId()));
    // Captures a copy, since the local `title` is gone by the time of a tap.
    picture.onClick([title] { dorv().command(GameKey::thingInfo, title); });
    if (Node* sparks = addEffect(getChild(item, "mItemBg"), kFeaturedSparks, {60, 60}, 1)) sparks->setScaleX(-1);
}

// A range ending at rank 3 or better is worded by its end alone; 4 to 10 gets both ends, joined by
// " ~ ".
std::string rankText(const SCT_srand& range) {
    const std::string last = lang("grave.ranking", range.re);
    return range.re <= kPodium ? last : lang("grave.ranking", range.rs) + " ~ " + last;
}

}  // namespace

// Needs a fresh row because the extra height comes on top of what the nodes already have.
void setProgressItem(Node& row, const SCT_ScbhdTask& task, bool isClaimed, double score, std::function<void()> claim) {
    const float extra = extraHeight(task.rewards.size(), kTaskIconsPerLine);
    Node& icons = getChild(row, "scroll");
    for (Node* node : {&row, &getChild(row, "Image_21"), &icons}) grow(*node, extra);
    // The claimed stamp stays where it is.
    for (const auto name : {"Image_22", "btn"}) lift(getChild(row, name), extra);
    fillIcons(icons, toRewards(task.rewards), kTaskIconScale, false, kTaskIconCell);
    setText(row, "Image_22/Text_11", lang("parseNum", task.target));

    setShown(row, "getedImg", isClaimed);
    auto& button = getChild<Widget>(row, "btn");
    button.setVisible(!isClaimed);
    // Reaching the target exactly is enough. A claimed row hides the button, so its enabled state
    // matters only before the claim.
    UICommon::EnabledBtn(&button, score >= task.target);
    button.onClick(std::move(claim));
}

// Icons must be loaded first, as every later position builds on the list's height. With the list
// at y = 20, six plain rewards and no title, `height` starts at 260; mRank goes to 280, tBg to
// 286, the ground becomes 325 tall and the row 367.
void setItem2(Node& row, const SCT_Scbhdrwd& tier) {
    setText(row, "mRank/txt", rankText(tier.rand));
    const IconSplit split = getIconSplit(toRewards(tier.member));
    Node& list = getChild(row, "mList");
    loadItemIcon(list, split.others);

    float height = list.y() + list.height();
    Node& item = getChild(row, "mItem");
    item.setVisible(split.featured.has_value());
    if (split.featured) {
        showFeatured(item, *split.featured);
        item.setY(height + kFeaturedGap);
        // Moves the running top above the title's item, so the rank heading clears it.
        height += kFeaturedGap + item.height();
    }
    getChild(row, "mRank").setY(height + kRankLift);
    getChild(row, "tBg").setY(height + kRankGroundLift);
    height += kHeadingHeight;
    Node& ground = getChild(row, "mBg");
    ground.setContentSize({ground.width(), height});
    row.setContentSize({row.width(), height + kRowMargin});
}

void setItem(Node& row, const SCT_Scblist& entry, double meRid) {
    const int rank = toInt(entry.rid);
    const bool isTop = rank >= 1 && rank <= kPodium;
    for (int place = 1; place <= kPodium; ++place) {
        // Also hides the podium art that a recycled row may still show from another rank.
        for (const auto name : {"imgBg", "rankBg"}) setShown(row, fmt::format("{}{}", name, place), place == rank);
    }
    setShown(row, "imgBg4", !isTop && rank % 2 != 0);
    // Independent of the stripe for odd ranks: one's own line at rank 5 shows both, at rank 6 only
    // this one.
    setShown(row, "imgBg5", !isTop && entry.rid == meRid);

    // Rank 2 takes index 1, rank 7 takes index 3.
    const Color color = mColor[isTop ? rank - 1 : kPodium];
    auto& place = getChild<Text>(row, "t1");
    place.setString(isTop ? "" : numberText(entry.rid));
    place.setTextColor(color);
    const auto write = [&](std::string_view name, const std::string& words, float width) {
        auto& text = getChild<Text>(row, name);
        text.setFontName(isTop ? "assetsRes/ttf/Cardo-Bold.ttf" : "assetsRes/ttf/Cardo-Regular.ttf");
        text.setTextColor(color);
        text.setString(words);
        // Fitting comes last, since the width depends on the font and the words set before it.
        UICommon::setMaxWidthForText2(&text, width, 1);
    };
    write("t2", shownName(entry.name), kNameWidth);
    write("t3", lang("parseNum", entry.score), kScoreWidth);

    // Copies the uid, so a tap does not depend on `entry` still existing. A uid of 0 or less makes
    // the tap do nothing.
    getChild<Widget>(row, "touch").onClick([uid = entry.uid] {
        if (uid > 0) dorv().command(RankCommand::showRoleView, uid);
    });
}

}  // namespace kingdom::hefu
