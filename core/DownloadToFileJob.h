// The completion of a download that lands in a local file: the bytes replace the file (atomically,
// so a crash never leaves a cut copy that later reads as cached), then the callback gets the path.
#pragma once

#include "platform/events/Action.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class DownloadToFileJob {
public:
    static constexpr std::string_view CachedFileWriteFailedLog = "A downloaded file could not be saved: ";

    std::string LocalPath;
    engine::Action<const std::string&> OnDone;
    // Run with the reason when the file cannot be written: that counts as a failed download.
    engine::Action<const std::string&> OnFailed;

    void OnDownloaded(const std::vector<uint8_t>& bytes) const;
};

} // namespace lh
