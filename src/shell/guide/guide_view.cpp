#include "shell/guide/guide_view.h"

#include "tolmmvc/view.h"

namespace kingdom {
namespace {

class GuideView final : public View {
public:
    static constexpr ViewStyle kStyle = ViewStyle::Guide;

    void using_() {}
};

}  // namespace

void installGuideLayer(Hub& hub) {
    hub.defineView<GuideView>(kGuideView);
}

}  // namespace kingdom
