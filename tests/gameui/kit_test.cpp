/*
 * Checks the kit's widgets against small layouts, both by the state they end in and by the lines
 * they log. The fixture defines two layouts for each test: one is the panel, the other serves as
 * list item, tab button and covering panel. Tests that send touches or read world boxes hang their
 * widgets in the scene, since both depend on it.
 */
#include "engine/ui/layout_library.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "gameui/kit/panel_ui.h"
#include "gameui/kit/rich_label.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/tab_fm.h"
#include "gameui/kit/tools.h"
#include "support/engine/stage_test.h"

namespace kingdom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class KitTest : public StageTest {
protected:
    KitTest() {
        director.layouts().define("view", R"({"children": [
            {"name": "top", "pos": [0, 1000], "size": 100, "event": "help", "children": [
                {"children": [{"name": "title", "text": "Top"}]}]},
            {"name": "rows", "type": "list", "size": [300, 200]},
            {"name": "title", "text": "Main"}]})");
        director.layouts().define("row", R"({"size": [80, 80], "event": "pick", "children": [{"name": "on"}]})");
    }
};

TEST_F(KitTest, PanelFindsChildrenAndStandsInForMissingOnes) {
    PanelUI stu("view");
    EXPECT_EQ(stu.getChild<Text>("title").string(), "Main");
    EXPECT_EQ(stu.getChild<Text>("top/title").string(), "Top");
    EXPECT_EQ(stu.findChild("rows/title"), nullptr);
    EXPECT_THAT(log.lines(), IsEmpty());

    stu.getChild<Text>("top/absent").setString("kept");
    EXPECT_EQ(stu.getChild<Text>("top/absent").string(), "kept");
    stu.getChild<ListView>("title").removeAllChildren();
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("top/absent"), HasSubstr("another type")));
}

TEST_F(KitTest, PanelHearsTheEventsOfItsControlsAndOfItemsAddedLater) {
    auto& stu = scene().add<PanelUI>("view");
    std::vector<std::string> heard;
    stu.addEvent("help", [&] { heard.push_back("replaced"); });
    stu.addEvent("help", [&](Widget& sender) { heard.push_back(sender.name()); });
    stu.addEvent("pick", [&](Widget& sender) {
        heard.push_back(sender.name());
        stu.removeFromParent();
    });
    const Widget& row = stu.getChild("rows").addChild(StudioItem::create("row"));
    step();

    tap(stu.getChild("top"));
    EXPECT_TRUE(stu.fireEvent("help"));
    EXPECT_FALSE(stu.fireEvent("unbound"));
    auto& cover = scene().add<PanelUI>("row", true);
    tap(row);
    cover.removeFromParent();
    tap(row);
    // The second binding of "help" took the place of the first. The tap and fireEvent each give
    // one "top", the covered tap on the row adds nothing, and the tap after the cover is gone
    // gives "box".
    EXPECT_THAT(heard, ElementsAre("top", "top", "box"));
}

TEST_F(KitTest, TabBarShowsOnePageAndEndsWithItsOwner) {
    auto tabs = std::make_unique<TabFM>();
    std::vector<int> cuts;
    tabs->onCut([&](int position) { cuts.push_back(position); });
    Widget& first = scene().addChild(StudioItem::create("row"));
    Widget& second = scene().addChild(StudioItem::create("row"));
    second.setX(100);
    Node& page = scene().add();
    tabs->addBtn(first, &page);
    tabs->addBtn(second);

    tabs->cut(1);
    tap(first);
    tabs->cut(3);
    EXPECT_TRUE(page.isVisible() && !second.childByName("on")->isVisible());
    tap(second);
    EXPECT_TRUE(!page.isVisible() && second.childByName("on")->isVisible());
    tabs->cut(2);
    tabs.reset();
    tap(first);
    // Positions count from 1. After cut(1), neither a tap on the open tab nor cut(3), past the two
    // buttons, is reported. The tap on the second button gives 2, and cut(2) gives 2 again
    // although that tab is already open.
    EXPECT_THAT(cuts, ElementsAre(1, 2, 2));
}

TEST_F(KitTest, LayoutBoxFillsCellsFromTheTopLeft) {
    auto& list = scene().add<PanelUI>("view").getChild<ListView>("rows");
    for (int item = 0; item < 5; ++item) list.addChild(StudioItem::create("row"));
    tools::layoutBox(list, 128, 100);
    step();
    // 300 / 128 leaves room for two columns, so five items need three rows of 100. Item 4 starts
    // the third row: x is half a cell, 64, and y is 200 - 250 = -50, measured down from the list's
    // top edge.
    EXPECT_EQ(list.innerSize(), Size(300, 300));
    EXPECT_EQ(list.childAt(1).worldBox().center(), Vec2(192, 150));
    EXPECT_EQ(list.childAt(4).worldBox().center(), Vec2(64, -50));

    list.setDirection(ScrollDirection::Horizontal);
    tools::layoutBox(list, 128, 210);
    // A cell of 210 is taller than the list's 200, yet one row is kept, and five columns of 128
    // make 640. Centres lie 105 below the top, at 95.
    EXPECT_EQ(list.innerSize(), Size(640, 200));
    EXPECT_EQ(list.childAt(4).worldBox().center(), Vec2(576, 95));

    tools::layoutBox(list, 400, 0);
    EXPECT_EQ(list.innerSize().width, 400) << "any number of cells without a height fit one column";
}

TEST_F(KitTest, RichLabelNestsBlocksAndShowsPictures) {
    // The picture must exist before the label asks for it, or a line would be logged. Its 80
    // pixels at scale 0.5 also give the label's height of 40.
    writePicture("res/emoji/5.png", Image(80, 80, kWhite));
    RichLabel label({.fontName = "serif", .fontSize = 20, .fontColor = kBlack});
    label.setString(
        "<div outline=2,#423727>a<div fontcolor=#F44419 fontSize=30 fontName=bold>b<div fontName=def>c</div></div>d"
        "</div><img src='res/emoji/5.png' scale=0.5 /><img src=res/emoji/5.png scale=0.25/>");

    const TextStyle outer{"serif", 20, kBlack, 2, Color::hex(0x423727)};
    const TextStyle inner{"bold", 30, Color::hex(0xF44419), 2, outer.outlineColor};
    // "def" brings back the label's own font, while size, colour and outline still come from the
    // blocks around it.
    const TextStyle innermost{"serif", 30, inner.color, 2, outer.outlineColor};
    EXPECT_TRUE(label.elements() == (std::vector<RichElement>{{"a", outer},
                                                              {"b", inner},
                                                              {"c", innermost},
                                                              {"d", outer},
                                                              {.image = "res/emoji/5.png", .imageScale = 0.5},
                                                              {.image = "res/emoji/5.png", .imageScale = 0.25}}));
    EXPECT_EQ(label.getSize().height, 40);
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(KitTest, RichLabelShowsEscapedTextAsTypedAndSurvivesBadMarkup) {
    RichLabel label;
    const std::string typed = "</div><img src=x.png/> &lt; <3 &";
    label.setString("<div>" + escapeMarkup(typed) + "</div>1 < 2 <b>");
    EXPECT_EQ(label.shownText(), typed + "1 < 2 <b>");
    EXPECT_THAT(log.lines(), IsEmpty());

    for (const char* markup :
         {"<div>x", "x</div></div>", "<div fontcolor=red fontSize=1e99>x</div>", "<img>x", "<img src='absent.png'>x"}) {
        log.clear();
        label.setString(markup);
        EXPECT_EQ(label.shownText(), "x");
        // One line per markup, even where two things are wrong, such as two stray closing tags or
        // a bad colour beside a bad size.
        EXPECT_EQ(log.lines().size(), 1u) << markup;
    }
}

}  // namespace
}  // namespace kingdom
