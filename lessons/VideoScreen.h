// The hub's full-screen player of lesson videos: a cached copy in the data folder or a download,
// a frame fading in while the file is not ready, the picture fading in, and a close button that
// is enabled at once or only after the video has played. Opening and closing raise the content
// messages a waiting lesson step listens for.
#pragma once

#include "core/RootPanel.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/video/VideoPlayer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// Root is the screen's root (shown while a video is open); the player sits on it.
class VideoScreen : public RootPanel<VideoScreen> {
public:
    static constexpr std::string_view ForceAllowCloseWarning = "The video screen may be closed at once.";
    static constexpr std::string_view VideoUnavailableLog = "The video cannot be shown; the screen may be closed: ";

    engine::Ref<engine::TextLabel> Title;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::Graphic> VideoImage;
    engine::Ref<engine::VideoPlayer> Player;
    std::string CurrentKey;
    bool Downloading = false;
    std::vector<engine::Ref<engine::Graphic>> FadeGraphics;
    std::vector<float> BaseAlphas;

    void Start() override;

    // Opens the screen for the video and plays it once its file is ready. A later call restarts
    // from the opening; the earlier video's download then only fills the cache.
    void LoadVideo(std::string key, bool allowCloseAtOnce);
    bool IsVisible() const { return IsOpen(); }
    // Replays the open video, closable at once; nothing when none was opened.
    void Open() override;
    // Hides the screen, ends the play routine, gives the hub music back and raises the left message.
    void Close() override;
    void ForceAllowClose();

private:
    void OnFileReady(uint64_t opening, const std::string& key, const std::string& path);
    void OnFileFailed(uint64_t opening, const std::string& key, const std::string& reason);
    void AllowClose();
    engine::Coroutine PlayRoutine(std::string key, bool allowCloseAtOnce);

    // Counts openings and closes: a completion for an earlier one is stale.
    uint64_t opening_ = 0;
    bool failed_ = false;
};

} // namespace lh
