// Every HTTP exchange with the web service and the content server: four request kinds, each a
// routine on the persistent runner that reports through callbacks and three hooks.
#pragma once

#include "platform/events/Action.h"
#include "platform/net/WebRequest.h"
#include "platform/runtime/Coroutine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class WebApiClient : public std::enable_shared_from_this<WebApiClient> {
public:
    using TextCallback = engine::Action<const std::string&>;
    using BytesCallback = engine::Action<const std::vector<uint8_t>&>;
    // Run after RequestFailed, with the same text, for the one request that failed.
    using FailureCallback = engine::Action<const std::string&>;

    static constexpr std::string_view DeleteStartLogPrefix = "Server action request: ";
    static constexpr std::string_view DeleteDoneLog = "Server action request done.";
    static constexpr std::string_view DownloadWaitLog = "Waiting for the download to finish.";
    static constexpr std::string_view RefusedKeyLog = "No request sent: the account key is not usable in an address.";

    // Each hook is invoked only when set. A hook set on one client is not seen by another.
    engine::Action<const std::string&> ResponseReceived; // after a success, after the request's own callbacks
    engine::Action<const std::string&> RequestFailed;    // on failure, with the failure text
    engine::Action<> RequestStarted;                     // when issued, before the routine starts

    // Always held by shared pointer: a request in flight keeps its client (and its hooks) alive.
    static std::shared_ptr<WebApiClient> Create();

    void Delete(std::string url, TextCallback onText = {}, BytesCallback onBytes = {}, FailureCallback onFailed = {});
    void Download(std::string url, TextCallback onText = {}, BytesCallback onBytes = {}, FailureCallback onFailed = {});
    void PostJson(std::string url, std::vector<uint8_t> body, TextCallback onText = {}, BytesCallback onBytes = {},
                  FailureCallback onFailed = {});
    void UpdateJson(std::string url, std::vector<uint8_t> body, TextCallback onText = {}, BytesCallback onBytes = {},
                    FailureCallback onFailed = {});

    // AppSettings.BaseUrl followed by the path.
    static std::string BuildUrl(std::string_view path);
    // BuildUrl of the path followed by the key as one escaped path segment. No URL for a missing,
    // empty, "." or ".." key: the refusal is logged and reaches this client's RequestFailed.
    std::optional<std::string> BuildAccountUrl(std::string_view path, const std::optional<std::string>& key);

    // Whether the failure RequestFailed is reporting (or last reported) is a connection error: the
    // service was not reached, or the address was refused before anything was sent.
    bool FailedToConnect() const { return failedToConnect_; }

private:
    enum class Kind { Delete, Download, PostJson, UpdateJson };
    struct Call {
        Kind kind;
        std::string url;
        std::vector<uint8_t> body;
        TextCallback onText;
        BytesCallback onBytes;
        FailureCallback onFailed;
    };

    WebApiClient() = default;
    void Issue(Call call);
    static std::unique_ptr<engine::WebRequest> MakeRequest(const Call& call);
    static engine::Coroutine RequestRoutine(std::shared_ptr<WebApiClient> client, Call call);
    void Fail(const Call& call, const engine::WebRequest& request);

    bool failedToConnect_ = false;
};

} // namespace lh
