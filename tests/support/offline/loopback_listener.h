#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "protocol/in_process_transport.h"

namespace httplib {
class Server;
}

namespace kingdom {

/// Serves an endpoint over HTTP on a free port of 127.0.0.1, from a thread of its own, one request at a time.
class LoopbackListener {
public:
    /// The ways in which it can fail a client that posts, the endpoint never hearing of the request.
    enum class Outage {
        None,
        ServerError,   ///< answers 500
        RedirectLoop,  ///< sends the client back to the same address
        Down,          ///< nothing listens at the address
    };

    /// With a `certificateFile` it speaks HTTPS, and writes its new self-signed certificate there.
    explicit LoopbackListener(Endpoint& endpoint, const std::string& certificateFile = "");
    ~LoopbackListener();

    const std::string& url() const { return url_; }

    /// From the next request on. Back from `Down`, it listens at the same address again.
    void setOutage(Outage outage);

private:
    /// On `port`, or on a free one for 0; gives the port.
    int listen(int port);
    void stop();

    Endpoint& endpoint_;
    std::string certificateFile_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string url_;
    int port_ = 0;
    std::atomic<Outage> outage_ = Outage::None;
};

}  // namespace kingdom
