#include "offline/server.h"

#include <cmath>
#include <exception>
#include <utility>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/clocks.h"
#include "base/file_io.h"
#include "base/log.h"
#include "base/random.h"
#include "catalog/conf_registry.h"
#include "catalog/current.h"
#include "offline/answer_draft.h"
#include "offline/hostile_answers.h"
#include "offline/rulebook.h"
#include "offline/save_file.h"
#include "offline/scenario.h"
#include "protocol/records/user.h"
#include "protocol/wire.h"

namespace kingdom::offline {
namespace {

constexpr std::string_view kNoSession = "server.noSession";
constexpr std::string_view kNotSaved = "server.notSaved";
constexpr std::string_view kSaveDamaged = "server.saveDamaged";

std::string refusal(std::string_view textKey, int type = wire::Refusal::kByRule) {
    return wire::writeRefusal({type, std::string(textKey)});
}

class LocalServer final : public Server {
public:
    LocalServer(const ServerOptions& options, const Clocks& clocks, Random& random)
        : options_(options), clocks_(clocks), random_(random), tables_({options.packagedDir}) {}

    /// Gives what stands in the way, or "".
    std::string start() {
        const std::string scenarios = options_.packagedDir + "/scenarios";
        if (!options_.dataDir.empty()) {
            save_.emplace(options_.dataDir + "/server/" + saveNameOf(options_.scenario, scenarios));
            const SaveFile::Loaded loaded = save_->load(world_, rules_.storeShapes(), [this] { return trialStart(); });
            if (loaded == SaveFile::Loaded::Yes) return "";
            if (loaded == SaveFile::Loaded::Stuck) return save_->path() + " is damaged and cannot be moved aside";
            if (loaded == SaveFile::Loaded::SetAside)
                problem_ = Problem{std::string(kSaveDamaged), save_->setAsideAt()};
        }
        std::string error = loadScenario(world_, options_.scenario, scenarios, scenarioTime(), rules_.storeShapes());
        if (!error.empty() || world_.state().has(sc::user.user)) return error;
        return fmt::format(R"(the scenario "{}" has no player; add "basedOn": "new")", options_.scenario);
    }

    std::string answer(std::string_view text) override { return hostile_.spoil(answerAsMeant(text)); }

    std::string answerAsMeant(std::string_view text) {
        const auto request = wire::readRequest(text);
        if (!request) return refusal(kNotAllowed);
        const Rulebook::Rule* rule = rules_.find(request->name);
        const bool needsSession = !rule || rule->access == Rulebook::Access::LoggedIn;
        if (needsSession && !isCurrent(request->session)) return refusal(kNoSession, wire::Refusal::kNoSession);
        if (!rule) {
            logInfo("The built-in server has no rule for {}.{}", request->name.group, request->name.name);
            return refusal(kNotAvailable);
        }
        if (needsSession) client_.noteRequest(request->session.missedAnswer);

        AnswerDraft draft;
        Context context(world_, draft, rules_, clocks_, random_);
        const auto changed = attempt([&] {
            if (needsSession) rules_.run(context, Moment::BeforeRequest);
            rule->handle(context, request->params.get());
            if (needsSession) rules_.run(context, Moment::AfterRequest);
        });
        if (changed.refusedWith) return refusal(*changed.refusedWith);

        if (!context.issuedToken().empty()) {
            token_ = context.issuedToken();
            client_ = {};
        }
        std::string written = draft.write(world_, changed.fields, client_);
        world_.commit(changed.fields);
        return written;
    }

    std::optional<std::string> file(std::string_view path) override {
        if (!wire::isFilePath(path)) return std::nullopt;
        const std::string place = options_.packagedDir + "/downloads/" + std::string(path);
        FileContent served = readFile(place, FileKind::Download);
        if (!served.content && isFile(place)) logWarning("{} is not served: {}", place, served.fault);
        return std::move(served.content);
    }

    void setHostility(double share) override { hostile_.setShare(share); }
    std::optional<Problem> takeProblem() override { return std::exchange(problem_, std::nullopt); }
    const StateTree& state() const override { return world_.state(); }
    Rulebook& rules() override { return rules_; }

    std::string patch(std::string_view partJson) override {
        Places named;
        std::string error = applyScenarioPart(world_, partJson, scenarioTime(), rules_.storeShapes(), named);
        client_.noteChange(named);
        if (save_) save_->forget();
        return error;
    }

    bool act(const std::function<void(Context&)>& action) override {
        AnswerDraft unsent;
        Context context(world_, unsent, rules_, clocks_, random_);
        const auto changed = attempt([&] { action(context); });
        client_.noteChange(changed.fields);
        world_.commit(changed.fields);
        return !changed.refusedWith;
    }

private:
    struct Attempt {
        std::optional<std::string> refusedWith;  ///< a text key; the world is then as it was
        Places fields;                           ///< changed and saved, but not yet committed
    };

    Attempt attempt(const std::function<void()>& work) {
        const Current<ConfRegistry> ownTables(tables_);
        std::string textKey;
        try {
            work();
            Places changed = world_.changedFields();
            const std::set<std::string> stores = world_.changedStores();
            require(keepsWhatLoads(changed, stores) && saveChanges(changed, stores), kNotSaved);
            return {.fields = std::move(changed)};
        } catch (const Refused& refused) {
            textKey = refused.textKey;
        } catch (const std::exception& fault) {
            // A store that was edited by hand can hold any kind of value.
            logError("A rule of the built-in server failed: {}", fault.what());
            textKey = kNotAllowed;
        }
        world_.rollBack();
        return {.refusedWith = textKey};
    }

    /// What the next start would set aside, and the player's progress with it, is never kept.
    bool keepsWhatLoads(const Places& fields, const std::set<std::string>& stores) {
        const std::string misfit = misfitOfChanges(fields, stores);
        if (misfit.empty()) return true;
        logError("The built-in server would keep what it could not check or load again: {}", misfit);
        return false;
    }

    /// Gives the first changed store that its shape refuses, or the first changed number of the state beyond what the
    /// rules can count with, or "".
    std::string misfitOfChanges(const Places& fields, const std::set<std::string>& stores) {
        for (const std::string& feature : stores) {
            std::string misfit =
                rules_.storeShapes().fitWritten(feature, world_.stores()[feature], world_.storeBefore(feature));
            if (!misfit.empty()) return misfit;
        }
        return rules_.storeShapes().fitChanged(world_.state(), fields);
    }

    /// Plays the start of a session on the world as loaded, and takes it back: gives why the save could not be saved
    /// again after it, or "". The login works out afresh what follows from the save, such as the heroes' attributes
    /// and their sum, so a save that holds only numbers within their ranges may still make one beyond its own; every
    /// later start would then be refused, and the player held there for good. Such a save is damaged.
    std::string trialStart() {
        const Current<ConfRegistry> ownTables(tables_);
        AnswerDraft unsent;
        Random trial = random_;  // so that the play draws the same numbers as without the trial
        Context context(world_, unsent, rules_, clocks_, trial);
        std::string wrong;
        try {
            for (const Moment moment : {Moment::BeforeRequest, Moment::Login, Moment::AfterRequest})
                rules_.run(context, moment);
            wrong = misfitOfChanges(world_.changedFields(), world_.changedStores());
            if (!wrong.empty()) wrong = "after its login, " + wrong;
        } catch (const Refused& refused) {
            wrong = fmt::format("its login is refused with \"{}\"", refused.textKey);
        } catch (const std::exception& fault) {
            wrong = fmt::format("its login fails: {}", fault.what());
        }
        world_.rollBack();
        return wrong;
    }

    bool saveChanges(const Places& fields, const std::set<std::string>& stores) {
        if (!save_) return true;
        return (fields.empty() && stores.empty()) || save_->save(world_, fields, stores);
    }

    bool isCurrent(const wire::Session& session) const {
        return !token_.empty() && session.token == token_ && session.uid == world_.state().get(sc::user.user).uid;
    }

    ScenarioTime scenarioTime() const {
        const double now = std::floor(clocks_.deviceTime());
        return {now, startOfDay(now, clocks_.utcOffset(now))};
    }

    ServerOptions options_;
    const Clocks& clocks_;
    Random& random_;
    ConfRegistry tables_;
    Rulebook rules_ = makeRulebook();
    World world_;
    std::optional<SaveFile> save_;
    std::optional<Problem> problem_;
    std::string token_;
    ClientView client_;
    HostileAnswers hostile_{random_};
};

}  // namespace

Server::Opened Server::open(const ServerOptions& options, const Clocks& clocks, Random& random) {
    auto server = std::make_unique<LocalServer>(options, clocks, random);
    std::string error = server->start();
    if (!error.empty()) return {.error = std::move(error)};
    return {.server = std::move(server)};
}

}  // namespace kingdom::offline
