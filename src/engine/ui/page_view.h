#pragma once

#include "engine/ui/scroll_view.h"

namespace kingdom {

/// A horizontal scroll view whose children are pages, each given the view's size. After a drag it comes to rest on a
/// page: its inner x is then exactly minus the page's index times its width. Pages count from 0.
class PageView : public ScrollView {
public:
    PageView();
    PageView(const PageView& other) : ScrollView(other), page_(other.page_) {}

    std::size_t pageCount() const { return childCount(); }
    /// The page that it rests on or is on its way to.
    std::size_t currentPageIndex();
    bool isResting();

    /// An index past the end stands for the last page.
    void scrollToPage(std::size_t index, double seconds);
    void setCurrentPageIndex(std::size_t index) { scrollToPage(index, 0); }

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<PageView>(*this); }
    bool drawsAsRecorded() const override { return isExactly<PageView>(); }
    void arrange() override;
    void release(Vec2 velocity) override;

private:
    Vec2 positionOf(std::size_t page) const { return {-(static_cast<float>(page) * width()), 0}; }
    std::size_t existingPage(std::size_t index) const;

    std::size_t page_ = 0;
};

}  // namespace kingdom
