#include "core/ApiClientHolder.h"

#include "core/AppSettings.h"
#include "platform/log/Debug.h"
#include "platform/net/WebRequest.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"

namespace lh {

void ApiClientHolder::GetCachedFile(std::string_view name, engine::Action<const std::string&> onReady) {
    const std::string fileName = std::string(name) + std::string(VideoFileExtension);
    auto localPath = engine::Path::SafeCombine(engine::Application::persistentDataPath(), fileName);
    if (!localPath) return; // SafeCombine has logged why
    if (engine::File::Exists(*localPath)) {
        if (onReady) onReady(*localPath);
        return;
    }
    const std::string url = AppSettings::ContentServerUrl + std::string(AppSettings::RemoteContentFolder) +
                            engine::WebRequest::EscapeURL(name) + std::string(VideoFileExtension);
    Client->Download(url, {}, [path = *localPath, onReady](const std::vector<uint8_t>& bytes) {
        if (!engine::File::WriteAllBytes(path, bytes)) {
            engine::Debug::LogError(std::string(CachedFileWriteFailedLog) + path);
            return;
        }
        if (onReady) onReady(path);
    });
}

} // namespace lh
