#pragma once

#include <memory>
#include <string>

#include "protocol/transport.h"

namespace kingdom {

/// Reaches a server over HTTP or HTTPS: requests are posted to its URL, files fetched from "files/" below it.
/// Certificates are checked and redirects are not followed. Its time is real time.
class HttpTransport final : public Transport {
public:
    struct Options {
        double timeout = kAnswerTimeout;  ///< seconds
        std::string trustedCertificates;  ///< a PEM file to trust in place of the system's authorities
    };

    /// Whether `url` is a well-formed http:// or https:// address.
    static bool isValidUrl(const std::string& url);

    explicit HttpTransport(std::string url);
    HttpTransport(std::string url, Options options);
    ~HttpTransport() override;

    std::unique_ptr<Exchange> post(std::string body) override;
    std::unique_ptr<Exchange> fetch(const std::string& path) override;

private:
    std::string url_;
    Options options_;
};

}  // namespace kingdom
