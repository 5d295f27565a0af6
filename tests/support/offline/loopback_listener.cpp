/*
 * Runs an HTTP or HTTPS server on a thread of its own and passes its requests to an endpoint.
 * `listen` builds a new server each time and `stop` takes it down, so that an outage can close the
 * port and open it again. The other outages are a flag that the handler for posts reads at each
 * request, atomic because the test's thread sets it.
 */
#include "support/offline/loopback_listener.h"

#include <fmt/core.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <stdexcept>

namespace kingdom {
namespace {

constexpr const char* kHost = "127.0.0.1";

// Makes a new key and certificate at each call, so a return from `Down` over HTTPS also rewrites
// the file. The server takes its own references to both, which lets the local owners go.
std::unique_ptr<httplib::Server> makeSecureServer(const std::string& certificateFile) {
    constexpr long kValidSeconds = 3600;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // Begins an hour in the past, so that a small difference between clocks does not make it not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kValidSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidSeconds);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());

    const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(certificateFile.c_str(), "w"), BIO_free);
    PEM_write_bio_X509(file.get(), certificate.get());
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

}  // namespace

LoopbackListener::LoopbackListener(Endpoint& endpoint, const std::string& certificateFile)
    : endpoint_(endpoint), certificateFile_(certificateFile) {
    port_ = listen(0);
    url_ = fmt::format("http{}://{}:{}/game", certificateFile.empty() ? "" : "s", kHost, port_);
}

LoopbackListener::~LoopbackListener() {
    stop();
}

void LoopbackListener::setOutage(Outage outage) {
    // The new value is stored before listening resumes, so going from `Down` to `ServerError`
    // answers 500 from the first request.
    const Outage before = outage_.exchange(outage);
    if (outage == Outage::Down && before != Outage::Down) stop();
    if (before == Outage::Down && outage != Outage::Down) listen(port_);
}

int LoopbackListener::listen(int port) {
    server_ = certificateFile_.empty() ? std::make_unique<httplib::Server>() : makeSecureServer(certificateFile_);
    // A single worker keeps calls to the endpoint from overlapping. A connection kept alive would
    // occupy it, hence one request per connection.
    server_->new_task_queue = [] { return new httplib::ThreadPool(1); };
    server_->set_keep_alive_max_count(1);
    server_->Post("/game", [this](const httplib::Request& request, httplib::Response& response) {
        switch (outage_.load()) {
            case Outage::ServerError: response.status = 500; return;
            case Outage::RedirectLoop: return response.set_redirect(url_);
            default: response.set_content(endpoint_.answer(request.body), "application/json");
        }
    });
    // Files are served whatever the flag says; only `Down` stops them.
    server_->Get("/game/files/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        const auto content = endpoint_.file(request.matches[1].str());
        response.status = content ? 200 : 404;
        response.set_content(content.value_or(""), "application/octet-stream");
    });
    // For 0 the system's choice is written back to `port`, to be returned and used again after an
    // outage. The thread starts after a successful bind, so a throw leaves none behind.
    const bool bound = port == 0 ? (port = server_->bind_to_any_port(kHost)) > 0 : server_->bind_to_port(kHost, port);
    if (!bound) throw std::runtime_error(fmt::format("nothing can listen on port {}", port));
    // Waits until the server runs, because a `stop` before that would have no effect and the join
    // would hang.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
    return port;
}

void LoopbackListener::stop() {
    // Does nothing when already down, as in the destructor after an outage. The thread uses
    // `server_`, so it is joined before the server is destroyed.
    if (!server_) return;
    server_->stop();
    thread_.join();
    server_.reset();
}

}  // namespace kingdom
