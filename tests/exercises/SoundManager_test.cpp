// The exercise sound manager: the hub's levels at wake, clamped fades to a share of the hub's
// music level, one-shots that overlap, the idle-only fourth clip, and voice that lasts its clip.
#include "exercises/SoundManager.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

// Every test calls Build first, with the hub levels it needs. Until then sound is null; afterwards
// it points at the manager that the scene built and does not own it.
class ExerciseSound : public EngineTest {
protected:
    void Build(float sfx, float music) {
        // The levels have to be set before scene.Build, because the manager reads them when it
        // wakes.
        scene.sfxVolume = sfx;
        scene.musicVolume = music;
        scene.Build({}, {});
        sound = scene.sound;
    }
    ExerciseScene scene;
    SoundManager* sound = nullptr;
};

TEST_F(ExerciseSound, WakesWithTheHubLevels) {
    // Two different levels show which one a source took: the music source gets 0.8, the other
    // three get the effects level of 0.2.
    Build(0.2f, 0.8f);
    EXPECT_FLOAT_EQ(sound->MusicSource()->volume(), 0.8f);
    EXPECT_FLOAT_EQ(sound->EffectsSource()->volume(), 0.2f);
    EXPECT_FLOAT_EQ(sound->VoiceSource()->volume(), 0.2f);
    EXPECT_FLOAT_EQ(sound->LoopSource()->volume(), 0.2f);
}

TEST_F(ExerciseSound, FadesAimAtAClampedShareOfTheHubMusicLevel) {
    Build(1.f, 0.5f);
    // 72 frames are 1.2 s, so the start fade is over before the cases begin and cannot pull
    // against them. It ends at 0.35 * 0.5 = 0.175.
    Step(72); // the screen's start fade: 0.35 over 1 s
    EXPECT_NEAR(sound->MusicSource()->volume(), 0.175f, 1e-4f);

    // The level is clamped to 0..1 first and then multiplied by the hub's 0.5: 1.5 becomes 1 and
    // gives 0.5, -0.2 becomes 0, and 0.5 gives 0.25.
    struct Case {
        float level;
        float expected;
    } cases[] = {{1.5f, 0.5f}, {-0.2f, 0.f}, {0.5f, 0.25f}};
    for (const auto& c : cases) {
        sound->FadeMusic(c.level, 1.f);
        // 70 frames outlast the one-second fade, so the next case starts from a settled volume.
        Step(70);
        EXPECT_NEAR(sound->MusicSource()->volume(), c.expected, 1e-4f) << c.level;
    }
    // The loop source's fade also aims at the music level.
    sound->FadeSource(sound->LoopSource(), 1.f, 0.5f);
    Step(40);
    // The effects level is 1 here and the music level 0.5, so a result of 0.5 tells the two apart.
    EXPECT_NEAR(sound->LoopSource()->volume(), 0.5f, 1e-4f);
}

TEST_F(ExerciseSound, OneShotsOverlapNullClipsAreIgnoredAndTheFourthClipPlaysOnlyWhenIdle) {
    Build(1.f, 1.f);
    engine::AudioSource::ClearPlayLog();
    sound->PlayCorrect();
    sound->PlayWrong();
    // The second one-shot does not cut off the first: both count as active on the same source.
    EXPECT_EQ(sound->EffectsSource()->activeOneShots(), 2);
    sound->PlayOneShot(nullptr);
    sound->PlayVoice(nullptr);
    sound->PlayCue(); // no cue clip set
    EXPECT_EQ(engine::AudioSource::PlayLog().size(), 2u);

    sound->LoopClip = engine::AudioClip::Create("loop", 2.f);
    sound->PlayFourthClipIfIdle();
    // The second call comes while the clip is still playing and is dropped, so the play count
    // stays at 1. Once the clip has run out, a further call starts it again.
    sound->PlayFourthClipIfIdle();
    EXPECT_EQ(sound->LoopSource()->playCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return !sound->LoopSource()->isPlaying(); }));
    sound->PlayFourthClipIfIdle();
    EXPECT_EQ(sound->LoopSource()->playCount(), 2);
}

TEST_F(ExerciseSound, VoiceLastsItsClipAndTheVoiceLockIsTheSumOfTheClipsPlusAMargin) {
    Build(1.f, 1.f);
    auto prompt = engine::AudioClip::Create("prompt", 1.2f);
    auto name = engine::AudioClip::Create("name", 0.5f);
    sound->PlayVoice(prompt);
    // 60 frames are 1 s, inside the 1.2 s clip; the 15 after them bring it to 1.25 s, just past
    // its end.
    Step(60);
    EXPECT_TRUE(sound->VoiceSource()->isPlaying());
    Step(15);
    EXPECT_FALSE(sound->VoiceSource()->isPlaying());
    // A null clip adds nothing: 1.2 + 0 + 0.5 + 0.3 = 2. The function takes raw pointers, so
    // prompt and name must keep the clips alive during the call.
    EXPECT_FLOAT_EQ(ExerciseScreen::VoiceSeconds({prompt.get(), nullptr, name.get()}, 0.3f), 2.f);
}

TEST_F(ExerciseSound, TheInstanceIsTheLastAwakeAndReadsNullOnceGone) {
    Build(1.f, 1.f);
    auto* other = engine::GameObject::Create("OtherSound");
    for (int i = 0; i < 4; ++i) other->AddComponent<engine::AudioSource>();
    auto* second = other->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance.get(), second);
    // Immediate destruction lets the next line check Instance without a frame in between. From
    // here on sound dangles and must not be used.
    engine::Object::DestroyImmediate(sound->gameObject());
    EXPECT_EQ(SoundManager::Instance.get(), second) << "only the instance itself clears it";
    engine::Object::DestroyImmediate(other);
    EXPECT_FALSE(SoundManager::Instance);

    auto* few = engine::GameObject::Create("Few");
    // One source is too few for the manager, which logs a warning as it wakes but stays usable.
    few->AddComponent<engine::AudioSource>();
    auto* lone = few->AddComponent<SoundManager>();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, SoundManager::TooFewSourcesLog));
    lone->PlayVoice(engine::AudioClip::Create("v", 1.f)); // no voice source: silent, no crash
    lone->FadeMusic(0.5f, 1.f);
}

} // namespace
} // namespace lh::test
