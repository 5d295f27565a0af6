/*
 * Shows the skills of the wife bound to a hero, or a sentence naming the wife the player still
 * lacks. upJrSkill decides between the two by looking up the hero's wid, and both states reuse the
 * same name label and head picture, so each must undo what the other may have left. Skill rows are
 * rebuilt on each update, while the handlers for the checkbox and the two wife buttons are bound
 * once in the constructor. Leaving for the wife list closes this screen first, so what runs later
 * works on copied ids or on a proxy.
 */
#include "game/servant/bond_page.h"

#include <algorithm>

#include "base/number.h"
#include "catalog/lang.h"
#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_view.h"
#include "game/servant/hero_rules.h"
#include "game/servant/servant_detail_view.h"
#include "game/servant/skill_pages.h"
#include "gameui/common/buttons.h"
#include "gameui/common/rich_texts.h"
#include "gameui/common/text_fitting.h"
#include "gameui/figures/art_paths.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/tools.h"
#include "services/commands/home_command.h"
#include "services/commands/servant_command.h"
#include "services/func_preview_proxy.h"
#include "services/player_proxy.h"
#include "services/servant_proxy.h"
#include "services/shortcuts.h"
#include "tolmmvc/game_key.h"

namespace kingdom {

namespace {

constexpr int kWivesFunction = 6;
/// How the wife list opens: on a wife of the player's, or on one still to be found.
constexpr int kOwnedWives = 1;
constexpr int kMissingWives = 2;

constexpr float kNameX = 196.74f;
constexpr float kNameWidth = 250;
constexpr float kNameLeft = 112;
constexpr float kHeadX = 63.74f;

constexpr float kSentenceX = 360.73f;
constexpr float kSentenceFontSize = 28;
constexpr Size kSentenceBox{450, 80};
/// From the sentence's end to the middle of the head; a wrapped sentence moves left by as much.
constexpr float kHeadGap = 55;
constexpr Color kNameColor{137, 85, 25};
constexpr Color kSentenceColor{22, 22, 22};

constexpr Size kCell{710, 100};
constexpr float kSkillNameWidth = 195;
constexpr float kMaxNoticeGap = 10;
constexpr Color kUnlearnedTint{190, 190, 190};
constexpr int kLastAttributeCode = 6;

/// 0 when the skill names no attribute at that place, or one that has no icon.
int attributeAt(const WifeSkillVO& skill, std::size_t index) {
    // A skill with a single attribute gives 0 at index 1, and so does a code of 7; callers take 0
    // as having no icon to set.
    const int code = index < skill.epid.size() ? skill.epid[index] : 0;
    return code >= 1 && code <= kLastAttributeCode ? code : 0;
}

}  // namespace

BondPage::BondPage(ServantDetailView& screen) : DetailPart(screen, "safeArea/box4") {
    screen.stu().addEvent("checkBox", [this] { isOneKey_ = child<CheckBox>("oneKey").isSelected(); });
    child<Widget>("gotoWife").onClick([this] { onGotoWifeBtn(); });
    child<Widget>("noWifeBtn").onClick([this] { onFindWifeBtn(); });
}

// Looked up by the hero's id and not read from hero().wid, so showMissingWife can use it when wid
// leads to no wife.
double BondPage::bondWifeId() const {
    return proxy<WifeProxy>().getIntrigantWife(hero().id);
}

void BondPage::upJrSkill() {
    const WifeProxy& wives = proxy<WifeProxy>();
    const WifePtr wife = wives.getWifeById(hero().wid);
    // When a consort is given, his name and portrait replace the wife's, but the experience and
    // the skills below still come from the wife.
    const std::optional<HusbandVO> consort = wife ? wives.isShowHusband(wife.get()) : std::nullopt;
    for (const char* name : {"headerBg", "oneKey", "gotoWife", "wifeExpIcon", "listView9"}) setShown(name, !!wife);
    setShown("noWife", !wife);
    // The missing state may have left its rich sentence under this label, and a long name may have
    // left it scaled down. Both are cleared before either state fills it.
    child("wifeName").removeAllChildren();
    child("wifeName").setScale(1);

    auto& list = child<ListView>("listView9");
    const ScrollKeeper keeper(list);
    list.removeAllChildren();
    // Returns after the list was emptied, so no rows of a previously shown hero stay behind.
    if (!wife) return showMissingWife();

    setShown("wifeHead", true);
    setImage("wifeHead",
             consort ? UICommon::getHusbandHeadIconUrl(wife->wid) : UICommon::getWifeHeadIconUrl(wife->wid));
    setText("wifeExp", numberText(wife->exp));
    showOwnedWife(consort ? consort->name : wife->wname);
    for (const WifeSkillVO& skill : wife->skills) {
        setJrItem(NodeScope(list.addChild(StudioItem::create(variant().bondRow))), skill);
    }
    tools::layoutBox(list, kCell.width, kCell.height);
}

void BondPage::showMissingWife() {
    const WifePtr wife = proxy<WifeProxy>().getWife(bondWifeId());
    // A hero without a bound wife is recorded as an error, but the page still works: the head is
    // hidden and the sentence ends in "?".
    if (!wife) Config().CUR_ERROR = "self.detailId==" + numberText(hero().id);
    setShown("wifeHead", !!wife);
    if (wife) setImage("wifeHead", UICommon::getWifeHeadIconUrl(bondWifeId()));

    Text& label = child<Text>("wifeName");
    UICommon::addRichElement(&label, UICommon::RichRuns{
                                         {hero().name, kNameColor, kSentenceFontSize},
                                         {lang("servant.noWifeTop", "", ""), kSentenceColor, kSentenceFontSize},
                                         {" " + (wife ? wife->wname : "?"), kNameColor, kSentenceFontSize},
                                     });
    RichText& sentence = *label.attachment<UICommon::Rich>()->text;
    // The natural width has to be read before the box size is set, as that replaces it.
    const bool wraps = sentence.width() > kSentenceBox.width;
    if (wraps) sentence.setContentSize(kSentenceBox);
    sentence.setY(label.height() / 2);
    label.setX(wraps ? kSentenceX - kHeadGap : kSentenceX);
    // A sentence 300 wide stays at 360.73 and puts the head at 565.73. One 500 wide is cut to a
    // box of 450, moves to 305.73 and puts the head at 585.73.
    placeHead(label.x() + sentence.width() / 2 + kHeadGap);
}

void BondPage::showOwnedWife(std::string_view name) {
    Text& label = setText("wifeName", name);
    UICommon::setMaxWidthForText2(&label, kNameWidth, 1);
    // Short names keep the fixed place, and longer ones move right so that half their scaled width
    // fits right of 112: a width of 100 gives 162 and stays at 196.74, one of 250 gives 237.
    label.setX(std::max(kNameX, kNameLeft + label.width() * label.scale() / 2));
    // Needed even though the place is fixed, because showMissingWife may have moved the head
    // beside its sentence.
    placeHead(kHeadX);
}

void BondPage::placeHead(float x) {
    child("wifeHead").setX(x);
    child("wifeFrame").setX(x);
}

void BondPage::setJrItem(const NodeScope& row, const WifeSkillVO& skill) {
    for (const std::size_t index : {0u, 1u}) {
        const int code = attributeAt(skill, index);
        // For a code of 0 the picture from the row's layout stays as it is.
        if (code != 0) row.setImage(index == 0 ? "attr1" : "attr2", variant().getShuXin(code));
    }
    if (!variant().isFull) {
        row.setImage("icon", getShuXinDa(attributeAt(skill, 0)));
    } else if (attributeAt(skill, 0) != 0) {
        row.setImage("icon", UICommon::getBellePropertyIcon(attributeAt(skill, 0)));
    }
    UICommon::setMaxWidthForText(&row.setText("name", tools::setLangForConf(skill.wsname)), kSkillNameWidth);
    // An unlearned skill leaves here, before the upgrade handler is bound; showUnlearned hides
    // that button.
    if (skill.level <= 0) return showUnlearned(row, skill);

    row.setText("cost", lang("servant.expCost", numberText(skill.exp)));
    const Text& value = row.setText("value", bondValue(skill, skill.level));
    // At the cap there is no next value, so the text for it carries the notice instead and moves
    // next to the value, where the arrow is no longer shown.
    if (skill.level < proxy<WifeProxy>().get_cfg_wifeSkillMax(skill.type)) {
        row.setText("next", bondValue(skill, skill.level + 1));
    } else {
        row.setShown("arrow", false);
        row.setText("next", "(" + lang("pkSkill_condition_7") + ")").setX(value.x() + kMaxNoticeGap);
    }
    // The checkbox and the wife's id are read at the click, so ticking the box takes effect
    // without refilling the rows. The skill's id is copied, which keeps the handler independent of
    // the skill object.
    row.child<Widget>("upgrade").onClick([this, id = skill.id] {
        dorv().command(isOneKey_ ? WifeCommand::oneKeySkillLvUp : WifeCommand::skillLvUp, id, bondWifeId());
    });
}

void BondPage::showUnlearned(const NodeScope& row, const WifeSkillVO& skill) {
    // Shows the value of level 1, which the skill would start with, since its own level is 0 or
    // less.
    row.setText("value", bondValue(skill, 1));
    for (const char* name : {"next", "arrow", "upgrade"}) row.setShown(name, false);
    row.setText("notice", lang("wife.skillupgrade"));
    row.setText("cost", lang("Intimacy.servant") + numberText(skill.love));
    if (variant().isFull) {
        row.setImage("bg", UICommon::artPath("hero/bj_yingxiong_jineng_he.png"));
    } else {
        row.child("bg").setColor(kUnlearnedTint);
    }
    row.setShown("unlearned", true);
    for (const char* name : {"unlearned", "icon"}) UICommon::buttonClickEnabled(&row.child<ImageView>(name), false);
}

void BondPage::onGotoWifeBtn() {
    // Both ids are copied because the callback can run after this screen has been left. The skill
    // command waits until the wife's info command calls back.
    dorv().show(kWifeListView, kOwnedWives, hero().wid, [wifeId = hero().wid, heroId = hero().id] {
        dorv().command(WifeCommand::wifeInfo, wifeId, [heroId] { dorv().command(WifeCommand::skill, heroId); });
    });
    screen().leave();
    // Closing has opened the hero list again.
    ServantProxy& servants = proxy<ServantProxy>();
    // Hiding the list must wait for the scheduler, even with a delay of 0, or it would come before
    // the reopening. The task belongs to the proxy and captures nothing of this page, which may be
    // gone by then.
    dorv().director().scheduler().after(servants, 0, [&servants] {
        dorv().hide(kServantView);
        servants.update(closeServant2View);
    });
}

void BondPage::onFindWifeBtn() {
    // Checked before anything closes, so with the function locked the player gets a toast and
    // stays on this screen.
    if (proxy<FuncPreviewProxy>().getIsLockByID(kWivesFunction)) return toast("wife_lock");
    screen().leave();
    dorv().hide(kServantView);
    proxy<PlayerProxy>().update(closeServant2View);
    dorv().command(GameKey::showHomePage, kPalace);
    dorv().show(kWifeListView, kMissingWives, hero().wid);
}

}  // namespace kingdom
