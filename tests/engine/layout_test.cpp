/*
 * Builds widgets from JSON layouts and checks their places, merged styles and includes, and the
 * log lines that faults leave. Small layouts are defined in memory under one test name, while
 * others are written to the user folder, where they take precedence over the packaged files. A
 * faulty layout must still yield a widget, so the tests look at both the result and the log. The
 * last test goes through the packaged layouts and styles themselves.
 */
#include <filesystem>

#include "base/file_io.h"
#include "base/paths.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_library.h"
#include "engine/ui/list_view.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class LayoutTest : public StageTest {
protected:
    // The expected boxes below are worked out for a canvas of 750 x 1624.
    LayoutTest() : StageTest({750, 1624}) {}

    // Defines the same name anew on each call, so a test can load many layouts in turn. The scene
    // owns the widget returned.
    Widget& load(std::string_view json) {
        director.layouts().define("test.view", json);
        return scene().addChild(director.layouts().create("test.view"));
    }
};

TEST_F(LayoutTest, PlacesNodesByTheParentsEdges) {
    const Widget& root = load(R"({"children": [
        {"name": "bar", "at": "top", "pos": [0, -10], "size": ["100%-50", 100], "children": [
            {"name": "icon", "type": "node", "pos": ["25%", "50% + 5"], "size": 40}]},
        {"name": "list", "type": "list", "size": [200, 300], "align": "left", "children": [
            {"size": [50, 200]}, {"name": "second", "size": ["50%", 200]}]}]})");
    // The width is 750 - 50 = 700, centred at x = 25. The top edge is at 1624 - 10 = 1614, so the
    // lower edge is at 1514.
    EXPECT_EQ(root.findDescendant("bar")->worldBox(), Rect(25, 1514, 700, 100));
    // The position gives the icon's middle: 25% of 700 is 175 and 50% of 100 plus 5 is 55, so it
    // stands at (200, 1569) and its 40 x 40 box starts 20 less each way.
    EXPECT_EQ(root.findDescendant("icon")->worldBox(), Rect(180, 1549, 40, 40));
    // The list places its items during a step. The first item fills 300 down to 100, so the second
    // runs from 100 to -100.
    step();
    EXPECT_EQ(root.findDescendant("second")->worldBox(), Rect(0, -100, 100, 200));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(LayoutTest, KeepsClearOfTheInsets) {
    Director notched(clocks, random, {.insets = {.top = 80, .bottom = 30}, .userDir = dir.path()});
    notched.layouts().define("safe", R"({"pos": [0, "bottom"], "size": ["100%", "100%-top-bottom"]})");
    // This separate Director does not share the fixture's tall canvas: its height is 1334, and
    // 1334 - 80 - 30 = 1224.
    EXPECT_EQ(notched.layouts().create("safe")->boundingBox(), Rect(0, 30, 750, 1224));
}

TEST_F(LayoutTest, MergesStylesIncludesAndOverrides) {
    // The prefix makes the translated texts long enough to overflow the button unless its title is
    // fitted.
    director.layouts().setTranslator([](std::string_view key) { return "A long text for " + std::string(key); });
    dir.write("layouts/common/card.json", R"({"size": [100, 100], "styles": {"big": {"style": "ink", "fontSize": 40}},
        "children": [{"name": "title", "style": "big", "key": "card", "at": "top"},
                     {"name": "ok", "style": ["button", "bad"], "key": "ok", "size": [150, 70]}]})");
    // The dotted and the slashed name must both reach the same card file.
    const Widget& root = load(R"({"children": [
        {"name": "plain", "include": "common.card"},
        {"name": "own", "include": "common/card", "size": [300, 200], "set": {"title": {"text": "Own"}},
         "children": [{"name": "extra"}]}]})");

    const Node& own = *root.childByName("own");
    const Text& title = *own.childByName<Text>("title");
    EXPECT_EQ(title.string(), "Own");
    // The place follows the overriding size of 300 x 200, not the card's own 100 x 100: half the
    // width, at the top edge.
    EXPECT_EQ(title.position(), Vec2(150, 200));
    // The size comes from the card's "big" style and the colour from "ink", on which it builds.
    EXPECT_EQ(title.style(), (TextStyle{.fontSize = 40, .color = Color::hex(0x4a2c17)}));
    // Children given beside an include are added after the included ones, here at index 2 behind
    // the title and the button.
    EXPECT_EQ(own.childAt(2).name(), "extra");
    EXPECT_EQ(root.childByName("plain")->childByName("title")->shownText(), "A long text for card");

    const Button& ok = *own.childByName<Button>("ok");
    EXPECT_EQ(ok.title().textColor(), Color::hex(0xb3261e));
    EXPECT_LT(ok.title().width(), 150);
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(LayoutTest, ABadLayoutGivesOneLineThatNamesIt) {
    // Pairs a layout with a piece of the expected message. Some hold two faults, such as the
    // unknown types "dial" and "knob", yet must give a single line. In "a: b:" the names lead down
    // to the faulty node.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"children": [)", "parse error"},
        {R"([1])", "must be an object"},
        {R"({"children": [{"name": "a", "children": [{"name": "b", "colour": 1, "x": 2}]}]})", "a: b: there is no"},
        {R"({"size": ["50%%", 1e300]})", "\"size\" must be"},
        {R"({"children": [{"type": "dial"}, {"type": "knob"}]})", "dial"},
        {R"({"style": "plaid"})", "plaid"},
        {R"({"set": {"title": {"z": 1}, "titel": {"z": 1}}, "children": [{"name": "title"}]})", "titel"},
        {R"({"style": "a", "styles": {"a": {"style": ["a", "a"]}}})", "refer to themselves"},
        {R"({"children": [{"include": "test.view"}, {"include": "test.view"}]})", "includes itself"},
    };
    for (const auto& [json, fault] : cases) {
        log.clear();
        load(json);
        EXPECT_THAT(log.lines(), ElementsAre(AllOf(HasSubstr("test.view"), HasSubstr(fault)))) << json;
        EXPECT_EQ(log.missing(), log.lines()) << "a strict run must fail on " << json;
    }

    log.clear();
    // An unknown name gives an empty widget rather than null, and asking twice logs it once.
    EXPECT_EQ(director.layouts().create("no.such")->childCount(), 0u);
    director.layouts().create("no.such");
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("no.such")));
}

TEST_F(LayoutTest, AnOwnLayoutThatCannotBeReadGivesWayToThePackagedOne) {
    const std::string path = "layouts/home/homeView.json";
    const std::string packaged = readFile(packagedDataDir() + "/" + path).value();
    // The packaged child count is taken before an own file exists, as the measure for each
    // fallback below.
    const std::size_t packagedChildren = LayoutLibrary(director.files()).create("home.homeView")->childCount();
    ASSERT_GT(packagedChildren, 0u);
    // Covers a file cut in half, an empty one, a wrong top-level type, an unknown key and an
    // object with nothing in it. All of these count as broken.
    for (const std::string& own : {packaged.substr(0, packaged.size() / 2), std::string(), std::string("[1]"),
                                   std::string(R"({"children": [{"colour": 1}]})"), std::string("{}")}) {
        log.clear();
        writeFile(path, own);
        // A new library for each read ensures that nothing loaded by an earlier one can answer.
        EXPECT_EQ(LayoutLibrary(director.files()).create("home.homeView")->childCount(), packagedChildren) << own;
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(dir.path(path) + " is broken"))) << own;
        // Unlike a fault in a defined layout, a broken own file has a packaged one to stand in, so
        // it is logged but not counted as missing.
        EXPECT_THAT(log.missing(), IsEmpty());
    }

    writeFile(path, R"({"children": [{"name": "mine"}]})");
    EXPECT_EQ(LayoutLibrary(director.files()).create("home.homeView")->childCount(), 1u);
}

TEST_F(LayoutTest, EveryShippedLayoutAndStyleLoadsCleanly) {
    const std::filesystem::path folder = packagedDataDir() + "/layouts";
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (file.path().extension() != ".json") continue;
        // Turns a path such as layouts/home/homeView.json into the name home/homeView.
        director.layouts().create(file.path().lexically_relative(folder).replace_extension().string());
    }
    // Loads each style by itself, so that one no layout refers to is checked as well.
    for (const auto& [name, style] : director.layouts().document("styles")["styles"].fields()) {
        load(fmt::format(R"({{"style": "{}"}})", name));
    }
    EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace kingdom
