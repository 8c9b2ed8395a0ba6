/*
 * Turns a content file's name into a local path in the data folder and a URL on the content
 * server, and fetches the file only when the local copy is absent. GetCachedFile checks the name
 * first, then the disk, and only then uses Client, leaving the storing to a DownloadToFileJob.
 */
#include "core/ApiClientHolder.h"

#include "core/AppSettings.h"
#include "platform/log/Debug.h"
#include "platform/net/WebRequest.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"

namespace lh {

bool ApiClientHolder::IsPlainFileName(std::string_view name) {
    // The dots are refused anywhere in the name, so "a..b" fails as well as "..".
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char ch : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be -61 and fail the < 0x20 test;
        // unsigned it is 195 and passes.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::optional<std::string> ApiClientHolder::LocalPathOf(std::string_view name) {
    if (!IsPlainFileName(name)) {
        engine::Debug::LogError(std::string(RefusedFileNameLog) + std::string(name));
        return std::nullopt;
    }
    return engine::Application::persistentDataPath() + std::string(AppSettings::CatalogPathJoiner) + std::string(name) +
           std::string(VideoFileExtension);
}

std::string ApiClientHolder::RemoteUrlOf(std::string_view name) {
    return AppSettings::ContentServerUrl + std::string(AppSettings::RemoteContentFolder) +
           engine::WebRequest::EscapeURL(name) + std::string(VideoFileExtension);
}

void ApiClientHolder::GetCachedFile(std::string_view name, engine::Action<const std::string&> onReady,
                                    engine::Action<const std::string&> onFailed) {
    const auto localPath = LocalPathOf(name);
    if (!localPath) {
        if (onFailed) onFailed(std::string(RefusedFileNameLog) + std::string(name));
        return;
    }
    // Existence alone decides: a file already there is not compared with the server's, and onReady
    // runs before this call returns.
    if (engine::File::Exists(*localPath)) {
        if (onReady) onReady(*localPath);
        return;
    }
    // The job is captured by value, so it outlives this call while the download runs.
    DownloadToFileJob job{*localPath, onReady, onFailed};
    Client->Download(
        RemoteUrlOf(name), {}, [job](const std::vector<uint8_t>& bytes) { job.OnDownloaded(bytes); }, onFailed);
}

} // namespace lh
