#pragma once

#include <map>
#include <memory>
#include <string>

#include "offline/world.h"

namespace kingdom::offline {

/// Which fields the client holds just as the server does, so that a change to them can be sent as a difference.
class ClientView {
public:
    bool holds(StatePlace field) const { return held_.contains(field); }
    /// Fields that the next answer has to bring whole.
    const Places& owed() const { return owed_; }

    /// Settles the answers written so far: they have arrived, or one of them has not.
    void noteRequest(bool missedAnswer);
    /// `mirrored` went out as the server holds them; `replaced` went out with some other content.
    void noteAnswer(const Places& mirrored, const Places& replaced);
    /// For a change made between requests.
    void noteChange(const Places& changed);

private:
    Places held_;
    Places owed_;
    Places unconfirmed_;
};

/// What one request's answer is to hold beside the changes that the request has made.
class AnswerDraft {
public:
    /// The world's own value. Of a whole group, the untouched fields stay out.
    void send(StatePlace place) { sent_.insert(place); }
    /// A value that starts at its default and is not kept; with `adds`, rows that join those the client has.
    void* reply(StatePlace place, bool adds);

    /// The answer's text. Must come before the world's commit.
    std::string write(const World& world, const Places& changed, ClientView& client) const;

private:
    Places sent_;
    Places replies_;
    Places additions_;
    std::map<int, std::shared_ptr<void>> replyGroups_;
};

}  // namespace kingdom::offline
