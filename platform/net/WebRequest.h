// The engine's web request: one HTTP exchange with a raw upload and a whole-body download, run on
// libcurl's multi interface and stepped from the frame loop (no threads of ours, never blocking).
#pragma once

#include "platform/runtime/AsyncOperation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebRequest;

enum class WebRequestResult : int32_t {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4,
};

namespace detail {
// How a transfer that ended cleanly with `status` finishes: only a final answer of 200..399 is a
// success. An error status, a code outside HTTP's 100..599 (HTTP/2 lets any number through) and an
// interim 1xx that never became a final answer are protocol errors.
WebRequestResult ResultOfHttpStatus(int64_t status);
} // namespace detail

// Holds the response body whole in memory.
class DownloadHandlerBuffer {
public:
    // Grows while the body arrives. A protocol error keeps the answer's body; a connection or data
    // error leaves it empty.
    const std::vector<uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    bool isDone() const { return done_; }

private:
    friend class WebRequest;
    std::vector<uint8_t> data_;
    bool done_ = false;
};

// What SendWebRequest hands back; completes (once) in the frame in which the transfer ends.
class WebRequestAsyncOperation : public AsyncOperation {
public:
    // Null once the request has been disposed of.
    WebRequest* webRequest() const { return request_; }

private:
    friend class WebRequest;
    void Finish() { Complete(); }
    WebRequest* request_ = nullptr;
};

class WebRequest {
public:
    static constexpr std::string_view kHttpVerbGET = "GET";
    static constexpr std::string_view kHttpVerbPOST = "POST";
    static constexpr std::string_view kHttpVerbPUT = "PUT";
    static constexpr std::string_view kHttpVerbDELETE = "DELETE";
    static constexpr std::string_view kHttpVerbHEAD = "HEAD";
    static constexpr int ConnectTimeoutSeconds = 30;
    static constexpr int RedirectLimit = 32;

    // GET with a memory download handler.
    static std::unique_ptr<WebRequest> Get(std::string url);
    // DELETE with neither upload nor download handler, as the engine makes it.
    static std::unique_ptr<WebRequest> Delete(std::string url);
    // PUT/POST of raw bytes (copied now) with a memory download handler.
    static std::unique_ptr<WebRequest> Put(std::string url, std::vector<uint8_t> bytes);
    static std::unique_ptr<WebRequest> Put(std::string url, std::string_view text);
    static std::unique_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> bytes);
    static std::unique_ptr<WebRequest> Post(std::string url, std::string_view text);

    // A bare request: no handlers until SetUploadRaw/SetDownloadBuffer.
    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // The bytes are sent as they are. Without a Content-Type request header the wire carries
    // "Content-Type: application/octet-stream", as the engine does for a raw upload.
    // After sending, each setter logs an error and changes nothing.
    void SetUploadRaw(std::vector<uint8_t> bytes);
    void SetDownloadBuffer();

    // Same name again replaces the earlier value. Refused (error log, no effect): names the engine
    // never lets a script set, names that are not HTTP tokens, empty values, values with control
    // characters, and any call after sending.
    void SetRequestHeader(std::string_view name, std::string_view value);
    // The name as it was set (case-sensitive); empty when absent.
    std::string GetRequestHeader(std::string_view name) const;
    // Case-insensitive, from the final response; empty when absent.
    std::string GetResponseHeader(std::string_view name) const;

    // Total time allowed in whole seconds; 0 means no limit. Read when the request is sent.
    int timeout = 0;

    // Starts the transfer; it advances only in PollAll (the frame loop's input step).
    // A refused URL (another scheme, plain http off loopback, malformed) fails as a connection error at
    // the next poll, never at once. A second call logs an error and returns the first operation.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends the transfer now as a connection error "Request aborted"; the operation completes in the
    // next poll.
    void Abort();
    // Stops a transfer in flight without any callback, and releases everything. Also done by the
    // destructor.
    void Dispose();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    // -1 until the request finishes; 0 when no HTTP answer came.
    int64_t responseCode() const { return responseCode_; }
    WebRequestResult result() const { return result_; }
    const std::string& error() const { return error_; }
    bool isDone() const { return done_; }
    bool isModifiable() const { return !sent_; }
    // Null for a request without one (a plain Delete).
    DownloadHandlerBuffer* downloadHandler() const { return download_.get(); }
    const std::vector<uint8_t>* uploadData() const { return hasUpload_ ? &upload_ : nullptr; }

    // Advances every transfer and completes the finished ones, in the order they ended. The frame
    // loop calls it through an input hook; tests may call it directly.
    // Completion callbacks run inside it; a PollAll they call is ignored.
    static void PollAll();
    // Sent and not yet completed, refused ones included until their poll.
    static int InFlightCount();
    // Blocks until a transfer's connection has something to do or `timeoutMs` passes (at once when
    // nothing is in flight); a loop that waits for answers calls it between two PollAll calls.
    static void WaitForActivity(int timeoutMs);
    // Closes the kept-alive connections when nothing is in flight (a server about to stop need
    // not wait out their keep-alive). Returns false when transfers are still running.
    static bool CloseIdleConnections();

    // Percent-encodes every byte outside A-Z a-z 0-9 - . _ ~ (for path segments and query values).
    static std::string EscapeURL(std::string_view s);
    // Decodes %XX, the exact inverse of EscapeURL; a malformed escape is kept as it is.
    static std::string UnEscapeURL(std::string_view s);

    // Whether the URL's host is 127.0.0.0/8, ::1 or "localhost" (plain http is allowed only there).
    static bool IsLoopbackUrl(std::string_view url);

private:
    struct Transfer;
    friend struct WebTransfers;

    void StartTransfer();
    void FinishFromCurl(int curlCode);
    void FinishWithError(WebRequestResult result, std::string error);
    void ReleaseTransfer();

    std::string url_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::vector<uint8_t> upload_;
    bool hasUpload_ = false;
    std::unique_ptr<DownloadHandlerBuffer> download_;

    bool sent_ = false;
    bool done_ = false;
    int64_t responseCode_ = -1;
    WebRequestResult result_ = WebRequestResult::InProgress;
    std::string error_;
    std::string statusLine_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;

    std::unique_ptr<Transfer> transfer_;
    std::shared_ptr<WebRequestAsyncOperation> operation_;
};

} // namespace engine
