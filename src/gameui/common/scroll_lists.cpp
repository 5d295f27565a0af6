/*
 * Runs two kinds of unfolding list in a scroll view, and enlarges texts for a trial. showHideList
 * ties the tap targets to one shared DetailList, whose tap closes the open row, raises the rows
 * down to the tapped one and puts the single panel into the gap. upScrollList builds items from a
 * layout and returns a function through which OpenRowList opens or closes one of them by index.
 * Both states live in the handlers that share them and refer weakly to the view, so calls that
 * come after the view has gone do nothing.
 */
#include "gameui/common/scroll_lists.h"

#include <algorithm>
#include <utility>

#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "gameui/common/timers.h"
#include "gameui/kit/studio_item.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom::UICommon {
namespace {

constexpr float kTestEnlargement = 1.2f;

// Both lists shift their rows themselves, so a ListView has to leave the positions to them.
void placeByHand(ScrollView& view) {
    if (auto* list = dynamic_cast<ListView*>(&view)) list->placeItemsByHand();
}

bool isPart(const Node& node, ListPart::State state) {
    const auto* part = node.attachment<ListPart>();
    return part && part->state == state;
}

/// The state of `showHideList`, which the tap targets' handlers own.
struct DetailList {
    Weak<ScrollView> view;
    ShowCallBack showCallBack;
    float maxH = 0;
    float minH = 0;
    Size innerSize;
    // The view's children in order, the panel among them; row 1 is children[0].
    std::vector<Weak<Node>> children;
    Weak<Node> panel;
    std::optional<float> rowHeight;
    // Taken at the first opening and then kept, so that close lowers the rows by exactly what open
    // raised them, even if the panel's height changes in between.
    std::optional<float> panelHeight;
    std::optional<int> openRow;

    // With row 2 open, a tap on row 4 closes 2, opens 4 and reports 4; another tap on 4 closes it
    // and reports nothing.
    void tap(Widget& target) {
        const auto* mark = target.attachment<ListTarget>();
        if (!view || !mark) return;
        // Copied before the gate's term runs, because that is the screen's code and may remove the
        // view, which is why the view is checked again after it.
        const ListTarget tapped = *mark;
        if (const auto* gate = view->attachment<ListTerm>(); gate && gate->term && !gate->term()) return;
        if (!view) return;

        const std::optional<int> wasOpen = std::exchange(openRow, std::nullopt);
        if (wasOpen) close(*wasOpen);
        if (wasOpen == tapped.index) return;
        open(tapped.index);
        callHandler(showCallBack, tapped.data, target, tapped.index, target.name(), target.tag());
    }

    void raiseRows(int lastRow, float distance) const {
        for (int index = 0; index < lastRow; ++index) {
            if (Node* child = children[index].get()) child->setY(child->y() + distance);
        }
    }

    // With a panel 120 high, a row at y 300 goes up to 420 together with the rows before it, and
    // the panel takes y 300. The rows after it stay where they are.
    void open(int index) {
        Node* row = children[index - 1].get();
        if (!panel || !row) return;
        openRow = index;
        if (!panelHeight) panelHeight = panel->height();
        view->setInnerSize({innerSize.width, innerSize.height + *panelHeight});
        raiseRows(index, *panelHeight);
        panel->setPosition(row->x(), row->y() - *panelHeight);
        panel->setVisible(true);
        panel->ensureAttachment<ListPart>().last = row;

        // The panel is one of the children, hence the minus one. Five rows of 100 and a panel of
        // 120 make 620, so a view 600 high takes touches and one 700 high does not.
        const float length = rowHeight.value_or(row->height()) * static_cast<float>(children.size() - 1) + *panelHeight;
        view->setTouchEnabled(length >= view->height());
        keepInView(*row);
    }

    void keepInView(const Node& row) const {
        const float excess = row.worldPosition().y + row.height() - maxH;
        const float shortfall = minH - panel->worldPosition().y;
        // The upper limit wins if both are passed. A row whose top is at 1000 with maxH 950 shifts
        // the content by -50; a panel at 80 with minH 100 shifts it by 20.
        const float shift = excess > 0 ? -excess : std::max(0.0f, shortfall);
        if (shift != 0) view->setInnerPosition(view->innerPosition() + Vec2(0, shift));
    }

    void close(int index) const {
        view->setInnerSize(innerSize);
        raiseRows(index, -panelHeight.value_or(0));
        if (panel) panel->setVisible(false);
    }
};

/// The state of `upScrollList`.
struct OpenRowList {
    Weak<ScrollView> view;
    OpenRowOptions options;
    float itemLength = 0;
    float openLength = 0;  ///< of the layout's open part
    float innerLength = 0;
    std::vector<Weak<Node>> items;
    int openRow = 0;
    float gap = 0;  ///< after the open row

    float lengthOf(Size size) const { return options.isLandscape ? size.width : size.height; }
    Vec2 vector(float along, float across) const {
        return options.isLandscape ? Vec2(along, across) : Vec2(across, along);
    }

    void resizeInner() const {
        const Vec2 size = vector(innerLength + gap, options.isLandscape ? view->height() : view->width());
        view->setInnerSize({size.x, size.y});
    }

    void measure(std::size_t count) {
        const auto sample = StudioItem::create(options.itemName);
        itemLength = lengthOf(sample->contentSize());
        openLength = lengthOf(UITools::getChild(*sample, options.openName).contentSize());
        // Never shorter than the view, so a short list starts at the far end: three items of 100
        // in a view of 500 stand at 400, 300 and 200. addItem relies on this length.
        innerLength = std::max(lengthOf(view->contentSize()), itemLength * static_cast<float>(count));
        resizeInner();
    }

    Node& addItem() {
        Node& item = view->addChild(StudioItem::create(options.itemName));
        items.emplace_back(&item);
        // The gap plays no part here: an item added while a row is open comes after that row, and
        // those items are not shifted.
        item.setPosition(vector(innerLength - itemLength * static_cast<float>(items.size()), options.mid));
        return item;
    }

    bool refuseListPosition(int index, float givenLength) {
        // Counts the items built so far, so a row that still waits for its slice is refused.
        if (!view || index < 1 || index > std::ssize(items)) return false;
        const int oldRow = std::exchange(openRow, index == openRow ? 0 : index);
        const float oldGap = std::exchange(gap, openRow == 0 ? 0 : options.isDynamic ? givenLength : openLength);
        resizeInner();
        // The open row and those before it stand one gap further along than at first.
        for (int row = 1; row <= std::max(oldRow, openRow); ++row) {
            Node* item = items[row - 1].get();
            if (!item) continue;
            // Each row gives up the old gap and takes the new one. From row 2 to row 4 with a gap
            // of 80, rows 1 and 2 move by 0 and rows 3 and 4 by 80; closing row 4 moves all four
            // by -80.
            const float move = (row <= openRow ? gap : 0) - (row <= oldRow ? oldGap : 0);
            item->setPosition(item->position() + vector(move, 0));
            if (row == oldRow || row == openRow) UITools::getChild(*item, options.openName).setVisible(row == openRow);
        }
        return openRow != 0;
    }
};

}  // namespace

void showHideList(ScrollView* view, const std::vector<std::string>& openPool, ShowCallBack showCallBack, float maxH,
                  float minH, std::optional<int> showId) {
    if (!view) return;
    const auto list = std::make_shared<DetailList>(DetailList{.view = view,
                                                              .showCallBack = std::move(showCallBack),
                                                              .maxH = maxH,
                                                              .minH = minH,
                                                              .innerSize = view->innerSize()});
    placeByHand(*view);

    Widget* firstShown = nullptr;
    for (Node* child : view->children()) {
        list->children.emplace_back(child);
        if (isPart(*child, ListPart::State::Hide)) list->panel = child;
        if (!isPart(*child, ListPart::State::Open)) continue;
        if (!list->rowHeight) list->rowHeight = child->height();

        // Taken after the child was added, so it starts at 1, and children that are not rows count
        // as well.
        const int index = static_cast<int>(list->children.size());
        for (const std::string& path : openPool) {
            Widget* target = path == "box" ? dynamic_cast<Widget*>(child) : UITools::findChild<Widget>(*child, path);
            if (!target) continue;
            target->ensureAttachment<ListTarget>().index = index;
            target->setTouchEnabled(true);
            target->onClick([list, target] { list->tap(*target); });
            // showId needs "box" in openPool, since the row must itself be a target.
            if (target == child && index == showId) firstShown = target;
        }
    }
    // This waits for the end of the loop because open needs the panel, which may follow the row,
    // and the full number of children. Going through tap, it can be refused by the gate and is
    // reported like a touch.
    if (!firstShown) return;
    view->setInnerPosition(firstShown->position());
    list->tap(*firstShown);
}

RefuseListPosition upScrollList(ScrollView* view, std::size_t count, std::function<void(Node&, std::size_t)> setData,
                                OpenRowOptions options) {
    const auto list = std::make_shared<OpenRowList>(OpenRowList{.view = view, .options = std::move(options)});
    if (view) {
        placeByHand(*view);
        list->measure(count);
        const auto build = [list, setData = std::move(setData)](int position) {
            // Positions count from 1, the index for setData from 0.
            if (list->view) callHandler(setData, list->addItem(), static_cast<std::size_t>(position - 1));
        };
        const int length = static_cast<int>(count);
        if (const std::optional<std::string>& key = list->options.scheKey) {
            mScheduleScriptFunc(*view, *key, length, build);
        } else {
            for (int position = 1; position <= length; ++position) build(position);
        }
    }
    // The returned function keeps the state alive; for a null view it answers false.
    return [list](int index, float openSize) { return list->refuseListPosition(index, openSize); };
}

void test111111(Node* node) {
    if (!node) return;
    for (Node* child : node->children()) {
        test111111(child);
        auto* text = dynamic_cast<Text*>(child);
        if (!text || (text->childCount() == 0 && text->tag() <= 0)) continue;
        // Repeated calls add up: a size of 20 becomes 24, then 28.8.
        text->setFontSize(text->fontSize() * kTestEnlargement);
        text->setFontName("");
    }
}

}  // namespace kingdom::UICommon
