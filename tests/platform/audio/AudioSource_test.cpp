// Audio sources on the clock: clip lengths, pitch, one-shots, Stop, Pause, delayed starts, loops,
// inactive objects, clips that are gone, the play log and the volume fade.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTweens.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Each test gets one speaker object with a source on it and drives it through StepQ. Playing time
// is measured by counting quarter-second frames, so a one-second clip at pitch 1 lasts four of
// them.
class AudioTest : public lh::test::EngineTest {
protected:
    // A quarter is exact in binary, so four steps add up to exactly 1.0 and rounding cannot shift
    // a frame count.
    static constexpr float Dt = 0.25f;
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Speaker");
        src = go->AddComponent<AudioSource>();
    }
    void StepQ(int frames = 1) { Step(frames, Dt); }
    // Frames until the source falls silent (the frame it is first seen silent), at most `limit`.
    int FramesPlaying(int limit = 100) {
        // The check comes before the step: a source that is already silent gives 0, and a
        // one-second clip that has just started gives 4.
        for (int f = 0; f < limit; ++f) {
            if (!src->isPlaying()) return f;
            StepQ();
        }
        // Still playing after the last step. The cap keeps a looping source from hanging the test.
        return limit;
    }

    // Plain pointers that do not track the object's life, so a test that destroys go must not use
    // src afterwards.
    GameObject* go = nullptr;
    AudioSource* src = nullptr;
    // One second long, which is four frames. The fixture shares ownership, so the memory stays
    // valid even after a test destroys the clip as an engine object.
    std::shared_ptr<AudioClip> second = AudioClip::Create("second", 1.f);
};

TEST_F(AudioTest, OneShotPlaysForItsLengthOnTheUnscaledClock) {
    // At scale zero the scaled clock stands still, so the one-shot can end after four frames only
    // if the source counts unscaled time.
    Time::setTimeScale(0.f);
    src->PlayOneShot(second, 0.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(FramesPlaying(), 4);
    ASSERT_EQ(AudioSource::PlayLog().size(), 1u);
    EXPECT_EQ(AudioSource::PlayLog()[0].clip, "second");
    EXPECT_EQ(AudioSource::PlayLog()[0].source, "Speaker");
    EXPECT_FLOAT_EQ(AudioSource::PlayLog()[0].volume, 0.5f);
    EXPECT_TRUE(AudioSource::PlayLog()[0].oneShot);
}

TEST_F(AudioTest, PitchScalesTheTime) {
    struct Case {
        float pitch;
        // Length divided by pitch and by Dt: 1 / 2 / 0.25 = 2 frames, and 1 / 0.5 / 0.25 = 8.
        int frames;
    } cases[] = {{1.f, 4}, {2.f, 2}, {0.5f, 8}};
    src->setClip(second);
    // One source serves all the cases. Counting to silence also ends the sound, so the next Play
    // starts afresh.
    for (const auto& c : cases) {
        src->setPitch(c.pitch);
        src->Play();
        EXPECT_EQ(FramesPlaying(), c.frames) << c.pitch;
    }
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndStopSilencesAll) {
    // Ten seconds outlast the two frames stepped here, so the silence checked below must come from
    // Stop.
    auto longClip = AudioClip::Create("long", 10.f);
    src->setClip(longClip);
    src->Play();
    src->PlayOneShot(second);
    src->PlayOneShot(second);
    EXPECT_EQ(src->activeOneShots(), 2);
    // Half a second in, both one-second one-shots are still sounding too.
    StepQ(2);
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->activeOneShots(), 0);
    EXPECT_EQ(src->time(), 0.f);
    // One Play and two PlayOneShot calls make three. Stop leaves the count alone.
    EXPECT_EQ(src->playCount(), 3);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    src->setClip(second);
    src->Play();
    // Uses up 0.25 of the second, which leaves 0.75 s, or three frames, for after UnPause.
    StepQ();
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Ten frames are 2.5 s, longer than the clip, so a position that kept running would show.
    StepQ(10);
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    src->UnPause();
    EXPECT_EQ(FramesPlaying(), 3);
}

TEST_F(AudioTest, PlayDelayedCountsAsPlayingWhileItWaits) {
    src->setClip(second);
    src->PlayDelayed(0.5f);
    EXPECT_TRUE(src->isPlaying());
    // The log entry is written when the sound starts, not when the delayed call is made.
    EXPECT_TRUE(AudioSource::PlayLog().empty());
    StepQ(2);
    EXPECT_EQ(AudioSource::PlayLog().size(), 1u);
    // The wait takes nothing from the clip: its full four frames follow the two frames of delay.
    EXPECT_EQ(FramesPlaying(), 4);
}

TEST_F(AudioTest, LoopKeepsPlayingAndSeekingWorks) {
    src->setClip(second);
    src->setLoop(true);
    src->Play();
    // Ten frames are 2.5 s. Two full rounds of the one-second clip are taken off, which leaves the
    // position at 0.5.
    StepQ(10);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
    // A seek past the end stops at the clip's length and does not wrap, even with looping on.
    src->setTime(5.f);
    EXPECT_FLOAT_EQ(src->time(), 1.f) << "clamped to the clip";
}

TEST_F(AudioTest, AnInactiveSourcePlaysNothing) {
    go->SetActive(false);
    src->setClip(second);
    src->Play();
    src->PlayOneShot(second);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(AudioSource::PlayLog().empty());
    EXPECT_TRUE(log.Contains("disabled audio source"));
}

TEST_F(AudioTest, DeactivatingStopsAndPlayOnAwakePlaysOnEnable) {
    src->setClip(second);
    src->Play();
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    go->SetActive(true); // playOnAwake is on by default
    EXPECT_TRUE(src->isPlaying());
    // With playOnAwake off, disabling still silences the source and enabling starts nothing. The
    // component's own switch is used here instead of the object's.
    src->setPlayOnAwake(false);
    src->setEnabled(false);
    src->setEnabled(true);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, AClipThatIsGoneStopsAndNullClipsPlayNothing) {
    src->setClip(second);
    src->Play();
    src->PlayOneShot(second);
    // The shared pointer still holds the memory, but the engine now counts the clip as destroyed.
    // The source has to notice this on the next step and drop both the clip and the one-shot.
    Object::DestroyImmediate(second.get());
    StepQ();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->clip(), nullptr);
    src->Play();
    src->PlayOneShot(static_cast<AudioClip*>(nullptr));
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(log.Contains("null audio clip"));
}

TEST_F(AudioTest, ADestroyedSourceIsDroppedSafely) {
    src->setClip(second);
    src->Play();
    // Destroy takes effect during the step, not here. Eight frames run past the end of the clip,
    // so a reference left behind in the audio update would be used; getting through them is the
    // whole test.
    Object::Destroy(go);
    StepQ(8);
    SUCCEED();
}

TEST_F(AudioTest, ValuesAreClampedAndMuteIsRecorded) {
    src->setVolume(3.f);
    EXPECT_EQ(src->volume(), 1.f);
    src->setVolume(-1.f);
    EXPECT_EQ(src->volume(), 0.f);
    src->setSpatialBlend(2.f);
    EXPECT_EQ(src->spatialBlend(), 1.f);
    // Back to full volume, so the zero in the log can come only from the mute. A muted one-shot is
    // still logged.
    src->setVolume(1.f);
    src->setMute(true);
    src->PlayOneShot(second);
    EXPECT_EQ(AudioSource::PlayLog().back().volume, 0.f);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySource) {
    src->setClip(second);
    src->Play();
    // Unlike Pause on the source, this leaves isPlaying true while time stands still. The switch
    // is static, so it is turned off again below.
    AudioListener::setPause(true);
    StepQ(10);
    EXPECT_TRUE(src->isPlaying());
    AudioListener::setPause(false);
    EXPECT_EQ(FramesPlaying(), 4);
}

TEST_F(AudioTest, VolumeFadeClampsAndDiesWithTheSource) {
    src->setVolume(1.f);
    // The target lies below the allowed range. After two frames the fade has run its 0.5 s and the
    // volume rests at 0.
    DOFade(src, -2.f, 0.5f);
    StepQ(2);
    EXPECT_EQ(src->volume(), 0.f);
    Tween t = DOFade(src, 1.f, 1.f);
    StepQ();
    // One frame is a quarter of the fade. A quadratic ease-out gives 1 - 0.75 * 0.75 = 0.4375,
    // where a linear fade would give 0.25.
    EXPECT_NEAR(src->volume(), 0.4375f, 1e-5f) << "the default ease";
    Object::DestroyImmediate(go);
    StepQ();
    EXPECT_FALSE(t.IsActive());
}

TEST(AudioMixer, ExposedParametersSetGetAndClear) {
    auto mixer = AudioMixer::Create("Main");
    mixer->ExposeParameter("MusicVolume", -10.f);
    float v = 0.f;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
    EXPECT_EQ(v, -10.f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80.f));
    mixer->GetFloat("MusicVolume", v);
    EXPECT_EQ(v, -80.f);
    // Clearing drops the value that was set and brings back the one given when the parameter was
    // exposed.
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    mixer->GetFloat("MusicVolume", v);
    EXPECT_EQ(v, -10.f);
    // A name that was not exposed is refused, and setting it does not create it.
    EXPECT_FALSE(mixer->SetFloat("Nope", 1.f));
    EXPECT_FALSE(mixer->GetFloat("Nope", v));
    auto group = mixer->AddGroup("Music");
    EXPECT_EQ(mixer->FindGroup("Music"), group);
    EXPECT_EQ(group->audioMixer(), mixer.get());
}

} // namespace
