#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kingdom {

class Node;
class View;

/// Where a view lies and what it does to those below it.
enum class ViewStyle {
    Home,    ///< below all others, whenever it was opened
    Screen,  ///< fills the screen: those below are neither drawn nor touched
    Dialog,  ///< those below show through, but take no touches
    Guide,   ///< above screens and dialogs; lets touches through
    Popup,   ///< above everything; lets touches through
};

/// The open views and their place in the scene.
class ViewStack {
public:
    explicit ViewStack(Node& scene);
    /// Drops the open views without running their `used`.
    ~ViewStack();

    /// Oldest first.
    const std::vector<std::unique_ptr<View>>& open() const { return open_; }
    /// As they lie on the screen.
    std::vector<View*> topFirst() const;
    View* find(std::string_view path) const;

    /// Puts `view` on top of those of its style and calls `build`. An open view of the same path is closed first.
    void push(std::string_view path, ViewStyle style, std::unique_ptr<View> view, const std::function<void()>& build);
    /// Does nothing for a view that is closed or closing.
    void close(View& view);

    /// Offers the back key to the views from the top down.
    bool goBack();
    /// Destroys the views that have closed. Only between frames, when none of their code is running.
    void freeClosed();

private:
    void hideCovered() const;

    Node& scene_;
    std::vector<std::unique_ptr<View>> open_;
    std::vector<std::unique_ptr<View>> closed_;
};

}  // namespace kingdom
