#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/guide/guide_step.h"
#include "tolmmvc/keys.h"

/// How the guide and the screens that it steers talk. The guide takes the player's touch itself and has the screen act
/// through an event of `GuideProxy`; the screen tells of what has come of it by firing a `GuideSlot`.
namespace kingdom {

class Node;
class View;

/// Names of nodes, each below the one before.
using NodePath = std::vector<std::string>;

/// The moments that a step may wait for; see `GuideProxy::new_guideCommonCall`.
enum class GuideSlot {
    mNewGuide_GamePlayWinCb1,          ///< a mini-game level has been won or skipped
    mNewGuide_GamePlayWinCb2,          ///< the mini-game has closed
    mNewGuide_GameGetBarCb,            ///< a progress box has been claimed
    mNewGuide_GameGetWifeCb,           ///< a rescued maiden has been claimed
    mNewGuide_StoryEndCb,              ///< the story after either claim has ended
    mNewGuide_StoryRiseCb,             ///< the rise in office that ends the opening story has been answered
    mNewGuide_MainTaskFirstCb1,        ///< a main task has been claimed
    mNewGuide_MainTaskFirstCb2,        ///< a claim from the task bar is over
    mNewGuide_GameGuideOverCb1,        ///< the guide-over screen has opened
    mNewGuide_GameGuideOverCb2,        ///< it has closed
    mNewGuide_RandomXoToCb1,           ///< a maiden has been summoned
    mNewGuide_RandomXoToCb2,           ///< her scene is over
    mNewGuide_ServantLvUpCb,           ///< a hero has been levelled up
    mNewGuide_ServantCloseCb,          ///< the hero list has closed
    mNewGuide_FightToCb,               ///< a stage fight has opened
    mNewGuide_ContinueFightCb,         ///< the server has fought it
    mNewGuide_WinFightCb,              ///< it is won, and the map is back
    mNewGuide_ContinueBossCb,          ///< the boss window has opened
    mNewGuide_FightBossCb,             ///< the server has fought the boss
    mNewGuide_WinBossCb,               ///< the boss is beaten, and the map is back
    mNewGuide_ZhengWuCb1,              ///< an option of an affair has been touched
    mNewGuide_ZhengWuCb2,              ///< the affair has been dealt with
    mNewGuide_HomeCity_RightToActCb1,  ///< an entry of the home screen's right-hand list has been touched
    mNewGuide_HomeCity_RightToActCb2,  ///< what it opened has closed
};

// Every screen

inline constexpr Event<NodePath, float /*scale*/> upNewGuide_CommonBtnScale{"upNewGuide_CommonBtnScale"};
/// Makes a view that is bound to `GuideProxy` answer that event for the nodes below its root.
void followGuideScale(View& view);
/// The node at a path that the guide names; null when there is none.
Node* findGuideNode(const Node& root, const NodePath& path);

/// A table guide has started (false) or ended (true).
inline constexpr Event<bool /*isEnd*/> showBtnAct{"showBtnAct"};
/// A screen's own script shows its first step; it moves on, also past its last step.
inline constexpr Event<> newShowGuide{"newShowGuide"};
inline constexpr Event<> newGoStep{"newGoStep"};

// The palace, the city and the bottom bar

inline constexpr Event<int /*building*/, std::function<void()> /*inView*/> upHomeGuideBuildMove{"upHomeGuideBuildMove"};
inline constexpr Event<std::string /*button*/, int /*opacity*/> upNewGuide_HomeBtnOpacity{"upNewGuide_HomeBtnOpacity"};
inline constexpr Event<std::string /*button*/> upNewGuide_HomeBtnClick{"upNewGuide_HomeBtnClick"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_HomeBtnEvent{"upNewGuide_HomeBtnEvent"};
inline constexpr Event<> upNewGuide_HomePlayOutEff{"upNewGuide_HomePlayOutEff"};
inline constexpr Event<> upNewGuide_HomeGoOut{"upNewGuide_HomeGoOut"};
inline constexpr Event<std::string /*button*/, int /*opacity*/> upNewGuide_CityBtnOpacity{"upNewGuide_CityBtnOpacity"};
inline constexpr Event<std::string /*button*/> upNewGuide_CityBtnClick{"upNewGuide_CityBtnClick"};
inline constexpr Event<> upNewGuide_CityPlayOutEff{"upNewGuide_CityPlayOutEff"};
inline constexpr Event<> upNewGuide_CityGoOut{"upNewGuide_CityGoOut"};
inline constexpr Event<int /*button*/, float /*scale*/> upNewGuide_BottomBtnScale{"upNewGuide_BottomBtnScale"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_BottomBtnEvent{"upNewGuide_BottomBtnEvent"};

inline constexpr Event<bool /*open*/> upNewGuide_HomeCity_RightScrollOpen{"upNewGuide_HomeCity_RightScrollOpen"};
inline constexpr Event<int /*entry*/> upNewGuide_HomeCity_RightScrollToItem{"upNewGuide_HomeCity_RightScrollToItem"};
/// The screen calls back with the entry's rectangle on the canvas.
inline constexpr Event<int /*entry*/, std::function<void(Rect)>> upNewGuide_HomeCity_RightScrollItemRect{
    "upNewGuide_HomeCity_RightScrollItemRect"};
inline constexpr Event<bool /*scrolls*/> upNewGuide_HomeCity_RightScrollLock{"upNewGuide_HomeCity_RightScrollLock"};

// The mini-game list and its rescue screen

inline constexpr Event<int /*box*/, float /*scale*/> upNewGuide_GameListBarBtnScale{"upNewGuide_GameListBarBtnScale"};
inline constexpr Event<int /*box*/> upNewGuide_GameListBarBtnEvent{"upNewGuide_GameListBarBtnEvent"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_GameListBtnEvent{"upNewGuide_GameListBtnEvent"};
/// Scrolls the list to a position, or the map to a level's building.
inline constexpr Event<int, std::function<void()> /*arrived*/> upNewGuide_GameListGun{"upNewGuide_GameListGun"};
inline constexpr Event<float /*scale*/> upNewGuide_GameListPlayBtnScale{"upNewGuide_GameListPlayBtnScale"};
inline constexpr Event<> upNewGuide_GameListPlayEnter{"upNewGuide_GameListPlayEnter"};
inline constexpr Event<> upNewGuide_GameListPushHand{"upNewGuide_GameListPushHand"};
inline constexpr Event<int /*maiden*/, float /*scale*/> upNewGuide_GameWifeRenBtnScale{
    "upNewGuide_GameWifeRenBtnScale"};
inline constexpr Event<int /*maiden*/> upNewGuide_GameWifeRenBtnEvent{"upNewGuide_GameWifeRenBtnEvent"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_GameWifeBtnEvent{"upNewGuide_GameWifeBtnEvent"};

// The heroes

inline constexpr Event<GuideTouch> upNewGuide_ServantFirstItemTouch{"upNewGuide_ServantFirstItemTouch"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_ServantBtnEvent{"upNewGuide_ServantBtnEvent"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_ServantDetailBtnEvent{
    "upNewGuide_ServantDetailBtnEvent"};
inline constexpr Event<> upNewGuide_MainTaskPushHand{"upNewGuide_MainTaskPushHand"};
inline constexpr Event<> upNewGuide_MainTaskUpHand{"upNewGuide_MainTaskUpHand"};
inline constexpr Event<> upNewGuide_MainTaskUpHandHide{"upNewGuide_MainTaskUpHandHide"};
inline constexpr Event<> upNewGuide_MainTaskUseBookHand{"upNewGuide_MainTaskUseBookHand"};
inline constexpr Event<> upNewGuide_MainTaskUseBookHandHide{"upNewGuide_MainTaskUseBookHandHide"};

// Taxes, affairs, the main task, the backyard and the kingdom

inline constexpr Event<std::string /*layout event*/> upNewGuide_HuaanBtnEvent{"upNewGuide_HuaanBtnEvent"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_ShiyeBtnEvent{"upNewGuide_ShiyeBtnEvent"};
/// To be acted on once for each value of the counter.
inline constexpr Event<int /*counter*/, std::string /*layout event*/> upNewGuide_MainTaskBtnOnceEvent{
    "upNewGuide_MainTaskBtnOnceEvent"};
inline constexpr Event<NodePath, int /*opacity*/> upNewGuide_BackyardBtnOpacity{"upNewGuide_BackyardBtnOpacity"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_BackyardBtnEvent{"upNewGuide_BackyardBtnEvent"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_WifeListBtnEvent{"upNewGuide_WifeListBtnEvent"};
inline constexpr Event<int /*stage*/> upNewGuide_FightBtnIn{"upNewGuide_FightBtnIn"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_FightBtnEvent{"upNewGuide_FightBtnEvent"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_FightProBtnEvent{"upNewGuide_FightProBtnEvent"};
inline constexpr Event<std::string /*layout event*/> upNewGuide_FightBossBtnEvent{"upNewGuide_FightBossBtnEvent"};
/// The stage fight that was held for the guide goes on.
inline constexpr Event<> upNewGuide_ContinueFight{"upNewGuide_ContinueFight"};

}  // namespace kingdom
