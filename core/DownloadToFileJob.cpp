/*
 * Writes the downloaded bytes to the local path and then runs exactly one outcome, OnDone or
 * OnFailed, if that callback is set.
 */
#include "core/DownloadToFileJob.h"

#include "platform/log/Debug.h"
#include "platform/prefs/Files.h"

namespace lh {

void DownloadToFileJob::OnDownloaded(const std::vector<uint8_t>& bytes) const {
    if (!engine::File::WriteAllBytes(LocalPath, bytes)) {
        const std::string reason = std::string(CachedFileWriteFailedLog) + LocalPath;
        engine::Debug::LogError(reason);
        if (OnFailed) OnFailed(reason);
        return;
    }
    if (OnDone) OnDone(LocalPath);
}

} // namespace lh
