// Content that is not the package's: the player's own files in the data folder, and figures that the server sends.

#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "base/file_io.h"
#include "base/file_limits.h"
#include "base/paths.h"
#include "base/temp_dir.h"
#include "catalog/conf.h"
#include "catalog/lang.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/particle_system.h"
#include "engine/audio.h"
#include "engine/backend/image_file.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/text/font.h"
#include "engine/ui/layout_library.h"
#include "gameui/figures/animated_figures.h"
#include "offline/server.h"
#include "protocol/in_process_transport.h"
#include "services/servant_proxy.h"
#include "shell/figures/figure_downloads.h"
#include "support/app/game.h"
#include "support/base/log_capture.h"
#include "support/engine/huge_pictures.h"
#include "support/offline/loopback_listener.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;

/// The home screen, then a hero's own screen with his skeleton; what they show goes into `folder`.
std::string tourInto(const std::string& folder) {
    // This is a format string in which {0} stands for the folder, so a brace meant for the script
    // itself would have to be doubled.
    return fmt::format(R"(
wait 1
dump {0}/home.json
shot {0}/home.png
tap btnServant
expect-view game.servant.ServantView
tap heroCell[1]
expect-view game.servant.ServantDetailView
wait 1
dump {0}/hero.json
shot {0}/hero.png
)",
                       folder);
}

/// What the tour shows, with the data folder as it is.
struct Shown {
    std::string home;
    std::string hero;
    std::optional<Image> homePicture;
    std::optional<Image> heroPicture;
};

// Plays the tour in a fresh game and takes its dumps and shots into memory, because the folder
// they were written to goes when this returns.
Shown tour(const std::string& dataDir) {
    const TempDir shots;
    Game game({.dataDir = dataDir, .scenario = "veteran"});
    game.run(tourInto(shots.path()));
    const auto at = [&](const char* name) { return shots.path(name); };
    return {readFile(at("home.json")).value_or(""), readFile(at("hero.json")).value_or(""), readImage(at("home.png")),
            readImage(at("hero.png"))};
}

std::string cutShort(const std::string& packagedPath) {
    const std::string whole = readFile(packagedDataDir() + "/" + packagedPath).value();
    // Integer division: a file of 1001 bytes keeps its first 500. The beginning is intact, so the
    // damage lies only in the missing end.
    return whole.substr(0, whole.size() / 2);
}

void expectAsPackaged(const Shown& shown, const Shown& packaged) {
    EXPECT_EQ(shown.home, packaged.home);
    EXPECT_EQ(shown.hero, packaged.hero);
    // A failed assertion leaves just this helper, before the empty pictures are dereferenced; the
    // calling test goes on to its log checks.
    ASSERT_TRUE(shown.homePicture && shown.heroPicture);
    EXPECT_EQ(shown.homePicture->pixels, packaged.homePicture->pixels);
    EXPECT_EQ(shown.heroPicture->pixels, packaged.heroPicture->pixels);
}

/// How many lines of the log begin with `start`.
long linesStarting(const LogCapture& log, const std::string& start) {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [&](const std::string& line) { return line.starts_with(start); });
}

TEST(OwnContent, BrokenFilesOfOnesOwnLeaveTheScreensAsPackagedAndAreNamedOnce) {
    const TempDir clean;
    // Toured before the log is captured, so that the lines checked below come from the run with
    // the broken files alone.
    const Shown packaged = tour(clean.path());

    const TempDir own;
    const std::string layout = "layouts/home/homeView.json";
    const std::string picture = "assetsRes/res/ui/icon/scroll.png";
    own.write(layout, cutShort(layout));
    own.write(picture, cutShort(picture));
    // This one parses as JSON; what is wrong lies in the values, a word for heroid and a number
    // for name.
    own.write("conf/heroes.json", R"({"hero": [{"heroid": "one", "name": 5}]})");
    // Whichever hero the list puts first, and whatever he wears.
    for (const std::string folder : {"menke", "menkeSkin"}) {
        const std::string skeletons = "assetsRes/effect/spine/" + folder + "/";
        for (const auto& file : std::filesystem::directory_iterator(packagedDataDir() + "/" + skeletons)) {
            if (file.path().extension() == ".json") own.write(skeletons + file.path().filename().string(), "");
        }
    }

    const LogCapture log;
    expectAsPackaged(tour(own.path()), packaged);

    EXPECT_THAT(log.missing(), IsEmpty());
    for (const std::string& file : {layout, picture, std::string("conf/heroes.json")}) {
        EXPECT_EQ(linesStarting(log, own.path(file)), 1) << file;
    }
    // Which skeleton gets loaded is left open, so one line about any of them is enough; the start
    // of the path fits both menke and menkeSkin.
    EXPECT_THAT(log.lines(), Contains(AllOf(HasSubstr("/assetsRes/effect/spine/menke"), HasSubstr(" is broken"))));
    EXPECT_THAT(log.lines(), Each(HasSubstr(own.path())));
}

TEST(OwnContent, AFolderWhereAFileOfOnesOwnShouldBeIsNamedOnceAndThePackagedFileServes) {
    const TempDir clean;
    const Shown packaged = tour(clean.path());

    const TempDir own;
    const std::string places[] = {"layouts/home/homeView.json", "assetsRes/res/ui/icon/scroll.png", "conf/heroes.json",
                                  "text/language_en.json", "text/language3_en.json"};
    // Writing a file beneath the place makes the place itself a folder, for example a folder
    // called heroes.json.
    for (const std::string& place : places) own.write(place + "/inside.txt", "a file in the folder");

    const LogCapture log;
    expectAsPackaged(tour(own.path()), packaged);

    EXPECT_THAT(log.missing(), IsEmpty());
    for (const std::string& place : places) {
        EXPECT_EQ(linesStarting(log, own.path(place) + " is a folder where a file should be"), 1) << place;
    }
    // With each place named once above, an equal total means that nothing else was logged.
    EXPECT_EQ(log.lines().size(), std::size(places));
}

/// Tells which file would be played.
struct ListeningDevice final : SoundDevice {
    void playEffect(const std::string& fullPath) override { played = fullPath; }
    void stopEffects() override {}
    void playMusic(const std::string& fullPath, bool) override { played = fullPath; }
    void stopMusic() override {}
    std::string played;
};

TEST(OwnContent, AFileOfOnesOwnFarLargerThanOneOfItsKindIsPassedOverFromItsSize) {
    // Each reads a packaged file as the game does and says what it found: with the file of one's own passed over, the
    // packaged one.
    using Read = std::function<std::string(Director&)>;
    const auto found = [](bool found) { return std::string(found ? "found" : "nothing"); };
    // Each reader turns what it loaded into text, so that results as different as a table's size
    // and a picture's pixels can be compared in one loop. A failed read comes out as one of a few
    // marks, such as "nothing" for a null pointer.
    const struct {
        std::string path;
        FileKind kind;
        Read read;
    } kinds[] = {
        {"text/language_en.json", FileKind::Texts, [](Director&) { return lang("activity.endtime", 5); }},
        {"conf/heroes.json", FileKind::Table, [](Director&) { return std::to_string(getConf("hero").size()); }},
        {"layouts/home/homeView.json", FileKind::Layout,
         [](Director& director) { return director.layouts().document("home.homeView").json(); }},
        {"assetsRes/res/ui/icon/scroll.png", FileKind::Picture,
         [](Director& director) {
             const TexturePtr picture = director.textures().load("assetsRes/res/ui/icon/scroll.png");
             return picture ? fmt::format("{} pixels", picture->image().pixels.size()) : "nothing";
         }},
        {"assetsRes/res/gameStickman/spine/bat.json", FileKind::Animation,
         [&](Director& director) {
             return found(director.animations().skeleton("assetsRes/res/gameStickman/spine/bat.json",
                                                         "assetsRes/res/gameStickman/spine/bat.atlas") != nullptr);
         }},
        {"assetsRes/res/gameStickman/spine/pumpkin.atlas", FileKind::Animation,
         [&](Director& director) {
             return found(director.animations().skeleton("assetsRes/res/gameStickman/spine/pumpkin.json",
                                                         "assetsRes/res/gameStickman/spine/pumpkin.atlas") != nullptr);
         }},
        {"assetsRes/particle/zjm_lizidiandian.plist", FileKind::Animation,
         [&](Director&) {
             return found(ParticleSystem::create("assetsRes/particle/zjm_lizidiandian.plist") != nullptr);
         }},
        {"general/dianj.mp3", FileKind::Sound,
         [](Director& director) {
             auto owned = std::make_unique<ListeningDevice>();
             // Audio takes over the device, so this reference is kept to ask it afterwards; it
             // holds only as long as audio lives.
             ListeningDevice& device = *owned;
             Audio audio(director.files(), std::move(owned));
             audio.playEffect("general/dianj.mp3");
             // Cuts off the folder in front and leaves general/dianj.mp3. When nothing was played,
             // rfind gives npos and adding 1 wraps to 0, so the empty string comes back and fails
             // the check of the packaged results.
             return device.played.substr(device.played.rfind("/general/") + 1);
         }},
        {"fonts/yellow.fnt", FileKind::Font,
         [&](Director& director) { return found(director.fonts().bitmapFont("fonts/yellow.fnt") != nullptr); }},
        {"gameui/outline.fsh", FileKind::Shader,
         [&](Director& director) {
             return found(director.shaders().fromFiles("gameui/outline.vsh", "gameui/outline.fsh") != nullptr);
         }},
    };
    const auto readAll = [&](Director& director) {
        std::vector<std::string> shown;
        for (const auto& kind : kinds) shown.push_back(kind.read(director));
        return shown;
    };
    std::vector<std::string> packaged;
    {
        // The block ends this game before the second is made. The text and table readers ignore
        // the director they are given, so nothing in the call tells them which game is meant.
        const Game game({.scenario = "veteran"});
        packaged = readAll(game.director());
    }
    // Guards the comparison further down: if a packaged read failed, both runs could give
    // "nothing" and agree.
    ASSERT_THAT(packaged, Each(testing::Not(testing::AnyOf("nothing", "0", "null", "")))) << "each reads a file";

    const TempDir own;
    // An empty file is stretched to one byte over its kind's limit. With a limit of 1000 bytes it
    // would hold 1001, the smallest size that is too large.
    for (const auto& kind : kinds)
        std::filesystem::resize_file(own.write(kind.path, ""), limitOf(kind.kind).mostBytes + 1);
    const LogCapture log;
    const Game game({.dataDir = own.path(), .scenario = "veteran"});
    const std::vector<std::string> shown = readAll(game.director());

    for (std::size_t index = 0; index < std::size(kinds); ++index) {
        const FileLimit& limit = limitOf(kinds[index].kind);
        const std::string file = own.path(kinds[index].path);
        SCOPED_TRACE(file);
        EXPECT_EQ(shown[index], packaged[index]);
        const std::string fault = fmt::format("it holds {} bytes, more than the {} that {} may hold",
                                              limit.mostBytes + 1, limit.mostBytes, limit.name);
        EXPECT_THAT(log.lines(), Contains(AllOf(testing::StartsWith(file), HasSubstr(fault))));
        // A skeleton's atlas is read once for the skeleton's check and once for its own.
        const long named = linesStarting(log, file);
        EXPECT_TRUE(named == 1 || (named == 2 && file.ends_with(".atlas"))) << named;
    }
}

/// The built-in server, whose figure files are what `figureFile` makes of the path and of what it would send.
class ServedFigures final : public Endpoint {
public:
    using FigureFile = std::function<std::string(std::string_view path, std::optional<std::string> served)>;

    explicit ServedFigures(FigureFile figureFile) : figureFile_(std::move(figureFile)) {}

    std::string answer(std::string_view request) override { return server_->answer(request); }
    std::optional<std::string> file(std::string_view path) override {
        std::optional<std::string> served = server_->file(path);
        // Other paths get the server's own answer. The function also sees an empty optional where
        // the server has nothing to send, and as it returns a plain string, a figure file is sent
        // even then.
        if (!path.starts_with("figures/")) return served;
        return figureFile_(path, std::move(served));
    }

private:
    FigureFile figureFile_;
    SteppedClocks clocks_;
    Random random_{1};
    // Members are set up in the order they are declared, and open is given the clocks and the
    // random source, so both have to stand above the server; they are also destroyed after it.
    std::unique_ptr<offline::Server> server_ = offline::Server::open({.scenario = "veteran"}, clocks_, random_).server;
};

/// What becomes of the figure of a hero that the package lacks, which `game` downloads from its server.
std::vector<FigureState> downloadFigure(Game& game) {
    std::vector<FigureState> states;
    const ServantVO* unpackaged = dorv().getProxy<ServantProxy>().getServantById(8).get();
    EXPECT_TRUE(unpackaged);
    // EXPECT_TRUE lets the function run on, and an ASSERT cannot be used where a value is
    // returned. A missing hero therefore leaves here with an empty list, which the callers'
    // ElementsAre rejects.
    if (!unpackaged) return states;
    // The states are written through a reference to the local list, so the download has to be over
    // when settle returns.
    UICommon::setMenKeDongHuaTEM(&game.canvas().add(), unpackaged, 1, false,
                                 [&](Node&, FigureState state) { states.push_back(state); });
    game.settle();
    return states;
}

TEST(OwnContent, ADownloadedFigureKeepsToOneLimitForAllItsFiles) {
    const LogCapture log;
    // Two answers of half the limit just fit and a third would pass it: with a limit of 100 bytes,
    // 50 and 50 fit and 150 do not. No file is too large by itself, so only a sum over the figure
    // can refuse them.
    ServedFigures line([](std::string_view, auto) { return std::string(kLargestFigureBytes / 2, '{'); });
    const LoopbackListener listener(line);
    // Declared last and so destroyed first: the client goes before the listener, and the listener
    // before the endpoint behind it.
    Game game({.serverUrl = listener.url()});

    EXPECT_THAT(downloadFigure(game), testing::ElementsAre(FigureState::DownloadFailed));
    std::uintmax_t kept = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(game.dir.path())) {
        if (file.is_regular_file() && file.path().string().find("servant8") != std::string::npos) {
            kept += file.file_size();
        }
    }
    EXPECT_LE(kept, kLargestFigureBytes);
    EXPECT_THAT(log.lines(), Contains(HasSubstr("not kept")));
}

TEST(OwnContent, ADownloadedFigureWhosePictureDeclaresTooManyPixelsIsNotShownAndNamed) {
    const LogCapture log;
    std::vector<std::string> pictures;
    ServedFigures line([&](std::string_view path, std::optional<std::string> served) {
        // The other files arrive as the server has them, so the picture is the one thing wrong
        // with the figure.
        if (!path.ends_with(".png")) return served.value_or("");
        pictures.emplace_back(path);
        return huge::png();
    });
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});

    EXPECT_THAT(downloadFigure(game), testing::ElementsAre(FigureState::DownloadFailed));
    // Asserted rather than expected, because front() on an empty list below would be undefined.
    ASSERT_THAT(pictures, testing::SizeIs(1));
    // Only the last part of the requested path is looked for, slash included, so the folder that
    // the log gives does not matter. The declared size comes to 2500 million pixels.
    EXPECT_THAT(log.lines(), Contains(AllOf(HasSubstr(pictures.front().substr(pictures.front().rfind('/'))),
                                            HasSubstr("declares 50000 x 50000 pixels"))));
}

}  // namespace
}  // namespace kingdom
