// The puzzle's audio: mute flags from the preferences, volumes from the hub's manager, one-shots
// with and without stopping first, and the fallbacks without a manager or sources.
#include "minigames/tracing/PathGameAudio.h"

#include "core/AudioManager.h"
#include "minigames/tracing/ProgressStore.h"
#include "platform/audio/AudioSource.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using lh::PathGameAudio;
using lh::ProgressStore;

// The hub's manager has to exist before MakeAudio(), because the mute flags and volumes are taken
// when the puzzle's audio wakes up, before any frame is stepped.
class Audio : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        // The play log is static and outlives a test, so it is emptied before each one.
        AudioSource::ClearPlayLog();
    }
    static void MakeManager(float sfx, float music) {
        auto* go = GameObject::Create("Hub");
        go->SetActive(false);
        auto* manager = go->AddComponent<lh::AudioManager>();
        go->SetActive(true);
        manager->SetSfxVolume(sfx);
        manager->SetMusicVolume(music);
    }
    PathGameAudio* MakeAudio(int sources = 2) {
        auto* go = GameObject::Create("PuzzleAudio");
        go->SetActive(false);
        // Play on awake is off, so whatever sounds in a test was started by the audio component
        // itself.
        for (int i = 0; i < sources; ++i) go->AddComponent<AudioSource>()->setPlayOnAwake(false);
        auto* audio = go->AddComponent<PathGameAudio>();
        audio->MusicClip = music;
        audio->Clip3 = longEffect;
        audio->Clip4 = restart;
        go->SetActive(true);
        return audio;
    }
    std::shared_ptr<AudioClip> music = AudioClip::Create("Music", 60.f);
    std::shared_ptr<AudioClip> longEffect = AudioClip::Create("Long", 3.f);
    std::shared_ptr<AudioClip> restart = AudioClip::Create("Restart", 0.5f);
};

TEST_F(Audio, MuteFlagsComeFromThePreferences) {
    // Written before the component exists, since the flags are read as it wakes. No value is
    // stored for the effects, and they come up unmuted.
    engine::PlayerPrefs::SetInt(ProgressStore::GetMusicMutedKey(), 1);
    MakeManager(1.f, 1.f);
    PathGameAudio* audio = MakeAudio();
    EXPECT_EQ(PathGameAudio::Instance.get(), audio);
    EXPECT_TRUE(audio->get_MusicSource()->mute());
    EXPECT_FALSE(audio->get_SfxSource()->mute());
}

TEST_F(Audio, VolumesAreTheHubsAndTheMusicStartsAtStart) {
    MakeManager(0.5f, 0.2f);
    PathGameAudio* audio = MakeAudio();
    EXPECT_FLOAT_EQ(audio->get_SfxSource()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->get_MusicSource()->volume(), 0.2f);
    // Waking up sets the volumes but starts no music; that waits for Start, which runs on the
    // first stepped frame.
    EXPECT_FALSE(audio->get_MusicSource()->isPlaying());
    Step();
    EXPECT_TRUE(audio->get_MusicSource()->isPlaying());
    EXPECT_EQ(audio->get_MusicSource()->clip(), music.get());
}

// No frame is stepped here, so the number of running one-shots changes through the calls alone.
// PlayClip4Restart() stops the source first, which ends both running effects, and then adds its
// own: 2 becomes 1.
TEST_F(Audio, PlaySfxCutsTheRunningEffectOnlyWhenAskedTo) {
    MakeManager(1.f, 1.f);
    PathGameAudio* audio = MakeAudio();
    AudioSource* sfx = audio->get_SfxSource();
    audio->PlayClip3();
    audio->PlaySfx(restart, false);
    EXPECT_EQ(sfx->activeOneShots(), 2); // they overlap
    audio->PlayClip4Restart();
    EXPECT_EQ(sfx->activeOneShots(), 1); // the long one was cut
    audio->PlaySfx(nullptr, true);
    EXPECT_EQ(sfx->activeOneShots(), 1); // no clip: not even the stop
    audio->PlayClip7();                  // Clip7 is not set
    EXPECT_EQ(sfx->activeOneShots(), 1);
}

// A missing manager is a warning and not an error: both sources stay usable at full volume.
TEST_F(Audio, WithoutAManagerTheVolumesStayFullWithAWarning) {
    PathGameAudio* audio = MakeAudio();
    EXPECT_FLOAT_EQ(audio->get_SfxSource()->volume(), 1.f);
    EXPECT_FLOAT_EQ(audio->get_MusicSource()->volume(), 1.f);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, PathGameAudio::NoAudioManagerWarning));
}

TEST_F(Audio, WithOneSourceItLogsAnErrorAndPlaysNothing) {
    MakeManager(1.f, 1.f);
    PathGameAudio* audio = MakeAudio(1);
    // One source is not enough for effects and music, so the set-up logs a single error and keeps
    // neither going. The effect call and the music start in the next frame must then pass without
    // playing, and the play log stays empty.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    audio->PlayClip3();
    Step();
    EXPECT_EQ(audio->get_MusicSource(), nullptr);
    EXPECT_TRUE(AudioSource::PlayLog().empty());
}

} // namespace
