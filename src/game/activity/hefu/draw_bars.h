#pragma once

#include <vector>

/// The geometry of the two bars that reward a number of draws. `needs` are the draws that their chests take, in order.
namespace kingdom {

/// How full the wheel's bar is. Its chests are spread evenly along it, and it runs straight from one to the next.
double getPercent(const std::vector<double>& needs, double count);

/// The toasts' bar, in points from its left end.
class ToastBar {
public:
    struct Box {
        double lower = 0;  ///< the draws at `x1`
        double upper = 0;  ///< and at `x2`, where the chest stands
        float x1 = 0;
        float x2 = 0;
    };

    explicit ToastBar(const std::vector<double>& needs = {});

    const std::vector<Box>& boxes() const { return boxes_; }
    float width() const;
    /// Where the fill ends. Beyond the last chest it has room for one more step as large as the last.
    float fillEnd(double count) const;

private:
    std::vector<Box> boxes_;
};

}  // namespace kingdom
