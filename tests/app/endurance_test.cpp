#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "catalog/lang.h"
#include "engine/scene/node.h"
#include "engine/scheduler.h"
#include "gameui/common/timers.h"
#include "protocol/records/payment.h"
#include "protocol/records/user.h"
#include "services/player_proxy.h"
#include "support/app/client_test.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

using testing::Contains;

#ifdef __SANITIZE_ADDRESS__
constexpr int kKills = 10;  // each is a whole start, which takes seconds here, and a killed process reports nothing
#else
constexpr int kKills = 200;
#endif

double gemsBought() {
    return dorv().getProxy<PlayerProxy>().user()->cashbuy;
}

/// Progress that can be made without end. True when the server has acknowledged it.
bool buyGems(Driver& game) {
    bool acknowledged = false;
    send(cs::order::getOrderId, {.id = dorv().state().get(sc::order.rshop)[0].dc}, [&] {
        send(cs::order::orderBack, {.id = dorv().state().get(sc::order.rorder).id}, [&] { acknowledged = true; });
    });
    game.settle();
    return acknowledged;
}

/// Plays until it is killed, and writes down the pipe what the server has acknowledged: first at the start.
[[noreturn]] void playForever(const ClientOptions& options, int pipe) {
    Game game(options);
    do {
        const double total = gemsBought();
        if (write(pipe, &total, sizeof total) != sizeof total) break;
    } while (buyGems(game));
    _exit(1);
}

TEST(Kills, LoseNoAcknowledgedProgressAndLeaveSavesThatLoad) {
    const TempDir dir;
    const ClientOptions options{.dataDir = dir.path(), .scenario = "veteran"};
    Random random(7);
    double acknowledged = 0;
    double atFirstStart = 0;

    for (int round = 0; round <= kKills; ++round) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        if (child == 0) playForever(options, ends[1]);
        close(ends[1]);

        double total = 0;
        const bool started = read(ends[0], &total, sizeof total) == sizeof total;
        usleep(static_cast<useconds_t>(random.between(0, 20'000)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(started) << "round " << round;
        ASSERT_GE(total, acknowledged) << "round " << round;
        if (round == 0) atFirstStart = total;
        for (acknowledged = total; read(ends[0], &total, sizeof total) == sizeof total;) acknowledged = total;
        close(ends[0]);
    }

    EXPECT_GT(acknowledged, atFirstStart);
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir.path())) {
        EXPECT_EQ(file.path().string().find("damaged"), std::string::npos) << file.path();
    }
}

/// While it lives no file can grow, as on a full disk.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit none{0, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit before_{};
    void (*handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

struct EnduranceTest : ClientTest {
    EnduranceTest() : ClientTest({.scenario = "veteran"}) {}

    struct Holdings {
        std::size_t nodes = 0;
        std::size_t timers = 0;
        std::size_t bytes = 0;  ///< 0 under AddressSanitizer, which has its own allocator and leak check
    };

    static std::size_t countNodes(const Node& node) {
        std::size_t count = 1;
        for (const Node* child : node.children()) count += countNodes(*child);
        return count;
    }

    /// Ends with every view closed and nothing pending. The clock is held, so that no event begins or ends meanwhile.
    Holdings openAndClose(const std::string& view, int times) {
        const double start = clocks().device;
        for (int time = 0; time < times; ++time) {
            EXPECT_TRUE(dorv().show(view));
            step(3);
            UICommon::closeAllView();
            settle();
            clocks().device = start;
        }
        UICommon::closeAllView();
        for (int second = 0; second < 15; ++second) client().frame(1);
        settle();
        log.clear();
        toasts = {};
        requests = {};
        return {countNodes(director().scene()), director().scheduler().timerCount(), mallinfo2().uordblks};
    }
};

TEST_F(EnduranceTest, AFullDiskIsToldAndNothingIsReportedAsDone) {
    const double before = gemsBought();
    bool acknowledged = true;
    {
        const FullDisk disk;
        acknowledged = buyGems(*this);
    }
    EXPECT_FALSE(acknowledged);
    EXPECT_EQ(gemsBought(), before);
    EXPECT_THAT(toasts, Contains(lang("server.notSaved")));
    EXPECT_TRUE(buyGems(*this));
}

TEST(UnwritableDataFolder, IsToldAtTheStart) {
    const TempDir dir;
    const LogCapture log;
    // Permissions do not stop a test that runs as root; a file in the folder's way does.
    const Game game({.dataDir = dir.write("file", "") + "/data", .scenario = "veteran"});
    EXPECT_TRUE(game.showsText(lang("server.notSaved")));
}

// Views are opened without arguments here, as a drive script may do. What they then miss is not this test's matter.
TEST_F(EnduranceTest, OpeningEveryViewAHundredTimesLeavesNothingBehind) {
    constexpr std::size_t kAllowedBytes = 32 * 1024;  // caches and containers that have grown a step
    const std::vector<std::string> alwaysOpen(dorv().viewPool());
    for (const std::string& view : dorv().definedViews()) {
        if (view == alwaysOpen[0] || view == alwaysOpen[1]) continue;
        const Holdings before = openAndClose(view, 3);
        const Holdings after = openAndClose(view, 100);
        EXPECT_EQ(after.nodes, before.nodes) << view;
        EXPECT_EQ(after.timers, before.timers) << view;
        EXPECT_LE(after.bytes, before.bytes + kAllowedBytes) << view;
    }
}

}  // namespace
}  // namespace kingdom
