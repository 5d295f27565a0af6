#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/string_tools.h"
#include "engine/ui/layout.h"
#include "gameui/kit/ui_tools.h"

namespace kingdom {

/// A screen's layout, as large as the canvas, and the handlers of the layout events that its controls raise.
///
///     auto& stu = root().add<PanelUI>("chat.chatView", true);
///     stu.getChild<Text>("top/title").setString(name);
///     stu.addEvent("close", [this] { hideSelf(); });
class PanelUI : public Layout {
public:
    /// With `blocksTouches` nothing below the panel can be touched.
    explicit PanelUI(std::string_view layoutName, bool blocksTouches = false);

    const std::string& layoutName() const { return layoutName_; }
    /// The layout's root.
    Widget& body() const { return body_; }

    /// See `UITools`.
    template <class T = Node>
    T& getChild(std::string_view path) {
        return UITools::getChild<T>(*this, path);
    }
    template <class T = Node>
    T* findChild(std::string_view path) const {
        return UITools::findChild<T>(*this, path);
    }

    /// Handles the event from any control below the panel, those added later included, in place of an earlier handler.
    void addEvent(std::string_view event, std::function<void()> handler);
    void addEvent(std::string_view event, std::function<void(Widget& sender)> handler);
    /// Runs the handler as if the event's first control had been used. False when there is no handler.
    bool fireEvent(std::string_view event);

protected:
    /// It draws as the box that it is.
    bool drawsAsRecorded() const override { return isExactly<PanelUI>(); }

private:
    bool dispatch(std::string_view event, Widget& sender);

    std::string layoutName_;
    Widget& body_;
    StringMap<std::function<void(Widget&)>> handlers_;
};

}  // namespace kingdom
