#include "support/offline/loopback_listener.h"

#include <fmt/core.h>
#include <httplib.h>
#include <openssl/pem.h>

namespace kingdom {
namespace {

constexpr const char* kHost = "127.0.0.1";

std::unique_ptr<httplib::Server> makeSecureServer(const std::string& certificateFile) {
    constexpr long kValidSeconds = 3600;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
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
    : server_(certificateFile.empty() ? std::make_unique<httplib::Server>() : makeSecureServer(certificateFile)) {
    server_->new_task_queue = [] { return new httplib::ThreadPool(1); };
    server_->set_keep_alive_max_count(1);
    server_->Post("/game", [&endpoint](const httplib::Request& request, httplib::Response& response) {
        response.set_content(endpoint.answer(request.body), "application/json");
    });
    server_->Get("/game/files/(.*)", [&endpoint](const httplib::Request& request, httplib::Response& response) {
        const auto content = endpoint.file(request.matches[1].str());
        response.status = content ? 200 : 404;
        response.set_content(content.value_or(""), "application/octet-stream");
    });
    url_ =
        fmt::format("http{}://{}:{}/game", certificateFile.empty() ? "" : "s", kHost, server_->bind_to_any_port(kHost));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

LoopbackListener::~LoopbackListener() {
    server_->stop();
    thread_.join();
}

}  // namespace kingdom
