#pragma once

#include <string>
#include <string_view>

#include "base/value.h"
#include "offline/refusal.h"
#include "protocol/record.h"

namespace kingdom {
class Clocks;
class Random;
}  // namespace kingdom

namespace kingdom::offline {

class AnswerDraft;
class Rulebook;
class World;

/// Something the player has done that other features may count, such as for a task or an event's progress.
struct Deed {
    std::string_view what;
    double amount = 1;
    double id = 0;  ///< of the item, hero or level concerned
};

/// What a rule works with while it handles one request. All its changes are saved and sent together, or not at all.
class Context {
public:
    Context(World& world, AnswerDraft& answer, const Rulebook& rules, const Clocks& clocks, Random& random);

    template <class T>
    const T& get(const StateKey<T>& key) const {
        return *static_cast<const T*>(address(key.place_));
    }
    /// Whether a scenario or an earlier request has given it a value.
    template <class T>
    bool has(const StateKey<T>& key) const {
        return has(key.place_);
    }
    /// To change it. What ends up different goes into the answer by itself.
    template <class T>
    T& edit(const StateKey<T>& key) {
        return *static_cast<T*>(edit(key.place_));
    }

    /// Puts it into the answer although it has not changed. Of a whole group, the fields that never got a value stay
    /// out.
    template <class T>
    void send(const StateKey<T>& key) {
        send(key.place_);
    }
    /// A value for this answer alone, such as a popup or another player's card. It starts at its default,
    /// replaces what the client holds there, and is not kept.
    template <class T>
    T& reply(const StateKey<T>& key) {
        return *static_cast<T*>(reply(key.place_, /*adds=*/false));
    }
    /// The same for rows that join the client's list: merged if the list is keyed, else appended.
    template <class Row>
    RecordList<Row>& replyMore(const StateKey<RecordList<Row>>& key) {
        return *static_cast<RecordList<Row>*>(reply(key.place_, /*adds=*/true));
    }

    /// A feature's private store, a JSON object that is saved but never sent.
    ValueView stored(std::string_view feature) const;
    Value& store(std::string_view feature);
    /// One of the switches that the client gets.
    ValueView switchValue(std::string_view name) const { return stored(kSwitchStore)[name]; }

    /// Server time in whole seconds; it stands still during a request.
    double now() const { return now_; }
    double startOfDay() const;
    /// Days since 1970 in the server's time zone.
    int day() const;
    Random& random() { return random_; }

    /// Tells the rules that listen for it.
    void report(const Deed& deed);
    const Rulebook& rules() const { return rules_; }

    /// Starts a new session, which ends the old one once the request has succeeded.
    const std::string& issueToken();
    const std::string& issuedToken() const { return token_; }

    static constexpr std::string_view kSwitchStore = "switches";

private:
    const void* address(StatePlace place) const;
    bool has(StatePlace place) const;
    void* edit(StatePlace place);
    void send(StatePlace place);
    void* reply(StatePlace place, bool adds);

    World& world_;
    AnswerDraft& answer_;
    const Rulebook& rules_;
    Random& random_;
    double now_;
    int utcOffset_;
    std::string token_;
};

/// The midnight before `stamp` in a zone `utcOffset` seconds ahead of UTC.
double startOfDay(double stamp, int utcOffset);

}  // namespace kingdom::offline
