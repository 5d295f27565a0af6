#pragma once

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
    /// With a `certificateFile` it speaks HTTPS, and writes its new self-signed certificate there.
    explicit LoopbackListener(Endpoint& endpoint, const std::string& certificateFile = "");
    ~LoopbackListener();

    const std::string& url() const { return url_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string url_;
};

}  // namespace kingdom
