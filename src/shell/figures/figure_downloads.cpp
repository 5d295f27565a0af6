/*
 * Fetches the files of a figure one after another and then shows the figure in the containers that
 * asked for it. `request` answers at once if the skeleton loads from disk; otherwise it joins the
 * download of the same load key or begins one. fetchNext stores a file and calls itself for the
 * next, and `finish` is reached after the last file as well as after a failure. The network's
 * callback owns the Download, while the proxy's map only observes it.
 */
#include "shell/figures/figure_downloads.h"

#include <iterator>
#include <utility>
#include <vector>

#include "base/log.h"
#include "engine/animation/animation_library.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/scene/node.h"
#include "gameui/figures/animated_figures.h"
#include "protocol/network.h"
#include "tolmmvc/hub.h"
#include "tolmmvc/proxy.h"

namespace kingdom {
namespace {

using Order = FigureDownload::Parameters;

/// The skeleton comes last, so a download that breaks off leaves nothing that counts as present.
constexpr std::string_view kEndings[] = {".png", ".atlas", ".json"};

// Existing files are not enough: the skeleton must also load, so a damaged set counts as missing
// and is fetched again.
bool loads(const UICommon::SkeletonFiles& files) {
    return files.exist() && Director::current().animations().skeleton(files.json, files.atlas);
}

// Downloaded files go before packaged ones. If they exist but do not load, the packaged ones are
// not tried.
bool isAtHand(const Order& order) {
    const auto downloaded = UICommon::downloadedSkeleton(order.directory, order.name);
    return loads(downloaded.exist() ? downloaded : UICommon::packagedSkeleton(order.directory, order.name));
}

/// One skeleton on its way, for all the containers that wait for it. It lives in the network's callback.
struct Download {
    std::vector<Order> orders;  // never empty
    // Also the index into kEndings of the file to fetch next.
    std::size_t filesDone = 0;
    std::size_t bytes = 0;  // of the files that have come
};

void deliver(const Order& order, FigureState state) {
    Node* container = order.container.get();
    // The container may have gone, or may have been given a newer order for the same field, whose
    // token then differs. Such an order ends before the waiting mark is touched, because the mark
    // may belong to the newer one.
    if (!container || container->ensureAttachment<UICommon::FigureLoads>().token(order.tokenField) != order.token)
        return;
    UICommon::meDownLoadUnWaiting(container);
    Node* figure = order.mePushRen();
    if (figure && order.cb) order.cb(*figure, state);
}

class FigureDownloadProxy final : public Proxy {
public:
    static constexpr std::string_view kPath = "game.activityManage.ActivityManageProxy";

    void request(const Order& order) {
        // Directory and name become part of a path on disk, so a name that is not plain goes no
        // further. The order is dropped without a callback.
        if (!order.container || !UICommon::isPlainSkeletonName(order.directory, order.name)) return;
        if (isAtHand(order)) {
            if (order.figure && order.cb) order.cb(*order.figure, FigureState::Shown);
            return;
        }

        UICommon::meDownLoadWaiting(order.container.get());
        // Looking up a new key adds an empty entry. `lock` gives null for that one and for a
        // download that has been dropped, and both begin afresh. Three containers that ask for one
        // figure thus share one Download with three orders.
        std::weak_ptr<Download>& underWay = downloads_[order.loadKey];
        if (const auto download = underWay.lock()) return download->orders.push_back(order);
        const auto download = std::make_shared<Download>(Download{{order}});
        // Entered before the first fetch, so that later orders find it. `finish` erases the entry,
        // so `underWay` must not be used after fetchNext.
        underWay = download;
        fetchNext(download);
    }

private:
    void fetchNext(const std::shared_ptr<Download>& download) {
        const Order& order = download->orders.front();
        const std::string file = order.name + std::string(kEndings[download->filesDone]);
        const std::string place = siblingPath(UICommon::downloadedSkeleton(order.directory, order.name).json, file);
        // Captures the Download, which keeps it alive, and a copy of `place`. `order` must not be
        // captured by reference: it points into a vector that may grow while the network works.
        const auto store = [this, download, place](std::optional<std::string> content) {
            // The sum runs over all files of the figure. A picture of 20 MiB and an atlas of 13
            // MiB make 33 MiB, above the 32 allowed, so the atlas is dropped and the download ends
            // as failed.
            if (content && (download->bytes += content->size()) > kLargestFigureBytes) {
                logWarning("The figure {} is not kept: its files hold more than {} bytes",
                           download->orders.front().loadKey, kLargestFigureBytes);
                content.reset();
            }
            const bool stored = content && Director::current().files().write(place, *content);
            // A stored file raises the count from 0 to 1 and 2, which fetches the next ending; at
            // 3 none is left. A file that is missing or cannot be written goes straight to
            // `finish`.
            if (stored && ++download->filesDone < std::size(kEndings)) return fetchNext(download);
            finish(*download);
        };
        dorv().network().download("figures/" + order.loadKey + "/" + file, whileAlive(*this, store));
    }

    void finish(const Download& download) {
        const Order& first = download.orders.front();
        // Erased before the orders are delivered. A callback that asks for the same figure then
        // begins anew and does not add to the list that is being walked through below.
        downloads_.erase(first.loadKey);
        const auto files = UICommon::downloadedSkeleton(first.directory, first.name);
        // Makes the library drop what it holds under this path, so that `loads` judges the files
        // as they are now.
        Director::current().animations().forgetSkeleton(files.json);
        const FigureState state = loads(files) ? FigureState::Downloaded : FigureState::DownloadFailed;
        for (const Order& order : download.orders) deliver(order, state);
    }

    // Weak, so that a download which a new login has dropped is begun again.
    StringMap<std::weak_ptr<Download>> downloads_;
};

}  // namespace

void installFigureDownloads(Hub& hub) {
    hub.define(ActivityManageCommand::mInsertDongHuaByMes,
               [&hub](const FigureDownload& download) { hub.getProxy<FigureDownloadProxy>().request(download.pam); });
}

}  // namespace kingdom
