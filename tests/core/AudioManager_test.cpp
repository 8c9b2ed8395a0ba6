// Hub audio: one-shots on pooled players for their clip's length, the pool's growth, music,
// volumes, missing clips and the duplicate manager; and the mini-games' two-source player.
#include "core/AudioManager.h"
#include "core/SfxPlayer.h"
#include "hub/player/PlayerController.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using lh::AudioManager;
using lh::PooledAudioSource;
using lh::SoundId;

// Fixture for the audio tests. Time moves only when a test steps it, so the moment a clip ends can
// be counted in frames: the click takes about 5 of them and the door about 10.
class HubAudio : public lh::test::EngineTest {
protected:
    // Frame length in seconds. The tests check a little before or after a clip's end and not on
    // the exact frame, where float rounding could tip the result.
    static constexpr float Dt = 0.1f;

    void SetUp() override {
        EngineTest::SetUp();
        // The play log is static, so sounds from an earlier test would otherwise be counted in
        // this one.
        engine::AudioSource::ClearPlayLog();
        library = std::make_shared<lh::AudioClipLibrary>();
        // Ids such as TriggerZone, GroundCheck and None have no entry on purpose: the missing-clip
        // tests rely on that.
        library->Entries = {{SoundId::HubMusic, music},
                            {SoundId::InteractableUsed, click},
                            {SoundId::SpawnDoor, door},
                            {SoundId::VideoMusic, video}};
    }

    // The boot object as the scene sets it up: the manager with its music source and its pool.
    AudioManager* MakeManager(const char* name = "Boot") {
        // A local copy, because the lambda below captures by value and a member cannot be captured
        // by its name alone. The prefab then shares ownership of the library and does not depend
        // on the fixture.
        auto lib = library;
        auto playerTemplate = std::make_shared<engine::Prefab>("OneShot", [](GameObject& root) {
            auto* source = root.AddComponent<AudioSource>();
            root.AddComponent<PooledAudioSource>()->Source = source;
        });
        auto boot = std::make_shared<engine::Prefab>(name, [lib, playerTemplate](GameObject& root) {
            // This source, on the manager's own object, is the one that MusicSource refers to
            // later. Its loop flag is set here and PlayMusic leaves it alone.
            root.AddComponent<AudioSource>()->setLoop(true);
            auto* pool = GameObject::Create("Pool", root.transform())->AddComponent<lh::AudioSourcePool>();
            pool->Prefab = playerTemplate;
            auto* manager = root.AddComponent<AudioManager>();
            manager->Library = lib;
            manager->Pool = pool;
        });
        GameObject* go = engine::Instantiate(boot);
        return go ? go->GetComponent<AudioManager>() : nullptr;
    }
    lh::PlayerController* MakePlayer() { return GameObject::Create("Avatar")->AddComponent<lh::PlayerController>(); }
    // The argument asks for inactive objects too, so the count covers every player made and not
    // just those that are sounding.
    size_t PlayersMade() { return GameObject::FindObjectsOfType<PooledAudioSource>(true).size(); }
    void StepQ(int frames = 1) { Step(frames, Dt); }

    std::shared_ptr<AudioClip> music = AudioClip::Create("hub-music", 60.f);
    std::shared_ptr<AudioClip> click = AudioClip::Create("click", 0.5f);
    std::shared_ptr<AudioClip> door = AudioClip::Create("door", 1.f);
    std::shared_ptr<AudioClip> video = AudioClip::Create("video-music", 30.f);
    std::shared_ptr<lh::AudioClipLibrary> library;
};

TEST_F(HubAudio, AOneShotSoundsAtTheAvatarForItsLengthInRealTimeThenParksInThePool) {
    AudioManager* manager = MakeManager();
    lh::PlayerController* avatar = MakePlayer();
    // With game time stopped, a player that counted scaled time would never finish and never
    // return to the pool.
    engine::Time::setTimeScale(0.f); // sounds run on real time

    PooledAudioSource* player = manager->PlaySound(SoundId::InteractableUsed);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->transform()->parent(), avatar->transform());
    EXPECT_EQ(player->OwnerPool.get(), manager->Pool.get());
    ASSERT_TRUE(player->Source->isPlaying());
    EXPECT_EQ(player->Source->clip(), click.get());

    StepQ(4); // 0.4 s of 0.5
    EXPECT_TRUE(player->Source->isPlaying());
    EXPECT_FALSE(manager->Pool->Contains(player));
    // Six steps in all make 0.6 s, past the click's 0.5 s, so the player has stopped and gone back
    // by itself.
    StepQ(2);
    EXPECT_FALSE(player->Source->isPlaying());
    EXPECT_TRUE(manager->Pool->Contains(player));
    // Parking also moves the player from the avatar to the pool, so it no longer shares the
    // avatar's fate.
    EXPECT_EQ(player->transform()->parent(), manager->Pool->transform());

    // The parked player is the one handed out next.
    EXPECT_EQ(manager->PlaySound(SoundId::SpawnDoor), player);
}

TEST_F(HubAudio, ThePoolGrowsOnlyToTheMostSoundsThatOverlapped) {
    AudioManager* manager = MakeManager();
    MakePlayer();
    // Five doors of 1 s start in the same frame. None is free to be reused, so each needs its own
    // player.
    for (int i = 0; i < 5; ++i) manager->PlaySound(SoundId::SpawnDoor);
    StepQ(2);
    manager->PlaySound(SoundId::InteractableUsed); // five still sound: a sixth player
    EXPECT_EQ(PlayersMade(), 6u);

    // Twelve more steps bring the doors to 1.4 s and the click to 1.2 s, so all six players are
    // parked.
    StepQ(12);
    EXPECT_EQ(manager->Pool->FreeCount(), 6);
    std::vector<PooledAudioSource*> handed;
    // Six sounds at once match the earlier peak: the parked players cover them, none is left free
    // and the total stays at 6.
    for (int i = 0; i < 6; ++i) handed.push_back(manager->PlaySound(SoundId::InteractableUsed));
    EXPECT_EQ(PlayersMade(), 6u);
    EXPECT_EQ(manager->Pool->FreeCount(), 0);
    // Last in, first out: the newest parked player goes first.
    EXPECT_NE(handed[0], handed[1]);
}

TEST_F(HubAudio, WithoutALiveActivePlayerTheSoundPlaysUnderTheManagerAndStillReturns) {
    AudioManager* manager = MakeManager();
    lh::PlayerController* avatar = MakePlayer();
    // The avatar still exists but is inactive, and a child of an inactive object would be inactive
    // as well. The sound therefore has to go under the manager.
    avatar->gameObject()->SetActive(false); // the hub is hidden

    PooledAudioSource* hidden = manager->PlaySound(SoundId::InteractableUsed);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->transform()->parent(), manager->transform());
    EXPECT_TRUE(hidden->Source->isPlaying());

    // Destroyed at once and not at the end of the frame, so the next sound already finds no
    // avatar.
    engine::Object::DestroyImmediate(avatar->gameObject());
    PooledAudioSource* orphan = manager->PlaySound(SoundId::SpawnDoor);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->transform()->parent(), manager->transform());

    // 1.2 s outlasts both the 0.5 s click and the 1 s door, so both players must be back even
    // though they never sat under an avatar.
    StepQ(12);
    EXPECT_TRUE(manager->Pool->Contains(hidden));
    EXPECT_TRUE(manager->Pool->Contains(orphan));
}

TEST_F(HubAudio, APlayerDestroyedWithItsParentIsNotHandedOutAgain) {
    AudioManager* manager = MakeManager();
    lh::PlayerController* avatar = MakePlayer();
    engine::Ref<PooledAudioSource> first = manager->PlaySound(SoundId::InteractableUsed);
    // 0.7 s is enough for the click to end, so its player is parked and is the one the next sound
    // takes out again.
    StepQ(7);
    ASSERT_TRUE(manager->Pool->Contains(first.get()));
    // Sounding at the avatar when the avatar goes: that player is simply gone.
    PooledAudioSource* second = manager->PlaySound(SoundId::SpawnDoor);
    engine::Object::DestroyImmediate(avatar->gameObject());
    EXPECT_FALSE(manager->Pool->Contains(second));
    // The pool must not offer the destroyed player, and the avatar is gone too, so a live player
    // is needed under the manager.
    PooledAudioSource* third = manager->PlaySound(SoundId::InteractableUsed);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->isActiveAndEnabled());
}

TEST_F(HubAudio, StartPlaysTheHubMusicAndPlayMusicReplacesIt) {
    AudioManager* manager = MakeManager();
    // Start runs in the first frame, and that is what sets the hub music going.
    StepQ();
    AudioSource* musicSource = manager->MusicSource.get();
    ASSERT_EQ(musicSource, manager->GetComponent<AudioSource>());
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_EQ(musicSource->clip(), music.get());

    manager->PlayMusic(SoundId::VideoMusic);
    EXPECT_EQ(musicSource->clip(), video.get());
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_TRUE(musicSource->loop()); // as configured on the component

    // The running track is stopped even though there is nothing to replace it. The warning names
    // the sound by its number, 32 for TriggerZone.
    manager->PlayMusic(SoundId::TriggerZone); // no clip: the music stays stopped
    EXPECT_FALSE(musicSource->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sound 32"));

    manager->PlayHubMusic();
    EXPECT_EQ(musicSource->clip(), music.get());
    manager->StopMusic();
    EXPECT_FALSE(musicSource->isPlaying());
}

TEST_F(HubAudio, SoundIdThirtySevenAndOtherIdsWithoutAClipPlayNothing) {
    AudioManager* manager = MakeManager();
    MakePlayer();
    // Lets Start play the hub music first; the log is then cleared, so the empty log expected
    // below speaks for the effects alone.
    StepQ();
    engine::AudioSource::ClearPlayLog();
    EXPECT_EQ(manager->PlaySound(SoundId::None), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sound 37"));

    // Any value other than zero will do: it shows that a failed call resets the length and does
    // not leave the caller's old value.
    float length = 5.f;
    EXPECT_EQ(manager->PlaySoundWithLength(SoundId::GroundCheck, length), nullptr);
    EXPECT_EQ(length, 0.f);
    // One warning from the first call plus two from this one makes 3.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3); // PlaySound's warning, then its own
    EXPECT_TRUE(engine::AudioSource::PlayLog().empty());
    // The clip is looked up before a player is taken, so a missing clip does not make the pool
    // grow.
    EXPECT_EQ(PlayersMade(), 0u);

    EXPECT_TRUE(manager->PlaySoundWithLength(SoundId::SpawnDoor, length));
    EXPECT_EQ(length, 1.f);
}

TEST_F(HubAudio, ALaterEntryForAnIdWinsAndAGoneClipIsMissing) {
    auto later = AudioClip::Create("later-click", 0.2f);
    // Added before the manager is made, so the library holds two entries for the same id when it
    // is read.
    library->Entries.push_back({SoundId::InteractableUsed, later});
    AudioManager* manager = MakeManager();
    PooledAudioSource* player = manager->PlaySound(SoundId::InteractableUsed);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Source->clip(), later.get());

    // The library still holds its pointer to the clip, so a plain null test would not notice. A
    // destroyed clip has to count as missing, just like an id without an entry.
    engine::Object::DestroyImmediate(door.get());
    EXPECT_EQ(manager->PlaySound(SoundId::SpawnDoor), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sound 15"));
}

TEST_F(HubAudio, TheEffectsLevelReachesOnlySoundsStartedAfterIt) {
    AudioManager* manager = MakeManager();
    // The level is given to a player when its sound starts. This one began at 1 and keeps it,
    // while the next starts at 0.5.
    PooledAudioSource* before = manager->PlaySound(SoundId::SpawnDoor);
    manager->SetSfxVolume(0.5f);
    EXPECT_FLOAT_EQ(before->Source->volume(), 1.f);
    PooledAudioSource* after = manager->PlaySound(SoundId::InteractableUsed);
    EXPECT_FLOAT_EQ(after->Source->volume(), 0.5f);

    manager->SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->MusicSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->SfxVolume(), 0.5f);
}

TEST_F(HubAudio, ASecondManagerRaisesAndTheFirstStays) {
    AudioManager* first = MakeManager();
    AudioManager* second = MakeManager("Boot2");
    EXPECT_EQ(AudioManager::Instance.get(), first);
    EXPECT_NE(second, first);
    // The duplicate's exception ends up in the engine's log and does not reach the test as a C++
    // throw.
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, AudioManager::DuplicateAudioManagerMessage));
}

TEST_F(HubAudio, TheSceneSoundPlayerTakesTheHubLevelsOnceAndPlaysOnItsSecondSource) {
    AudioManager* manager = MakeManager();
    manager->SetSfxVolume(0.4f);
    manager->SetMusicVolume(0.7f);
    // The order of the search matters, since the player picks its sources by position: the scene's
    // music source must come first and its effects source second.
    engine::Object::DontDestroyOnLoad(manager->gameObject()); // persistent: found after the scene's own
    auto* gameMusic = GameObject::Create("GameMusic")->AddComponent<AudioSource>();
    auto* gameEffects = GameObject::Create("GameEffects")->AddComponent<AudioSource>();

    auto* sfx = GameObject::Create("GameAudio")->AddComponent<lh::SfxPlayer>();
    // Two sources from the scene and the hub's music source. No hub effect has been played, so no
    // pooled player adds another.
    ASSERT_EQ(sfx->Sources.size(), 3u);
    EXPECT_EQ(sfx->MusicSource(), gameMusic);
    EXPECT_EQ(sfx->EffectsSource(), gameEffects);
    EXPECT_EQ(lh::SfxPlayer::Instance.get(), sfx);
    EXPECT_FLOAT_EQ(sfx->MusicSource()->volume(), 0.7f);
    // Index 0 takes the music level, 0.7; the sources from index 1 on take the effects level, 0.4.
    for (size_t i = 1; i < sfx->Sources.size(); ++i) EXPECT_FLOAT_EQ(sfx->Sources[i]->volume(), 0.4f);

    // Gives the hub music its frame to start before the log is cleared, so the single entry
    // expected next is the one-shot.
    StepQ();
    engine::AudioSource::ClearPlayLog();
    sfx->PlayOneShot(click);
    ASSERT_EQ(engine::AudioSource::PlayLog().size(), 1u);
    EXPECT_TRUE(engine::AudioSource::PlayLog()[0].oneShot);
    EXPECT_TRUE(gameEffects->isPlaying());
    EXPECT_FALSE(gameMusic->isPlaying());
}

TEST_F(HubAudio, TheSceneSoundPlayerWithTooFewSourcesPlaysNothing) {
    // A single source and no hub manager: the source can serve as music, but there is no second
    // one for effects.
    GameObject::Create("Only")->AddComponent<AudioSource>();
    auto* sfx = GameObject::Create("GameAudio")->AddComponent<lh::SfxPlayer>();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, lh::SfxPlayer::NoAudioManagerLog));
    EXPECT_EQ(sfx->EffectsSource(), nullptr);
    // Without an effects source the call logs a warning and returns; the empty play log shows that
    // it does not fall back to the only source there is.
    sfx->PlayOneShot(click);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, lh::SfxPlayer::TooFewSourcesLog));
    EXPECT_TRUE(engine::AudioSource::PlayLog().empty());
}

} // namespace
