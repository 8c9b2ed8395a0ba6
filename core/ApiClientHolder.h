// The hub root's own web client, and cached downloads of content files into the data folder.
#pragma once

#include "core/WebApiClient.h"
#include "platform/events/Action.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class ApiClientHolder {
public:
    static constexpr std::string_view VideoFileExtension = ".mp4";
    static constexpr std::string_view CachedFileWriteFailedLog = "A downloaded file could not be saved: ";

    std::shared_ptr<WebApiClient> Client = WebApiClient::Create();

    // Calls back with the local path at once when the file is there, else after downloading it.
    // A name that would leave the data folder is refused (logged) and calls nothing.
    void GetCachedFile(std::string_view name, engine::Action<const std::string&> onReady);
};

} // namespace lh
