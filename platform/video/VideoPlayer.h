// The engine's video player, headless: Play reads the movie's length from the file at `url` (an
// MP4's movie header) and the player then "plays" for that long on the unscaled clock. A file it
// cannot read is a player error: logged, reported through errorReceived, and nothing plays.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/object/Component.h"
#include "platform/render/RenderTexture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class VideoPlayer : public Behaviour {
public:
    static constexpr std::string_view PlayerErrorLogPrefix = "The video cannot be played: ";

    // A local file path.
    std::string url;
    // Where the frames would go; the screen showing it releases it when it closes.
    std::shared_ptr<RenderTexture> targetTexture;
    UnityEvent<std::string> errorReceived;

    // Reads the file and starts from the beginning. A disabled or inactive player, a missing file
    // or one without a readable movie header is an error and does not play.
    void Play();
    void Stop();

    // True from Play until the length has run out, while the player stays enabled and active.
    bool isPlaying() const;
    // Seconds; 0 until a Play has read the file.
    double length() const { return length_; }
    // Seconds since the start, at most the length; 0 when stopped.
    double time() const;
    // The text of the last error since Play; empty when none.
    const std::string& lastError() const { return lastError_; }

    void OnDisable() override { Stop(); }

    // The duration of an MP4 file (its moov/mvhd box), in seconds; none when the bytes hold no
    // readable movie header or a zero time scale.
    static std::optional<double> ReadMp4Duration(std::span<const uint8_t> bytes);

private:
    void Fail(std::string why);

    double length_ = 0;
    double startTime_ = 0;
    bool playing_ = false;
    std::string lastError_;
};

} // namespace engine
