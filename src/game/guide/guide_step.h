#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/weak.h"
#include "engine/geometry.h"

/// What a guide is made of. Places are design points from the bottom left of the guide layer, which stands on the
/// bottom inset: a point of the canvas lies `Config().LIUDI` lower in it.
namespace kingdom {

/// What a step's hooks may do to the runner that plays it.
class GuideRunner : public Tracked {
public:
    virtual ~GuideRunner() = default;

    /// The whole layer. While it is away, touches reach the screens.
    virtual void hide() = 0;
    virtual void show() = 0;
    /// The step's highlight, hand and speech: off while a mini-game, a fight or a story runs.
    virtual void setStepShow(bool shown) = 0;
    /// The step has asked the server for something. Should that fail before the next call of `show` or `setStepShow`,
    /// the step is put up again.
    virtual void awaitAnswer() = 0;

    bool mNextLock = false;  ///< the step takes no touch
    bool mTurnInto = false;  ///< touches in the highlight reach the control underneath instead of the step
};

enum class GuideTouch { Press = 1, Release = 4, Cancel = 5 };

/// A number in the classic guide and the tables, a text elsewhere. The number 5 is not the text "5".
using GuideStepId = std::variant<std::monostate, int, std::string>;

struct GuideSpeech {
    std::string txt;    ///< finished, in the player's language
    float useY = 0;     ///< the bottom edge of the box
    float useH = 0;     ///< its height; 0 for the usual one
    bool pass = false;  ///< said in passing, without the adviser's portrait
};

/// A panel that explains one of the four attributes (`item` 1 to 4) or coin, food or soldiers (5 to 7).
struct GuideExplainer {
    int item = 0;
    int item2 = 0;  ///< the attribute that it comes from
    int hid = 0;    ///< the hero who explains it; 0 for the adviser
    float useY = 0;
    std::string txt;  ///< in place of the item's own text
};

struct GuideStep {
    using TouchHook = std::function<void(GuideTouch phase, Vec2 touchPos, GuideRunner& runner)>;

    Rect area;                  ///< left undimmed; its touches go to the step
    std::optional<Rect> inner;  ///< the control to press within a highlighted panel
    std::optional<Vec2> hand;   ///< where the hand points, if not at the middle
    std::optional<GuideSpeech> say;
    std::optional<GuideExplainer> mes;
    int shuoming = 0;     ///< only explains, until a tap anywhere; 2 also goes on by itself
    int storyId = 0;      ///< plays this story instead of showing a highlight
    bool noMark = false;  ///< the screen is not dimmed
    bool drag = false;    ///< done by a swipe, which reaches the screen; the screen draws its own pointer
    bool shared = false;  ///< its touches also reach the control underneath
    GuideStepId newId;
    std::string newMsg;  ///< a designer's note, never shown

    /// Runs when the step is about to be shown.
    std::function<void(GuideRunner& runner)> mStepBefore;
    /// Hears every touch on the highlight. On a story step it hears one release, when the story has ended.
    TouchHook mStepNext;
};

using GuideSteps = std::vector<GuideStep>;

/// The screen and the switches that a step list is built for.
struct GuideLayout {
    float mh = 0;        ///< the height between the two insets
    float dh = 0;        ///< what `mh` has over the design height: added to all that hangs from the top
    float dh1 = 0;       ///< the same with the top inset: half of it is added to all that is centred
    bool mdel = true;    ///< the simplified guide, which is the only one that is built
    int open1 = 1;       ///< the style of the hero screens
    int open2 = 1;       ///< the style of the throne room
    bool open3 = false;  ///< the kingdom is entered from the bottom bar
    bool open4 = false;  ///< the classic guide begins with the maiden opening
    int ver = 0;         ///< 0 the classic guide, 1 and 2 the mini-game sets
};

}  // namespace kingdom
