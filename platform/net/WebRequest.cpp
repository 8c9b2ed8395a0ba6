// Web requests on one libcurl multi handle, advanced only from the frame loop's input step.
#include "platform/net/WebRequest.h"

#include "platform/log/Debug.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/text/StringUtil.h"

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cctype>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// Entries must be lower case, because SetRequestHeader lowers the given name and then looks for an
// exact match here.
constexpr std::array<std::string_view, 17> RefusedHeaderNames = {
    "accept-charset",
    "access-control-request-headers",
    "access-control-request-method",
    "connection",
    "date",
    "dnt",
    "expect",
    "host",
    "keep-alive",
    "origin",
    "referer",
    "te",
    "trailer",
    "transfer-encoding",
    "upgrade",
    "via",
    // curl computes it from the upload; a script value could only desynchronise the body.
    "content-length",
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    // strchr also finds the terminating zero of its search string, so a NUL byte has to be ruled
    // out separately.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool IsToken(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

// Strips blanks at both ends but line ends only at the back, where a header line from curl carries
// its CR LF. The result points into the caller's characters, so it must be copied before that
// buffer goes away.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Stands in when the status line carries no reason, as with HTTP/2, which sends only the number.
std::string_view ReasonPhrase(long code) {
    switch (code) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Unknown Error";
    }
}

// The engine words its protocol errors as an HTTP/1.1 status line, whatever the wire version.
std::string ProtocolErrorText(long code, std::string_view statusLine) {
    // "HTTP/1.1 404 Not Found" has a second space after 404 and yields "Not Found". "HTTP/2 404"
    // has only one space, so the reason stays empty and ReasonPhrase supplies it.
    std::string_view reason;
    // "HTTP/x[.y] <code> <reason>"
    size_t firstSpace = statusLine.find(' ');
    if (firstSpace != std::string_view::npos) {
        size_t secondSpace = statusLine.find(' ', firstSpace + 1);
        if (secondSpace != std::string_view::npos) reason = Trim(statusLine.substr(secondSpace + 1));
    }
    if (reason.empty()) reason = ReasonPhrase(code);
    return "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason);
}

std::string ConnectionErrorText(CURLcode code, bool userTimeout) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve proxy";
    case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
    // Without a user timeout the connect timeout is the only time limit StartTransfer sets, so
    // running out of time then means that no connection was made.
    case CURLE_OPERATION_TIMEDOUT: return userTimeout ? "Request timeout" : "Cannot connect to destination host";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED: return "Unable to complete SSL connection";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return "Destination host has an erroneous SSL certificate";
    case CURLE_GOT_NOTHING: return "Received no data in response";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR: return "Failed to receive data";
    case CURLE_SEND_ERROR: return "Failed to send data";
    case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
    case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported protocol";
    case CURLE_URL_MALFORMAT: return "Malformed URL";
    case CURLE_ABORTED_BY_CALLBACK: return "Request aborted";
    default: return std::string("Unknown Error (") + curl_easy_strerror(code) + ")";
    }
}

// Takes the host by value because it is rewritten on the way: to lower case, then without one
// trailing dot, then without IPv6 brackets. "LOCALHOST." therefore matches. Nothing is resolved,
// so another name is not loopback, whatever address it has.
bool IsLoopbackHost(std::string host) {
    host = Lower(host);
    if (!host.empty() && host.back() == '.') host.pop_back();
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

// Must run before a curl handle is made, so StartTransfer, Multi and IsLoopbackUrl each call it;
// repeated calls cost only the flag check.
void GlobalInit() {
    static std::once_flag once; // outlives resets: libcurl is set up once per process
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reads the scheme and host as libcurl itself will see them.
struct ParsedUrl {
    CURLU* handle = nullptr;
    std::string scheme;
    std::string host;
    // True only when both scheme and host were read. The scheme may be filled while this is false,
    // as when the host is missing. StartTransfer therefore tests the scheme first and can report
    // an unsupported protocol instead of a malformed URL.
    bool ok = false;

    explicit ParsedUrl(const std::string& url) {
        handle = curl_url();
        if (!handle) return;
        // The flag lets a scheme unknown to curl parse, so the caller can still see which scheme
        // it was.
        if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return;
        char* part = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &part, 0) != CURLUE_OK) return;
        scheme = Lower(part);
        curl_free(part);
        part = nullptr;
        if (curl_url_get(handle, CURLUPART_HOST, &part, 0) != CURLUE_OK) return;
        host = part;
        curl_free(part);
        ok = true;
    }
    ~ParsedUrl() {
        if (handle) curl_url_cleanup(handle);
    }
    CURLU* Release() {
        CURLU* h = handle;
        handle = nullptr;
        return h;
    }
    ParsedUrl(const ParsedUrl&) = delete;
    ParsedUrl& operator=(const ParsedUrl&) = delete;
};

} // namespace

// What curl needs for one send, owned by the request from StartTransfer until ReleaseTransfer. It
// ends in one of two ways: a transfer in the multi handle finishes from curl's message, a queued
// one from queuedResult and queuedError at the next poll.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    CURLU* url = nullptr;
    curl_slist* headers = nullptr;
    bool inMulti = false;
    bool userTimeout = false;
    // Set for a request that ends without (or before the end of) a curl transfer.
    bool queued = false;
    WebRequestResult queuedResult = WebRequestResult::ConnectionError;
    std::string queuedError;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the URL handle and the header
        // list, which curl uses in place.
        if (easy) curl_easy_cleanup(easy);
        if (url) curl_url_cleanup(url);
        if (headers) curl_slist_free_all(headers);
    }

    // curl may deliver a body in many pieces, so each is appended. Returning anything but n would
    // make curl fail the transfer with CURLE_WRITE_ERROR; a request without a download buffer
    // therefore drops the bytes but still reports them as taken.
    static size_t OnBody(char* ptr, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        size_t n = size * count;
        if (request->download_) request->download_->data_.insert(request->download_->data_.end(), ptr, ptr + n);
        return n;
    }

    // curl passes one complete header line per call, without a terminating zero, so the length
    // bounds the view. The blank line that ends the headers trims to nothing and matches neither
    // branch.
    static size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        size_t n = size * count;
        std::string_view line = Trim(std::string_view(ptr, n));
        if (line.starts_with("HTTP/")) {
            // A new response (after a redirect or an interim 1xx) replaces the previous one's headers.
            request->statusLine_ = std::string(line);
            request->responseHeaders_.clear();
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            request->responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                   std::string(Trim(line.substr(colon + 1))));
        }
        return n;
    }
};

// The process-wide set of transfers in flight, driven by PollAll.
struct WebTransfers {
    CURLM* multi = nullptr;
    std::vector<WebRequest*> active; // in the multi handle
    std::vector<WebRequest*> queued; // to be finished without curl at the next poll
    int hookId = 0;
    bool polling = false;

    static WebTransfers& Instance();
    static bool& Alive() {
        static bool alive = true; // outlives resets: tells late destructors the transfers are gone
        return alive;
    }

    // When curl_multi_init fails this returns null; curl_multi_add_handle then reports an error
    // and StartTransfer refuses the request.
    CURLM* Multi() {
        if (!multi) {
            GlobalInit();
            multi = curl_multi_init();
        }
        return multi;
    }

    void EnsureHook() {
        // Asks FrameHooks instead of testing hookId for 0, so a hook that is no longer registered
        // is added again and requests keep advancing.
        if (!FrameHooks::Contains(hookId)) hookId = FrameHooks::Add(FramePhase::Input, [] { WebRequest::PollAll(); });
    }

    void DropHookIfIdle() {
        if (hookId != 0 && active.empty() && queued.empty()) {
            FrameHooks::Remove(hookId);
            hookId = 0;
        }
    }

    void Forget(WebRequest* request) {
        std::erase(active, request);
        std::erase(queued, request);
    }

    ~WebTransfers() {
        // The flag lives outside this object, so ReleaseTransfer can still read it afterwards and
        // leave the multi handle and the lists alone.
        Alive() = false;
        if (multi) curl_multi_cleanup(multi);
    }
};

WebTransfers& WebTransfers::Instance() {
    // outlives resets: each transfer belongs to its request's owner; the connection cache stays
    static WebTransfers transfers;
    return transfers;
}

// ---- construction ---------------------------------------------------------------------------

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {
    if (method_.empty()) method_ = std::string(kHttpVerbGET);
}

WebRequest::~WebRequest() { Dispose(); }

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto request = std::make_unique<WebRequest>(std::move(url), std::string(kHttpVerbGET));
    request->SetDownloadBuffer();
    return request;
}

std::unique_ptr<WebRequest> WebRequest::Delete(std::string url) {
    return std::make_unique<WebRequest>(std::move(url), std::string(kHttpVerbDELETE));
}

std::unique_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> bytes) {
    auto request = std::make_unique<WebRequest>(std::move(url), std::string(kHttpVerbPUT));
    request->SetUploadRaw(std::move(bytes));
    request->SetDownloadBuffer();
    return request;
}

std::unique_ptr<WebRequest> WebRequest::Put(std::string url, std::string_view text) {
    return Put(std::move(url), std::vector<uint8_t>(text.begin(), text.end()));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> bytes) {
    auto request = std::make_unique<WebRequest>(std::move(url), std::string(kHttpVerbPOST));
    request->SetUploadRaw(std::move(bytes));
    request->SetDownloadBuffer();
    return request;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view text) {
    return Post(std::move(url), std::vector<uint8_t>(text.begin(), text.end()));
}

void WebRequest::SetUploadRaw(std::vector<uint8_t> bytes) {
    if (sent_) {
        Debug::LogError("WebRequest: the upload cannot be changed after the request was sent");
        return;
    }
    // curl reads these bytes in place during the transfer, so replacing them after sending would
    // leave it with a dangling pointer.
    upload_ = std::move(bytes);
    // Kept apart from upload_.empty(): an upload of zero bytes still counts as a body and gets the
    // default content type.
    hasUpload_ = true;
}

void WebRequest::SetDownloadBuffer() {
    if (sent_) {
        Debug::LogError("WebRequest: the download handler cannot be changed after the request was sent");
        return;
    }
    download_ = std::make_unique<DownloadHandlerBuffer>();
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (sent_) {
        Debug::LogError("WebRequest: request headers cannot be set after the request was sent");
        return;
    }
    if (!IsToken(name)) {
        Debug::LogError("WebRequest: invalid request header name '" + std::string(name) + "'");
        return;
    }
    std::string lower = Lower(name);
    if (std::find(RefusedHeaderNames.begin(), RefusedHeaderNames.end(), lower) != RefusedHeaderNames.end()) {
        Debug::LogError("WebRequest: the request header '" + std::string(name) + "' cannot be set");
        return;
    }
    // A CR or LF in the value would end the header line and begin another. Tab is the only control
    // character let through; bytes from 0x80 up pass.
    bool controlChar = std::any_of(value.begin(), value.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t') || u == 0x7f;
    });
    if (value.empty() || controlChar) {
        Debug::LogError("WebRequest: invalid value for the request header '" + std::string(name) + "'");
        return;
    }
    for (auto& [n, v] : headers_) {
        if (n == name) {
            v = std::string(value);
            return;
        }
    }
    headers_.emplace_back(std::string(name), std::string(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (auto& [n, v] : headers_)
        if (n == name) return v;
    return {};
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (auto& [n, v] : responseHeaders_)
        if (StringUtil::EqualsIgnoreCaseAscii(n, name)) return v;
    return {};
}

// ---- sending ----------------------------------------------------------------------------------

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    // sent_ is never reset, so one object makes one exchange. After Dispose the operation returned
    // here is null.
    if (sent_) {
        Debug::LogError("WebRequest: the request has already been sent");
        return operation_;
    }
    sent_ = true;
    operation_ = std::make_shared<WebRequestAsyncOperation>();
    // A plain back pointer that owns nothing. Dispose clears it, so a caller may keep the
    // operation longer than the request.
    operation_->request_ = this;
    StartTransfer();
    return operation_;
}

// Checks the request, then sets up a curl handle and registers it; failures are only queued here,
// not reported. transfer_ and the hook come first because a refusal needs them too: it stores its
// text in transfer_ and waits for a poll.
void WebRequest::StartTransfer() {
    auto& transfers = WebTransfers::Instance();
    transfer_ = std::make_unique<Transfer>();
    transfers.EnsureHook();

    auto refuse = [&](std::string text) {
        transfer_->queued = true;
        transfer_->queuedResult = WebRequestResult::ConnectionError;
        transfer_->queuedError = std::move(text);
        transfers.queued.push_back(this);
    };

    if (!IsToken(method_)) {
        Debug::LogError("WebRequest: invalid HTTP method '" + method_ + "'");
        refuse("Invalid HTTP method");
        return;
    }
    GlobalInit();
    ParsedUrl parsed(url_);
    if (!parsed.scheme.empty() && parsed.scheme != "http" && parsed.scheme != "https") {
        refuse("Unsupported protocol");
        return;
    }
    if (!parsed.ok) {
        refuse("Malformed URL");
        return;
    }
    bool loopback = IsLoopbackHost(parsed.host);
    if (parsed.scheme == "http" && !loopback) {
        refuse("Insecure connection not allowed");
        return;
    }

    CURL* easy = curl_easy_init();
    if (!easy) {
        refuse("Unknown Error (out of memory)");
        return;
    }
    Transfer& t = *transfer_;
    t.easy = easy;
    // The parsed handle itself goes to curl, so the host checked above is the host contacted.
    t.url = parsed.Release();
    curl_easy_setopt(easy, CURLOPT_CURLU, t.url);
    // PollAll gets the request back from this pointer when curl reports the handle done. Like
    // WRITEDATA and HEADERDATA it holds the object's address, so the object must stay alive until
    // ReleaseTransfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects may only upgrade to, or stay on, https: plain http is never reached that way.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(RedirectLimit));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Limits only the connect phase, while CURLOPT_TIMEOUT_MS covers the whole exchange. A timeout
    // of 5 becomes 5000 ms and can end the request before the 30 seconds for connecting are over.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(ConnectTimeoutSeconds));
    if (timeout > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
        t.userTimeout = true;
    }
    // Loopback traffic never goes through a proxy from the environment.
    if (loopback) curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);

    static const char EmptyBody[] = "";
    // POST and PUT count as body methods even with nothing uploaded and then send a zero-length
    // body. An upload also gives a body to methods such as DELETE.
    bool bodyMethod = hasUpload_ || method_ == kHttpVerbPOST || method_ == kHttpVerbPUT;
    if (method_ == kHttpVerbHEAD) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (bodyMethod) {
        // data() of an empty vector may be null, and with null POSTFIELDS curl would ask a read
        // callback for the body instead.
        const char* data = upload_.empty() ? EmptyBody : reinterpret_cast<const char*>(upload_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data);
        // POSTFIELDS turns the request into a POST, so any other method must replace the verb; a
        // PUT keeps the same body handling.
        if (method_ != kHttpVerbPOST) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
    } else if (method_ != kHttpVerbGET) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }

    bool hasContentType = false;
    for (auto& [name, value] : headers_) {
        if (StringUtil::EqualsIgnoreCaseAscii(name, "Content-Type")) hasContentType = true;
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    if (!hasContentType && bodyMethod) {
        // A raw upload goes out as octet-stream; a body-less POST carries no content type at all
        // (curl would otherwise claim a form encoding).
        t.headers =
            curl_slist_append(t.headers, hasUpload_ ? "Content-Type: application/octet-stream" : "Content-Type:");
    }
    // No 100-continue round trip: the body is small and whole.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

    CURLMcode added = curl_multi_add_handle(transfers.Multi(), easy);
    if (added != CURLM_OK) {
        refuse(std::string("Unknown Error (") + curl_multi_strerror(added) + ")");
        return;
    }
    // Set only once the add has succeeded, so ReleaseTransfer does not remove a handle that never
    // joined the multi handle.
    t.inMulti = true;
    transfers.active.push_back(this);
}

void WebRequest::Abort() {
    // Does nothing before sending, after completion or when the request already waits in the
    // queue, so a refusal keeps its own error text and a second Abort does not queue the request
    // twice.
    if (!transfer_ || done_ || transfer_->queued) return;
    auto& transfers = WebTransfers::Instance();
    if (transfer_->inMulti) {
        // Stops the transfer at once and discards a completion message curl may hold for it, so
        // PollAll cannot finish the request a second time.
        curl_multi_remove_handle(transfers.multi, transfer_->easy);
        transfer_->inMulti = false;
        std::erase(transfers.active, this);
    }
    transfer_->queued = true;
    transfer_->queuedResult = WebRequestResult::ConnectionError;
    transfer_->queuedError = "Request aborted";
    transfers.queued.push_back(this);
}

// The easy handle leaves the multi handle before reset() frees it, and the request leaves both
// lists so that PollAll does not follow a stale pointer. Without a transfer this does nothing, so
// repeated calls are harmless.
void WebRequest::ReleaseTransfer() {
    if (!transfer_) return;
    if (WebTransfers::Alive()) {
        auto& transfers = WebTransfers::Instance();
        if (transfer_->inMulti) curl_multi_remove_handle(transfers.multi, transfer_->easy);
        transfers.Forget(this);
    }
    transfer_.reset();
}

void WebRequest::Dispose() {
    // Must come before the upload is cleared, because curl reads upload_ in place until the
    // transfer is gone.
    ReleaseTransfer();
    if (operation_) {
        // PollAll may still hold this operation in its finished list; the null pointer tells it to
        // skip the completion.
        operation_->request_ = nullptr;
        operation_.reset();
    }
    download_.reset();
    upload_.clear();
    hasUpload_ = false;
}

void WebRequest::FinishWithError(WebRequestResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
    // Still -1 when curl was never asked for a status, as after a refusal or an abort. A status
    // that arrived before the failure is kept.
    if (responseCode_ < 0) responseCode_ = 0;
    if (download_) {
        download_->data_.clear();
        download_->done_ = true;
    }
    done_ = true;
    // Destroys transfer_, so callers must take what they need from it beforehand.
    ReleaseTransfer();
}

void WebRequest::FinishFromCurl(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    // Everything is copied out of the easy handle before it is released.
    long status = 0;
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
    responseCode_ = status;
    if (code == CURLE_OK) {
        // libcurl calls an error status (or any number an HTTP/2 peer sends) a good transfer.
        result_ = detail::ResultOfHttpStatus(status);
        if (result_ == WebRequestResult::ProtocolError) error_ = ProtocolErrorText(status, statusLine_);
        if (download_) download_->done_ = true;
        done_ = true;
        ReleaseTransfer();
        return;
    }
    if (code == CURLE_WRITE_ERROR) {
        FinishWithError(WebRequestResult::DataProcessingError,
                        "Data Processing Error, see Download Handler for details");
        return;
    }
    // A body cut short or reset is a connection error, and the partial body is dropped.
    FinishWithError(WebRequestResult::ConnectionError, ConnectionErrorText(code, transfer_->userTimeout));
}

WebRequestResult detail::ResultOfHttpStatus(int64_t status) {
    return status >= 200 && status < 400 ? WebRequestResult::Success : WebRequestResult::ProtocolError;
}

// ---- polling ----------------------------------------------------------------------------------

void WebRequest::WaitForActivity(int timeoutMs) {
    auto& transfers = WebTransfers::Instance();
    // Queued requests finish at the next PollAll without any network activity, so waiting on
    // sockets would only delay them.
    if (!transfers.queued.empty() || !transfers.multi || transfers.active.empty()) return;
    curl_multi_poll(transfers.multi, nullptr, 0, timeoutMs, nullptr);
}

void WebRequest::PollAll() {
    auto& transfers = WebTransfers::Instance();
    if (transfers.polling) return;
    transfers.polling = true;

    std::vector<std::shared_ptr<WebRequestAsyncOperation>> finished;
    // Moved to a local because FinishWithError leads to Forget, which erases from transfers.queued
    // and would disturb a loop over it. Requests queued by the callbacks below land in the emptied
    // member and wait for the next poll.
    std::vector<WebRequest*> queued = std::move(transfers.queued);
    transfers.queued.clear();
    for (WebRequest* request : queued) {
        std::string error = std::move(request->transfer_->queuedError);
        request->FinishWithError(request->transfer_->queuedResult, std::move(error));
        finished.push_back(request->operation_);
    }

    if (transfers.multi && !transfers.active.empty()) {
        int running = 0;
        // Does what is possible without waiting; OnHeader and OnBody run inside this call.
        curl_multi_perform(transfers.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(transfers.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and code are copied first, because FinishFromCurl removes the easy handle and
            // msg is not valid after that.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            WebRequest* request = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
            if (!request) continue;
            request->FinishFromCurl(code);
            finished.push_back(request->operation_);
        }
    }

    // Callbacks run after all bookkeeping, so they may start, dispose or destroy any request.
    for (auto& op : finished) {
        if (!op || !op->request_) continue; // disposed by an earlier callback
        // Each callback has its own try, so one that throws neither keeps the later ones from
        // running nor leaves polling set.
        try {
            op->Finish();
        } catch (const std::exception& e) { Debug::LogException(e); } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    transfers.polling = false;
    // Comes after the callbacks, since one of them may have sent a new request that still needs
    // the hook.
    transfers.DropHookIfIdle();
}

bool WebRequest::CloseIdleConnections() {
    WebTransfers& transfers = WebTransfers::Instance();
    if (!transfers.active.empty() || !transfers.queued.empty()) return false;
    if (transfers.multi) {
        // The kept connections belong to the multi handle, so destroying it closes them. The check
        // above makes sure no request is still attached.
        curl_multi_cleanup(transfers.multi);
        transfers.multi = nullptr; // made again by the next request
    }
    return true;
}

int WebRequest::InFlightCount() {
    auto& transfers = WebTransfers::Instance();
    return static_cast<int>(transfers.active.size() + transfers.queued.size());
}

// ---- helpers ----------------------------------------------------------------------------------

std::string WebRequest::EscapeURL(std::string_view s) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // A space, 0x20, becomes %20: the high four bits give 2 and the low four give 0. UTF-8
            // text is encoded byte by byte, so é becomes %C3%A9.
            out.push_back(HexDigits[c >> 4]);
            out.push_back(HexDigits[c & 0xF]);
        }
    }
    return out;
}

std::string WebRequest::UnEscapeURL(std::string_view s) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The length test comes first so that both digits exist. "%2F" gives 2 * 16 + 15 = 47,
        // which is '/', while "%zz" or a closing "%4" is copied unchanged. A plus sign stays a
        // plus sign.
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool WebRequest::IsLoopbackUrl(std::string_view url) {
    GlobalInit();
    ParsedUrl parsed{std::string(url)};
    // Looks only at the host, so an https URL on loopback also gives true; a URL that does not
    // parse gives false.
    return parsed.ok && IsLoopbackHost(parsed.host);
}

} // namespace engine
