/*
 * Turns a movie file into a length and a start time, with no decoding at all. Play loads the whole
 * file, walks its boxes down to the movie header and notes the clock; afterwards the position is
 * worked out from the clock on request, so nothing runs per frame. Each failed check in Play ends
 * in Fail, with the player already reset to stopped.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Time.h"

#include <algorithm>

namespace engine {
namespace {

// Big-endian, as MP4 stores its numbers: 00 00 03 E8 gives 1000. The caller must have checked that
// four bytes are there.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}
uint64_t ReadU64(std::span<const uint8_t> b, size_t at) {
    return (uint64_t{ReadU32(b, at)} << 32) | ReadU32(b, at + 4);
}

// The payload of the first box of that type among the boxes that fill `bytes`; none when a box
// header is cut or claims more than is there.
std::optional<std::span<const uint8_t>> FindBox(std::span<const uint8_t> bytes, std::string_view type) {
    size_t at = 0;
    // The size check below keeps `at` within the bytes, so this subtraction cannot wrap. A tail
    // shorter than a box header ends the search.
    while (bytes.size() - at >= 8) {
        uint64_t size = ReadU32(bytes, at);
        size_t header = 8;
        // A size of 1 means the real size follows the type as 64 bits.
        if (size == 1) {
            if (bytes.size() - at < 16) return std::nullopt;
            size = ReadU64(bytes, at + 8);
            header = 16;
        } else if (size == 0) {
            size = bytes.size() - at; // the box runs to the end
        }
        // A size below the header would wrap the payload length or stall the walk; one beyond the
        // rest would read past the end.
        if (size < header || size > bytes.size() - at) return std::nullopt;
        const std::string_view boxType(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (boxType == type) return bytes.subspan(at + header, static_cast<size_t>(size) - header);
        at += static_cast<size_t>(size);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> VideoPlayer::ReadMp4Duration(std::span<const uint8_t> bytes) {
    const auto moov = FindBox(bytes, "moov");
    if (!moov) return std::nullopt;
    const auto mvhd = FindBox(*moov, "mvhd");
    if (!mvhd || mvhd->empty()) return std::nullopt;
    const uint8_t version = (*mvhd)[0];
    // version/flags, then creation and modification times (4 or 8 bytes each), time scale, duration.
    const size_t timesSize = version == 1 ? 16 : 8;
    const size_t durationSize = version == 1 ? 8 : 4;
    // Version 0 has the time scale at byte 12 and the duration at 16, so it needs 20 bytes;
    // version 1 has them at 20 and 24 and needs 32.
    if (version > 1 || mvhd->size() < 4 + timesSize + 4 + durationSize) return std::nullopt;
    const uint32_t timeScale = ReadU32(*mvhd, 4 + timesSize);
    const uint64_t duration =
        version == 1 ? ReadU64(*mvhd, 4 + timesSize + 4) : uint64_t{ReadU32(*mvhd, 4 + timesSize + 4)};
    if (timeScale == 0) return std::nullopt;
    // The duration counts time scale units: 5000 at a scale of 1000 is 5 seconds.
    return static_cast<double>(duration) / timeScale;
}

void VideoPlayer::Play() {
    playing_ = false;
    length_ = 0;
    lastError_.clear();
    if (!isActiveAndEnabled()) return Fail("the player is disabled or inactive");
    if (url.empty()) return Fail("no url is set");
    const auto bytes = File::ReadAllBytes(url);
    if (!bytes) return Fail("the file cannot be read: " + url);
    const auto duration = ReadMp4Duration(*bytes);
    if (!duration) return Fail("the file holds no readable movie header: " + url);
    length_ = *duration;
    startTime_ = Time::unscaledTime();
    playing_ = true;
}

void VideoPlayer::Stop() { playing_ = false; }

// The flag stays set when the movie runs out; the clock comparison ends it, and time() then rests
// at the length.
bool VideoPlayer::isPlaying() const { return playing_ && isActiveAndEnabled() && time() < length_; }

double VideoPlayer::time() const {
    if (!playing_) return 0;
    return std::min(length_, static_cast<double>(Time::unscaledTime()) - startTime_);
}

void VideoPlayer::Fail(std::string why) {
    // Stored before the event, so a listener can already read lastError.
    lastError_ = std::move(why);
    Debug::LogError(std::string(PlayerErrorLogPrefix) + lastError_);
    errorReceived.Invoke(lastError_);
}

} // namespace engine
