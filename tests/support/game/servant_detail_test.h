/*
 * Drives the hero detail screen of a client in one of two layouts, which the test's parameter
 * picks through `key`. `open` shows the screen, `press` acts on it, and the readers look their
 * nodes up again at each call, so they follow a screen that has been rebuilt. The patch helpers
 * wrap a fragment of JSON in the path that leads to it and pass it to `patchServer`.
 */
#pragma once

#include <fmt/core.h>

#include "catalog/lang.h"
#include "engine/ui/image_view.h"
#include "game/servant/servant_detail_view.h"
#include "gameui/kit/panel_ui.h"
#include "protocol/records/guide.h"
#include "services/commands/servant_detail_command.h"
#include "services/servant_proxy.h"
#include "support/app/client_test.h"
#include "tolmmvc/request.h"

namespace kingdom {

/// The veteran's hero detail screen. The parameter is true for the full layout.
class ServantDetailTest : public ClientTest, public testing::WithParamInterface<bool> {
protected:
    ServantDetailTest() : ClientTest({.scenario = "veteran"}) {}

    static bool isFull() { return GetParam(); }
    static auto key() { return isFull() ? kServantDetailView : kServantDetail3View; }
    static ServantProxy& servants() { return dorv().getProxy<ServantProxy>(); }

    // The hero travels through the proxy, so its id is set before the screen is shown; page and
    // skin go along as arguments.
    void open(double heroId, int page = 1, double skinId = 0) {
        servants().detailId = heroId;
        dorv().show(key(), page, skinId);
        step(2);
    }
    /// Taps, and waits for the answer and for any slide.
    void press(std::string_view path) {
        // A failed assertion leaves this method alone: the test's body runs on, without the waits
        // below.
        ASSERT_TRUE(tap(path)) << path;
        settle();
        wait(0.3);
    }

    // Needs the screen to be open in the current layout; a view of another type makes the cast
    // throw.
    ServantDetailView& screen() const { return dynamic_cast<ServantDetailView&>(*dorv().views().find(key().path)); }
    template <class T = Node>
    T& node(std::string_view path) const {
        return screen().stu().getChild<T>(path);
    }
    bool shows(std::string_view path) const { return node(path).isShown(); }
    std::string text(std::string_view path) const { return node(path).shownText(); }
    std::string picture(std::string_view path) const { return node<ImageView>(path).texturePath(); }

    /// The carousel's figures in page order, each as its hero and skin: "1_2 2_4".
    std::string figures() const {
        std::string keys;
        for (const Node* page : node("meRolePage").children()) {
            for (const Node* figure : page->children()) {
                // Cuts the prefix off by length without comparing it: "figure_1_2" gives "1_2",
                // and a name shorter than the prefix throws.
                keys += (keys.empty() ? "" : " ") + figure->name().substr(std::string_view("figure_").size());
            }
        }
        return keys;
    }

    // Doubled braces are fmt's escape for single ones, so `{"item": {}}` is sent as `{"state":
    // {"item": {}}}`.
    void patchState(std::string_view json) { patchServer(fmt::format(R"({{"state": {}}})", json)); }
    /// The server sends its switches only with the login.
    void patchSwitches(std::string_view json) {
        patchServer(fmt::format(R"({{"switches": {}}})", json));
        send(cs::guide::login, {});
        settle();
    }
    void patchHero(std::string_view json) { patchState(fmt::format(R"({{"hero": {{"heroList": [{}]}}}})", json)); }
    // Fixed notation without decimals keeps large amounts free of an exponent.
    void setCoins(double coins) { patchState(fmt::format(R"({{"user": {{"user": {{"coin": {:.0f}}}}}}})", coins)); }
    void hold(int item, int count) {
        patchState(fmt::format(R"({{"item": {{"itemList": [{{"id": {}, "count": {}}}]}}}})", item, count));
    }
};

inline std::string layoutName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Full" : "Compact";
}

}  // namespace kingdom
