/*
 * Carries a request or a file fetch as a non-blocking libcurl transfer. `post` and `fetch` build
 * an exchange whose constructor sets every option and then attaches the easy handle to a multi
 * handle of its own. Each `poll` pushes the transfer on as far as it goes without waiting, and
 * once libcurl reports the end, `outcome` turns the result into a `Reply`. A set-up that fails is
 * not reported at construction: it shows as a failed reply at the first poll.
 */
#include "protocol/http_transport.h"

#include <utility>

#include <curl/curl.h>
#include <fmt/core.h>

#include "base/number.h"

namespace kingdom {
namespace {

// 33,554,432 bytes, counted after libcurl has unpacked a compressed body, since `receive` is given
// the unpacked bytes.
constexpr std::size_t kMaxBodyBytes = 32 << 20;
constexpr long kHttpOk = 200;

template <class T, auto release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { release(handle); })>;

/// One transfer on a connection of its own: libcurl would repeat a request by itself when a reused one has gone dead.
class HttpExchange final : public Exchange {
public:
    HttpExchange(const std::string& url, const HttpTransport::Options& options, std::optional<std::string> postBody)
        : postBody_(std::move(postBody)) {
        if (!multi_ || !easy_) return;
        set(CURLOPT_URL, url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(toInt(options.timeout * 1000)));
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_QUICK_EXIT, 1L);  // giving up does not wait for a name lookup
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_WRITEFUNCTION, &HttpExchange::receive);
        set(CURLOPT_WRITEDATA, &body_);
        chooseAuthorities(options.trustedCertificates);
        // libcurl copies neither the header list nor the body it posts, so both are members that
        // live as long as the transfer. Without a body the request stays a GET.
        if (postBody_) {
            headers_.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
            set(CURLOPT_HTTPHEADER, headers_.get());
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_->size()));
            set(CURLOPT_POSTFIELDS, postBody_->data());
        }
        started_ = curl_multi_add_handle(multi_.get(), easy_.get()) == CURLM_OK;
    }

    ~HttpExchange() override {
        // The easy handle has to leave the multi handle before either is cleaned up, and the
        // members' destructors do that cleaning right after this.
        if (started_) curl_multi_remove_handle(multi_.get(), easy_.get());
    }

    std::optional<Reply> poll(double) override {
        int count = 0;
        if (!started_ || curl_multi_perform(multi_.get(), &count) != CURLM_OK) return outcome(CURLE_FAILED_INIT);
        const CURLMsg* message = curl_multi_info_read(multi_.get(), &count);
        // No message yet means the transfer still runs. libcurl hands out the closing message
        // once, so polls after the reply give nothing.
        if (!message || message->msg != CURLMSG_DONE) return std::nullopt;
        return outcome(message->data.result);
    }

private:
    static std::size_t receive(char* bytes, std::size_t, std::size_t count, void* target) {
        auto& body = *static_cast<std::string*>(target);
        // Taking fewer bytes than were offered makes libcurl abort the transfer with a write
        // error, which ends as a failed reply.
        if (body.size() + count > kMaxBodyBytes) return 0;
        body.append(bytes, count);
        return count;
    }

    template <class T>
    void set(CURLoption option, T value) {
        curl_easy_setopt(easy_.get(), option, value);
    }

    /// The system's bundle of authorities would be parsed whole for each connection, which holds up a frame.
    /// Its folder of them, where it has one, is read only for the one that is needed.
    void chooseAuthorities(const std::string& trustedFile) {
        constexpr const char* kNone = nullptr;
        if (!trustedFile.empty()) {
            set(CURLOPT_CAINFO, trustedFile.c_str());
            // Clearing the folder keeps a built-in one from being consulted beside the given file.
            return set(CURLOPT_CAPATH, kNone);
        }
        const char* folder = nullptr;
        // The bundle is dropped only where libcurl names a built-in folder; otherwise it stays, or
        // no authority would be left to check against.
        if (curl_easy_getinfo(easy_.get(), CURLINFO_CAPATH, &folder) == CURLE_OK && folder) set(CURLOPT_CAINFO, kNone);
    }

    Reply outcome(CURLcode code) {
        if (code != CURLE_OK) {
            const auto status = code == CURLE_OPERATION_TIMEDOUT ? Reply::Status::TimedOut : Reply::Status::Failed;
            return {status, std::move(body_), curl_easy_strerror(code)};
        }
        long httpStatus = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &httpStatus);
        // Only 200 counts as success: a 204 or a 302 fails with a reason such as "HTTP status
        // 302", and the body goes along for the report.
        if (httpStatus == kHttpOk) return {.body = std::move(body_)};
        return {Reply::Status::Failed, std::move(body_), fmt::format("HTTP status {}", httpStatus)};
    }

    std::optional<std::string> postBody_;
    std::string body_;
    Owned<curl_slist, curl_slist_free_all> headers_;
    Owned<CURLM, curl_multi_cleanup> multi_{curl_multi_init()};
    Owned<CURL, curl_easy_cleanup> easy_{curl_easy_init()};
    bool started_ = false;
};

}  // namespace

bool HttpTransport::isValidUrl(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    const Owned<CURLU, curl_url_cleanup> parsed(curl_url());
    return parsed && curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
}

HttpTransport::HttpTransport(std::string url) : HttpTransport(std::move(url), Options{}) {}

HttpTransport::HttpTransport(std::string url, Options options) : url_(std::move(url)), options_(std::move(options)) {
    // libcurl counts these calls, and the destructor makes the matching one, so several transports
    // can exist side by side.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpTransport::~HttpTransport() {
    curl_global_cleanup();
}

std::unique_ptr<Exchange> HttpTransport::post(std::string body) {
    return std::make_unique<HttpExchange>(url_, options_, std::move(body));
}

std::unique_ptr<Exchange> HttpTransport::fetch(const std::string& path) {
    // A query or fragment is cut off before the path is added: a URL ending in "/api?x=1" and the
    // path "a.png" give "/api/files/a.png". The path is added as it stands, without escaping.
    const std::string base = url_.substr(0, url_.find_first_of("?#"));
    return std::make_unique<HttpExchange>(base + (base.ends_with('/') ? "files/" : "/files/") + path, options_,
                                          std::nullopt);
}

}  // namespace kingdom
