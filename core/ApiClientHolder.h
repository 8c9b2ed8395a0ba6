// The hub root's own web client, and cached downloads of content files into the data folder.
#pragma once

#include "core/DownloadToFileJob.h"
#include "core/WebApiClient.h"
#include "platform/events/Action.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lh {

class ApiClientHolder {
public:
    static constexpr std::string_view VideoFileExtension = ".mp4";
    static constexpr std::string_view CachedFileWriteFailedLog = DownloadToFileJob::CachedFileWriteFailedLog;
    static constexpr std::string_view RefusedFileNameLog =
        "A content file name must be a plain file name; nothing was fetched for: ";

    std::shared_ptr<WebApiClient> Client = WebApiClient::Create();

    // Calls back with the local path at once when the file is there, else after downloading and
    // storing it. A name that is not a plain file name (logged), a failed download and a file that
    // cannot be written call `onFailed` with the reason instead.
    void GetCachedFile(std::string_view name, engine::Action<const std::string&> onReady,
                       engine::Action<const std::string&> onFailed = {});

    // Whether the name may build both a local path and one URL segment: not empty, and no '/',
    // '\', ':', ".." or control characters.
    static bool IsPlainFileName(std::string_view name);
    // The data folder's copy of a content file; none (logged) for a name that is not plain.
    static std::optional<std::string> LocalPathOf(std::string_view name);
    static std::string RemoteUrlOf(std::string_view name);
};

} // namespace lh
