/*
 * Turns a layout's description into a tree of nodes, from the root down. For each node the builder
 * gathers an ordered list of objects that may give properties, and a lookup takes the first that
 * holds the name. The type then picks a function that makes the node and sets up what is special
 * to it, before the shared properties and the children follow. The children come last because
 * their lengths are measured against the size that the set-up gave the node. Overrides, the node
 * budget and the fault flag are shared by the whole recursion.
 */
#include "engine/ui/layout_builder.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/number.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout_format.h"
#include "engine/ui/layout_library.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/progress.h"

namespace kingdom {

namespace {

// Styles and includes can refer to themselves, or multiply without end.
constexpr int kMaxDepth = 32;
// Counted over the whole build, not per parent; the root itself is not counted.
constexpr int kMaxNodes = 5000;
// Per node. It ends the gathering for a style that names itself.
constexpr std::size_t kMaxSources = 32;

/// An object that gives a node properties, with the document whose styles it may name.
struct Source {
    ValueView object;
    ValueView document;
};

/// One entry of a "set": changes for the nodes of that name below.
struct Override {
    std::string_view name;
    Source changes;
    // Stays set once some node below has taken the changes; an entry that is still unset when its
    // level ends is reported.
    bool matched = false;
};

/// One node's properties: its overrides, its own, its styles' and those of the layout it includes, in that order.
struct Properties {
    LayoutLibrary& library;
    Size parentSize;
    std::vector<Source> sources;

    // The first source that holds the name wins with its whole value; lists and objects from
    // several sources are not merged.
    ValueView operator[](std::string_view name) const {
        for (const Source& source : sources) {
            if (const ValueView value = source.object[name]; value.exists()) return value;
        }
        return {};
    }

    std::string_view text(std::string_view name) const { return (*this)[name].text().value_or(""); }
    bool flag(std::string_view name, bool fallback = false) const { return (*this)[name].flagOr(fallback); }
    float number(std::string_view name, float fallback = 0) const {
        return readNumber((*this)[name]).value_or(fallback);
    }
    std::optional<Vec2> lengths(std::string_view name) const {
        // Percentages are of the parent's width for x and of its height for y.
        return readLengths((*this)[name], parentSize, Director::current().insets());
    }
    std::optional<Size> size(std::string_view name) const {
        const std::optional<Vec2> sides = lengths(name);
        // A sum such as "10-40" can come out negative, and a size is then held at 0.
        return sides ? std::optional(Size(std::max(0.0f, sides->x), std::max(0.0f, sides->y))) : std::nullopt;
    }
};

/// The first source that has "key" or "text" decides.
std::string wordsOf(const Properties& properties) {
    // Goes source by source, so that an override's "text" beats the node's own "key". Looking up
    // "key" through all sources first would let the key win.
    for (const Source& source : properties.sources) {
        if (const auto key = source.object["key"].text()) return properties.library.translate(*key);
        if (const auto text = source.object["text"].text()) return std::string(*text);
    }
    return {};
}

// The given style supplies the font size and the colours where no source has them. The font, the
// outline's width and the shadow's offset do not fall back to it: they become empty or 0.
TextStyle textStyleOf(const Properties& properties, TextStyle style = {}) {
    style.font = properties.text("font");
    style.fontSize = properties.number("fontSize", style.fontSize);
    style.color = readColor(properties["color"]).value_or(style.color);
    const ValueView outline = properties["outline"];
    style.outlineColor = readColor(outline[0]).value_or(style.outlineColor);
    style.outlineSize = readNumber(outline[1]).value_or(0);
    const ValueView shadow = properties["shadow"];
    style.shadowColor = readColor(shadow[0]).value_or(style.shadowColor);
    style.shadowOffset = {readNumber(shadow[1]).value_or(0), readNumber(shadow[2]).value_or(0)};
    return style;
}

/// A single length limits the width only.
std::optional<Size> fitOf(const Properties& properties) {
    // In a parent 300 wide, "50%" gives 150 by 0 and ["50%", 40] gives 150 by 40. The value true
    // is no length and gives an empty size below; false gives no limit at all.
    std::optional<Size> limit = properties.size("fit");
    if (limit && !properties["fit"].isList()) limit->height = 0;
    return properties.flag("fit") ? Size{} : limit;
}

CapInsets capInsetsOf(const Properties& properties) {
    const ValueView slice = properties["slice"];
    if (!slice.isSet()) return std::nullopt;
    if (slice.flag()) return kSliceInThirds;
    // A single number serves for all four sides; a list is read as left, top, right, bottom.
    const auto inset = [slice](std::size_t side) {
        return readNumber(slice.isList() ? slice[side] : slice).value_or(0);
    };
    const Size picture = loadPicture(properties.text("image")).size();
    // The rectangle is the part between the insets: a picture of 60 by 40 with [5, 10, 15, 20]
    // gives x 5, y 10, width 40 and height 10.
    return Rect(inset(0), inset(1), picture.width - inset(0) - inset(2), picture.height - inset(1) - inset(3));
}

/// The start, middle or end for a fraction of 0, a half or 1.
template <class Align>
Align alignOf(float fraction) {
    // Relies on the enumerators of Align being numbered 0, 1 and 2 from start to end. Just an
    // exact half is the middle, so 0.4 gives the start.
    return static_cast<Align>(fraction < 0.5f ? 0 : fraction == 0.5f ? 1 : 2);
}

Vec2 anchorOf(const Properties& properties, Vec2 fallback) {
    // Without an "anchor" the node is held by the same point that "at" names: "top-right" puts its
    // own top right corner on the parent's.
    return readPlace(properties["anchor"]).value_or(readPlace(properties["at"]).value_or(fallback));
}

void setUp(Widget& widget, const Properties& properties) {
    widget.setContentSize(properties.size("size").value_or(Size{}));
}

void setUp(Layout& layout, const Properties& properties) {
    // Unlike a plain widget, which starts with an empty size, a panel without a "size" fills its
    // parent.
    layout.setContentSize(properties.size("size").value_or(properties.parentSize));
    layout.setBackgroundColor(readColor(properties["background"]).value_or(kTransparent));
    layout.setBackgroundImage(properties.text("image"), capInsetsOf(properties));
}

void setUp(ImageView& image, const Properties& properties) {
    image.loadTexture(properties.text("image"));
    image.setCapInsets(capInsetsOf(properties));
    image.setKeepsAspect(properties.flag("contain"));
    // Set after the picture is loaded, and left alone without a "size".
    if (const auto size = properties.size("size")) image.setContentSize(*size);
}

void setUp(Sprite& sprite, const Properties& properties) {
    sprite.setFrame(loadPicture(properties.text("image")));
    if (const auto size = properties.size("size")) sprite.setContentSize(*size);
}

void setUp(Text& text, const Properties& properties) {
    // Text without an "align" follows its anchor, so one held at its right edge also ends its
    // lines there. The text's own anchor is still the default here, as place() runs later.
    const Vec2 align = readPlace(properties["align"]).value_or(anchorOf(properties, text.anchor()));
    text.setHorizontalAlignment(alignOf<HAlign>(align.x));
    // Places count upwards from the bottom, but the vertical alignments start at the top: "top"
    // has y 1, which becomes 0, the first of them.
    text.setVerticalAlignment(alignOf<VAlign>(1 - align.y));
    text.setStyle(textStyleOf(properties));
    text.setLineHeight(properties.number("lineHeight"));
    text.setContentSize(properties.size("size").value_or(Size{}));
    text.setFit(fitOf(properties));
    text.setString(wordsOf(properties));
}

void setUp(Button& button, const Properties& properties) {
    // The cast picks the overload of the base; without it this function would call itself without
    // end.
    setUp(static_cast<ImageView&>(button), properties);
    button.loadTexturePressed(properties.text("pressed"));
    button.loadTextureDisabled(properties.text("disabled"));
    button.title().setStyle(textStyleOf(properties));
    button.title().setPosition(properties.lengths("titlePos").value_or(Vec2{}));
    // Without a "fit" the button fits its title. A length such as 120 counts as false here and
    // limits the title itself in the next step.
    button.setFitsTitle(properties["fit"].exists() ? properties.flag("fit") : true);
    if (properties.size("fit")) button.title().setFit(fitOf(properties));
    button.setTitleText(wordsOf(properties));
}

void setUp(CheckBox& box, const Properties& properties) {
    setUp(static_cast<ImageView&>(box), properties);
    box.loadTextureMark(properties.text("mark"));
    box.setSelected(properties.flag("selected"));
}

void setUp(Progress& progress, const Properties& properties) {
    setUp(static_cast<ImageView&>(progress), properties);
    // A bar that says nothing is full.
    progress.setPercent(properties.number("percent", 100));
    progress.setReversed(properties.flag("reversed"));
}

void setUp(EditBox& box, const Properties& properties) {
    setUp(static_cast<Layout&>(box), properties);
    // The box's present style is passed in, so its font size and colours stay where the layout
    // names none.
    box.setStyle(textStyleOf(properties, box.style()));
    box.setPlaceholder(wordsOf(properties));
    box.setPlaceholderColor(readColor(properties["placeholderColor"]).value_or(box.placeholderColor()));
    // Held at 0 first, since converting a negative float to an unsigned type is undefined.
    box.setMaxLength(static_cast<std::size_t>(std::max(0.0f, properties.number("maxLength"))));
    box.setSingleLine(properties.flag("singleLine"));
}

void setUp(ScrollView& view, const Properties& properties) {
    setUp(static_cast<Layout&>(view), properties);
    const std::string_view direction = properties.text("direction");
    // "vertical", or no direction, leaves the view as it was constructed.
    if (direction == "horizontal") view.setDirection(ScrollDirection::Horizontal);
    if (direction == "both") view.setDirection(ScrollDirection::Both);
    if (direction == "none") view.setDirection(ScrollDirection::None);
    view.setBounceEnabled(properties.flag("bounce", view.isBounceEnabled()));
    view.setScrollBarEnabled(properties.flag("scrollBar"));
    // Measured against the view's own size, so the panel's set-up must have run before. In a view
    // of 300 by 400, ["100%", "200%"] gives 300 by 800.
    const Vec2 inner = readLengths(properties["inner"], view.contentSize()).value_or(Vec2{});
    view.setInnerSize({inner.x, inner.y});
}

void setUp(ListView& list, const Properties& properties) {
    setUp(static_cast<ScrollView&>(list), properties);
    list.setSpacing(properties.number("spacing"));
    const Vec2 align = readPlace(properties["align"]).value_or(kAnchorCenter);
    // Gravity works across the scroll direction, so the direction must be set by now. "top" is the
    // place (0.5, 1): a horizontal list gets 0, the first gravity, and a vertical one gets a half,
    // the middle.
    list.setGravity(
        alignOf<ListView::Gravity>(list.direction() == ScrollDirection::Horizontal ? 1 - align.y : align.x));
}

template <class Kind>
std::unique_ptr<Node> make(const Properties& properties) {
    auto node = std::make_unique<Kind>();
    // Overload resolution takes the set-up of the nearest base class, so a kind without one of its
    // own, such as PageView, still gets its base's.
    setUp(*node, properties);
    return node;
}

struct NodeType {
    std::string_view name;
    std::unique_ptr<Node> (*make)(const Properties&);
};

// A new kind needs an entry here and, where its base's set-up is not enough, an overload of setUp
// above make().
constexpr NodeType kNodeTypes[] = {
    {"panel", make<Layout>},   {"image", make<ImageView>},     {"text", make<Text>},         {"button", make<Button>},
    {"node", make<Widget>},    {"sprite", make<Sprite>},       {"checkBox", make<CheckBox>}, {"bar", make<LoadingBar>},
    {"edit", make<EditBox>},   {"ring", make<RadialProgress>}, {"scroll", make<ScrollView>}, {"list", make<ListView>},
    {"pages", make<PageView>},
};

std::string_view typeOf(const Properties& properties) {
    // The lookups cover all sources, so a style or an included layout can decide the type. With
    // both "image" and "text" but no "type" the node is an image.
    if (const auto type = properties["type"].text()) return *type;
    if (properties["image"].exists()) return "image";
    return properties["key"].exists() || properties["text"].exists() ? "text" : "panel";
}

void place(Node& node, const Properties& properties) {
    const Vec2 at = readPlace(properties["at"]).value_or(Vec2{});
    const Vec2 origin(at.x * properties.parentSize.width, at.y * properties.parentSize.height);
    node.setAnchor(anchorOf(properties, node.anchor()));
    // "at" gives the starting point and "pos" the distance from it: in a parent of 400 by 300,
    // "top-right" with [-10, -20] gives (390, 280).
    node.setPosition(origin + properties.lengths("pos").value_or(Vec2{}));
    const Vec2 scale = readLengths(properties["scale"]).value_or(Vec2(1, 1));
    node.setScale(scale.x, scale.y);
    node.setRotation(properties.number("rotation"));
    node.setFlippedX(properties.flag("flipX"));
    node.setFlippedY(properties.flag("flipY"));
    node.setZOrder(toInt(properties.number("z")));
}

void dress(Node& node, const Properties& properties) {
    node.setName(properties.text("name"));
    node.setTag(properties["tag"].intOr(node.tag()));
    node.setVisible(properties.flag("visible", true));
    node.setColor(readColor(properties["tint"]).value_or(kWhite));
    node.setOpacity(properties.number("opacity", kOpaque));
    // A panel fades with all that it holds, but an invisible hit button hides nothing.
    node.setCascadeOpacity(node.opacity() > 0);
    node.setGray(properties.flag("gray"));
    node.setClipping(properties.flag("clip", node.isClipping()));

    auto* widget = dynamic_cast<Widget*>(&node);
    // A node that is no widget takes no events or touches, so it is finished here.
    if (!widget) return;
    widget->setEventName(properties.text("event"));
    // Naming an event makes a widget touchable unless "touch" says otherwise. The event name has
    // to be set first, because it is read back here.
    widget->setTouchEnabled(properties.flag("touch", widget->isTouchEnabled() || !widget->eventName().empty()));
    widget->setSwallowTouches(properties.flag("swallow", true));
}

class Builder {
public:
    // Holds the library by reference and the name as a view, so both must outlive the builder.
    Builder(LayoutLibrary& library, std::string_view name) : library_(library), name_(name) {}

    std::unique_ptr<Node> build(const Source& own, Size parentSize, int depth) {
        Properties properties{library_, parentSize, {}};
        // Overrides are matched against the name in the node's own object, not one from a style or
        // an include, as those are gathered later.
        const std::string_view name = own.object["name"].text().value_or("");
        // The outermost overrides stand first and are gathered first, so the layout that includes
        // others has the last word. An entry may match several nodes.
        for (Override& entry : overrides_) {
            if (entry.name != name) continue;
            entry.matched = true;
            gather(properties, entry.changes);
        }
        gather(properties, own);

        std::unique_ptr<Node> node = makeNode(properties, depth == 0);
        // Needs the node to be set up already: its present anchor is the fallback.
        place(*node, properties);
        dress(*node, properties);
        addChildren(*node, properties, depth);
        return node;
    }

private:
    // Adds the source itself, then its styles with whatever they name in turn, then the included
    // layout. This order is the order of precedence, so a node's own value hides its style's.
    void gather(Properties& properties, const Source& source) {
        if (!source.object.isObject()) return;
        if (properties.sources.size() == kMaxSources) return fail("its styles or includes refer to themselves");
        properties.sources.push_back(source);

        const ValueView style = source.object["style"];
        if (const auto name = style.text()) gatherStyle(properties, *name, source.document);
        // Walked from the end so that the last name wins: with ["base", "red"] the colour of "red"
        // is found before that of "base".
        for (std::size_t index = style.size(); index > 0; --index) {
            gatherStyle(properties, style[index - 1].text().value_or(""), source.document);
        }
        if (const auto included = source.object["include"].text()) {
            const ValueView document = library_.document(*included);
            // The included layout becomes its own document, so that the style names inside it are
            // looked up in its own "styles" first.
            gather(properties, {document, document});
        }
    }

    void gatherStyle(Properties& properties, std::string_view name, ValueView document) {
        const ValueView own = document["styles"][name];
        // The document's own style hides a shared one of the same name. A shared style carries no
        // document, so the names it uses itself are looked up among the shared styles.
        const Source style = own.exists() ? Source{own, document} : Source{library_.sharedStyle(name), {}};
        if (!style.object.exists()) fail(fmt::format("there is no style \"{}\"", name));
        // An absent style is no object, so after the fault this call adds nothing.
        gather(properties, style);
    }

    std::unique_ptr<Node> makeNode(const Properties& properties, bool isRoot) {
        std::string_view type = typeOf(properties);
        if (isRoot && type == "sprite") type = "image";  // a root is a widget
        for (const NodeType& known : kNodeTypes) {
            if (known.name == type) return known.make(properties);
        }
        fail(fmt::format("there is no type \"{}\"", type));
        // An unknown type still gives a panel, so that the node's children are built and the
        // caller gets a node.
        return make<Layout>(properties);
    }

    void addChildren(Node& node, const Properties& properties, int depth) {
        // The entries added from here on hold for the nodes below this one and are taken off again
        // at the end.
        const std::size_t outerOverrides = overrides_.size();
        for (const Source& source : properties.sources) {
            for (const auto& [name, changes] : source.object["set"].fields()) {
                overrides_.push_back({name, {changes, source.document}});
            }
        }

        auto* scrollView = dynamic_cast<ScrollView*>(&node);
        // Children of a scroll view are placed within its scrolled area, so their "100%" is of the
        // inner size and not of the visible box.
        const Size room = scrollView ? scrollView->innerSize() : node.contentSize();
        // Backwards, so that children from an included layout come first and the node's own follow
        // them.
        for (auto source = properties.sources.rbegin(); source != properties.sources.rend(); ++source) {
            for (const ValueView child : source->object["children"].items()) {
                // Emptying the shared budget ends the whole build and not just this branch: the
                // levels above find it at 0 and add no further children either.
                if (depth == kMaxDepth) nodesLeft_ = 0;
                if (nodesLeft_ == 0) break;
                --nodesLeft_;
                node.addChild(build({child, source->document}, room, depth + 1));
            }
        }
        // Reported before the unmatched overrides. A build cut short can leave overrides
        // unmatched, and that would otherwise be logged in place of the real cause, as only the
        // first fault is.
        if (nodesLeft_ == 0) fail("it includes itself or holds too many nodes");
        for (; overrides_.size() > outerOverrides; overrides_.pop_back()) {
            const Override& entry = overrides_.back();
            if (!entry.matched) fail(fmt::format("there is no node \"{}\" to set", entry.name));
        }
    }

    void fail(std::string_view fault) {
        // Logs the first fault of a build and drops the later ones, which often follow from it.
        if (!std::exchange(failed_, true)) logMissing("layout {}: {}", name_, fault);
    }

    LayoutLibrary& library_;
    std::string_view name_;
    std::vector<Override> overrides_;  // of the nodes being built, the outermost first
    int nodesLeft_ = kMaxNodes;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Widget> buildLayout(LayoutLibrary& library, std::string_view name, Size parentSize) {
    const ValueView document = library.document(name);
    // With an absent document no source is gathered, so each property takes its default and the
    // root is an empty panel of the parent's size.
    std::unique_ptr<Node> root = Builder(library, name).build({document, document}, parentSize, 0);
    // The cast is unchecked. It relies on makeNode() turning a root sprite into an image.
    return std::unique_ptr<Widget>(static_cast<Widget*>(root.release()));
}

}  // namespace kingdom
