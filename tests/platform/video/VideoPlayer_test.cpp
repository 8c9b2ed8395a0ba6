// The headless video player: the length read from an MP4's movie header, playing for that long on
// the clock, and a file it cannot read as an error that never plays.
#include "platform/prefs/Files.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Mp4File.h"
#include "tests/support/TempDir.h"

#include <optional>

namespace lh::test {
namespace {

using engine::VideoPlayer;

// Tests the parsing of a movie's length directly on byte vectors, then the player component on
// files written to a temporary directory. Version1 builds one layout by hand: a leading box with a
// 64-bit size, then a movie header whose duration is 64 bits wide. The fixture creates players and
// writes their files, and Step advances the clock, so playback time is simulated rather than
// waited for.
std::vector<uint8_t> Version1(uint64_t duration, uint32_t timeScale) {
    std::vector<uint8_t> mvhd;
    PutU32(mvhd, 0x01000000); // version 1
    // The creation and modification times, two 64-bit fields in version 1, are left at zero.
    for (int i = 0; i < 4; ++i) PutU32(mvhd, 0);
    PutU32(mvhd, timeScale);
    PutU32(mvhd, static_cast<uint32_t>(duration >> 32));
    PutU32(mvhd, static_cast<uint32_t>(duration));
    std::vector<uint8_t> moov;
    PutBox(moov, "mvhd", mvhd);
    // A free box first, written with a 64-bit size.
    std::vector<uint8_t> out;
    // A 32-bit size of 1 means that the real size follows the type as a 64-bit number: here 20, a
    // 16-byte header plus 4 bytes of content.
    PutU32(out, 1);
    out.insert(out.end(), {'f', 'r', 'e', 'e'});
    PutU32(out, 0);
    PutU32(out, 20);
    PutU32(out, 0);
    PutBox(out, "moov", moov);
    return out;
}

TEST(VideoPlayerFile, TheLengthComesFromTheMovieHeader) {
    auto cut = Mp4Bytes(1000);
    cut.resize(cut.size() - 60);
    auto overlong = Mp4Bytes(1000);
    overlong[3] = 0xFF; // the first box claims more than the file holds
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"version 0", Mp4Bytes(2500, 1000), 2.5},
        {"version 1 after a large box", Version1(90000ull * 3, 90000), 3.0},
        {"zero time scale", Mp4Bytes(100, 0), std::nullopt},
        {"cut movie header", cut, std::nullopt},
        {"box larger than the file", overlong, std::nullopt},
        {"not a movie", {'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto seconds = VideoPlayer::ReadMp4Duration(c.bytes);
        // Ends the test on a mismatch, so the dereference of the expected value below cannot meet
        // an empty one.
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
        if (seconds) EXPECT_DOUBLE_EQ(*seconds, *c.seconds);
    }
}

class VideoPlayerTest : public EngineTest {
protected:
    VideoPlayer* MakePlayer() { return engine::GameObject::Create("Video")->AddComponent<VideoPlayer>(); }
    std::string WriteMovie(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir.str() + "/" + name;
        engine::File::WriteAllBytes(path, bytes);
        return path;
    }
    TempDir dir;
};

TEST_F(VideoPlayerTest, PlaysForTheFilesLengthOnTheClock) {
    VideoPlayer* player = MakePlayer();
    player->url = WriteMovie("a.mp4", Mp4Bytes(500));
    // Setting the url alone reads nothing into the length; it stays 0 until Play.
    EXPECT_EQ(player->length(), 0.0);
    player->Play();
    EXPECT_DOUBLE_EQ(player->length(), 0.5);
    EXPECT_TRUE(player->isPlaying());
    // 20 steps of 0.02 s are 0.4 s of the 0.5 s movie; 6 more make 0.52 s, past its end.
    Step(20, 0.02f);
    EXPECT_TRUE(player->isPlaying());
    Step(6, 0.02f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->lastError().empty());
}

TEST_F(VideoPlayerTest, DisablingStopsIt) {
    VideoPlayer* player = MakePlayer();
    player->url = WriteMovie("a.mp4", Mp4Bytes(5000));
    player->Play();
    // No step runs between Play and the check, so the clock cannot have ended the 5 s movie;
    // enabling the player again does not resume it.
    player->setEnabled(false);
    player->setEnabled(true);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, AFileItCannotReadIsAnErrorAndNeverPlays) {
    struct Case {
        const char* what;
        std::string url;
        bool enabled;
    } cases[] = {
        {"missing file", dir.str() + "/none.mp4", true},
        {"not a movie", WriteMovie("text.mp4", {'n', 'o'}), true},
        {"no url", "", true},
        {"disabled player", WriteMovie("ok.mp4", Mp4Bytes(1000)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoPlayer* player = MakePlayer();
        player->url = c.url;
        // The last case has a readable movie, so only the disabled player can cause its error.
        player->setEnabled(c.enabled);
        std::string reported;
        player->errorReceived.AddListener([&](std::string why) { reported = why; });
        // Cleared so that an error logged by the previous case cannot satisfy the check below.
        log.Clear();
        player->Play();
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->length(), 0.0);
        EXPECT_FALSE(reported.empty());
        EXPECT_EQ(reported, player->lastError());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, VideoPlayer::PlayerErrorLogPrefix));
    }
}

} // namespace
} // namespace lh::test
