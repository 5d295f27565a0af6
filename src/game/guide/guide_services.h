#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"
#include "engine/geometry.h"

namespace kingdom {

/// The player who is being created, with the fields that a figure is drawn from.
struct GuideRole {
    std::string name;
    int sex = 1;
    int job = 1;
    int level = 18;
    int chenghao = 0;
};

/// The questions from `start` to `ends`, both included.
struct QuestionRange {
    int start = 0;
    int ends = 0;
};

/// A server on which an old account has a player.
struct OlderUser {
    double server = 0;
    std::string name;
    double shili = 0;  ///< the player's power
};

/// The small services of a player's first hours.
class GuideServices {
public:
    // The role record

    void setName(std::string name) { user_.name = std::move(name); }
    void setSex(int sex) { user_.sex = sex; }
    void setJob(int job) { user_.job = job; }
    GuideRole& getUser() { return user_; }

    // The avatars of VIPs

    static std::vector<int> vipItems();
    static bool isVIPIcon(int id);
    static bool isVip9Icon(int id);
    static bool isVip10Icon(int id);
    static bool isCustomIcon(int id);

    /// The highlight of a building in the guide that opens it; nothing for a building or city skin without one.
    static std::optional<Rect> citySkinBuildGuide(int citySkin, int building);

    // The guides that this player has been shown on this device

    bool getIsYinDaoGuo(int guideId) const;
    void setYinDaoLe(int guideId);

    // The questionnaire and the opening story

    ValueView getAnswerConf(int id) const;
    ValueView getAnswerJumpRwdConf(int id) const;
    /// False only for a question that has been put to the player and not answered.
    bool isAnswer(int questionId) const;
    /// Shows what the answers within the first range have earned, if the fourth question has been answered.
    void getAllAnswerRwd(const std::function<void()>& onDone, const std::vector<QuestionRange>& ranges) const;
    void getLastSceneRwd(const std::function<void()>& onClose) const;

    /// Makes the old account's servers the list to choose from.
    void loadOlderUserList(const std::vector<OlderUser>& list);
    bool isOldUser() const { return isOldUser_; }

    ValueView getSensitiveWordsConf() const;

private:
    GuideRole user_;
    bool isOldUser_ = false;
};

}  // namespace kingdom
