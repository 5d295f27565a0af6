#pragma once

#include <string_view>

#include "engine/scheduler.h"
#include "tolmmvc/proxy.h"

namespace kingdom {

class GuideProxy;

/// Takes a new player through the scripted guide: starts it from the saved progress, starts each list that no step
/// starts, keeps the progress, and plays the trigger guides once it is over.
class ScriptedGuides final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.guide.ScriptedGuides";

    ScriptedGuides();

    /// Whether the saved progress has passed the last step of this player's guide.
    bool isFinished() const;

    void start();
    void showStep(int number);
    void save(int number);
    void trigger(int id);

private:
    void enterServer();
    void abandonList();
    void sendProgress();
    void catchUp();
    bool isDoneAlready(int number) const;
    void openScreenFor(int number) const;
    void play(int number);
    void onListEnded(int number);
    void setPlaying(bool playing);
    void watchForEntry();

    GuideProxy& guide_;
    TimerId resend_ = TimerId::None;
    bool answerLost_ = false;  // since the last saved step
    bool entryAskedFor_ = false;
};

}  // namespace kingdom
