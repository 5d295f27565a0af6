#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tolmmvc/view.h"

namespace kingdom {

class ActivityProxy;
class GuideProxy;
class HomeBars;
class HomeColumns;
class MainTaskProxy;
class PanelUI;

/// What the two places of the home screen share: buildings to tap, a way to the other place, and the bars and columns
/// round the edge. Only one of them is open at a time.
class PlaceView : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Home;

    PlaceView();
    ~PlaceView() override;

protected:
    void build(std::string_view layout, ActivityProxy& activities, GuideProxy& guide);
    void used() override;

    PanelUI& stu() const { return *stu_; }
    /// The opacity of a building's glow.
    void highlight(const std::string& building, int opacity);
    void enter(const std::string& building);
    void playOutEffect();

private:
    void addDestinations();

    PanelUI* stu_ = nullptr;
    std::unique_ptr<HomeBars> bars_;
    std::unique_ptr<HomeColumns> columns_;
};

/// The palace, with the bar of the main task.
class HomeView final : public PlaceView {
public:
    void using_(ActivityProxy& activities, GuideProxy& guide, MainTaskProxy& tasks);

private:
    void showTask(const MainTaskProxy& tasks);
    void pressTaskBar(const MainTaskProxy& tasks, GuideProxy& guide);

    bool claiming_ = false;
};

class CityView final : public PlaceView {
public:
    void using_(ActivityProxy& activities, GuideProxy& guide);

private:
    bool onBack() override;
};

}  // namespace kingdom
