#include "core/WebApiClient.h"

#include "core/AppSettings.h"
#include "core/CoroutineRunner.h"
#include "core/ServicePaths.h"
#include "platform/log/Debug.h"

namespace lh {

std::shared_ptr<WebApiClient> WebApiClient::Create() {
    AppSettings::InstallKeyMask();
    return std::shared_ptr<WebApiClient>(new WebApiClient());
}

void WebApiClient::Delete(std::string url, TextCallback onText, BytesCallback onBytes, FailureCallback onFailed) {
    Issue({Kind::Delete, std::move(url), {}, std::move(onText), std::move(onBytes), std::move(onFailed)});
}

void WebApiClient::Download(std::string url, TextCallback onText, BytesCallback onBytes, FailureCallback onFailed) {
    Issue({Kind::Download, std::move(url), {}, std::move(onText), std::move(onBytes), std::move(onFailed)});
}

void WebApiClient::PostJson(std::string url, std::vector<uint8_t> body, TextCallback onText, BytesCallback onBytes,
                            FailureCallback onFailed) {
    Issue(
        {Kind::PostJson, std::move(url), std::move(body), std::move(onText), std::move(onBytes), std::move(onFailed)});
}

void WebApiClient::UpdateJson(std::string url, std::vector<uint8_t> body, TextCallback onText, BytesCallback onBytes,
                              FailureCallback onFailed) {
    Issue({Kind::UpdateJson, std::move(url), std::move(body), std::move(onText), std::move(onBytes),
           std::move(onFailed)});
}

std::string WebApiClient::BuildUrl(std::string_view path) { return AppSettings::BaseUrl() + std::string(path); }

std::optional<std::string> WebApiClient::BuildAccountUrl(std::string_view path, const std::optional<std::string>& key) {
    // "." and ".." would change the path itself once a client or proxy normalises it.
    if (!key || key->empty() || *key == "." || *key == "..") {
        engine::Debug::LogError(RefusedKeyLog);
        failedToConnect_ = false;
        if (RequestFailed) RequestFailed(std::string(RefusedKeyLog));
        return std::nullopt;
    }
    return BuildUrl(path) + engine::WebRequest::EscapeURL(*key);
}

void WebApiClient::Issue(Call call) {
    if (RequestStarted) RequestStarted();
    CoroutineRunner::Run(RequestRoutine(shared_from_this(), std::move(call)));
}

std::unique_ptr<engine::WebRequest> WebApiClient::MakeRequest(const Call& call) {
    switch (call.kind) {
    case Kind::Delete:
        engine::Debug::Log(std::string(DeleteStartLogPrefix) + call.url);
        return engine::WebRequest::Delete(call.url);
    case Kind::Download: return engine::WebRequest::Get(call.url);
    case Kind::PostJson:
        return std::make_unique<engine::WebRequest>(call.url, std::string(engine::WebRequest::kHttpVerbPOST));
    case Kind::UpdateJson:
        return std::make_unique<engine::WebRequest>(call.url, std::string(engine::WebRequest::kHttpVerbPUT));
    }
    return nullptr;
}

engine::Coroutine WebApiClient::RequestRoutine(std::shared_ptr<WebApiClient> client, Call call) {
    // The request is disposed of with this frame however the routine ends (also if its host dies).
    std::unique_ptr<engine::WebRequest> request = MakeRequest(call);
    request->SetRequestHeader(ServicePaths::RequestHeaderA, ServicePaths::RequestHeaderValue);
    request->SetRequestHeader(ServicePaths::RequestHeaderB, ServicePaths::RequestHeaderValue);
    if (call.kind == Kind::Delete) request->SetDownloadBuffer();
    if (call.kind == Kind::PostJson || call.kind == Kind::UpdateJson) {
        request->SetUploadRaw(std::move(call.body));
        request->SetDownloadBuffer();
    }

    co_await request->SendWebRequest();

    // A data-processing error is a failure too: bytes of a failed transfer are never handed on.
    if (request->result() != engine::WebRequestResult::Success) {
        client->Fail(call, *request);
        co_return;
    }

    engine::DownloadHandlerBuffer* download = request->downloadHandler();
    while (download && !download->isDone()) {
        engine::Debug::Log(DownloadWaitLog);
        co_await engine::NextFrame{};
    }
    if (call.kind == Kind::Delete) engine::Debug::Log(DeleteDoneLog);

    static const std::vector<uint8_t> noBytes;
    const std::vector<uint8_t>& bytes = download ? download->data() : noBytes;
    const std::string text(bytes.begin(), bytes.end());
    if (call.onText) call.onText(text);
    if (call.onBytes) call.onBytes(bytes);
    if (client->ResponseReceived) client->ResponseReceived(text);
}

void WebApiClient::Fail(const Call& call, const engine::WebRequest& request) {
    // The server action reports the engine's error; the others the body that came with the
    // error, which is what the sign-in reads its message from. A transfer that broke while
    // processing data has no trustworthy body, so it reports the engine's error text as well.
    std::string text;
    if (call.kind == Kind::Delete || request.result() == engine::WebRequestResult::DataProcessingError) {
        text = request.error();
    } else if (const auto* download = request.downloadHandler()) {
        text = download->text();
    }
    // A service never reached sent no body; the engine's text says what went wrong.
    const bool connection = request.result() == engine::WebRequestResult::ConnectionError;
    if (connection && text.empty()) text = request.error();
    failedToConnect_ = connection;
    if (call.kind == Kind::Delete) {
        engine::Debug::LogError(text);
        if (RequestFailed) RequestFailed(text);
        if (call.onFailed) call.onFailed(text);
        return;
    }
    if (RequestFailed) RequestFailed(text);
    if (call.onFailed) call.onFailed(text);
    // Never an empty error line: without a body the log names the engine's error.
    engine::Debug::LogError(text.empty() ? request.error() : text);
}

} // namespace lh
