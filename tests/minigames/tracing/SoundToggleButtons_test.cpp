// The settings toggles: sliders as stored mute switches that stop their own value-changed chain,
// and the draw option button whose stored value the next scene's sets load as the same mode.
#include "minigames/tracing/SoundToggleButtons.h"

#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/ProgressStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using lh::ProgressStore;
using lh::SoundToggleButtons;

// Checks that the settings controls, the audio sources, the stored keys and the current level set
// agree after a change. SetUp builds the audio object and MakeToggles the controls, both while
// inactive, so that the components wake with their sources, sliders and sprites in place. A slider
// change then runs the whole chain: value, listener, handler, mute, stored key, and back to the
// slider. The draw option runs a shorter one, from the toggle to its key, its sprite and the set's
// mode.
class Toggles : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        auto* audioObject = GameObject::Create("PuzzleAudio");
        audioObject->SetActive(false);
        for (int i = 0; i < 2; ++i) audioObject->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        audio = audioObject->AddComponent<lh::PathGameAudio>();
        audioObject->SetActive(true);
    }
    SoundToggleButtons* MakeToggles() {
        auto* go = GameObject::CreateUI("Settings");
        go->SetActive(false);
        auto* toggles = go->AddComponent<SoundToggleButtons>();
        music = GameObject::CreateUI("Music")->AddComponent<engine::Slider>();
        effects = GameObject::CreateUI("Effects")->AddComponent<engine::Slider>();
        // The listener counts a notice before it hands it on, so a slider that is changed inside
        // its own handler shows up as a second count.
        music->onValueChanged.AddListener([this, toggles](float v) {
            ++musicChanges;
            toggles->OnMusicSlider(v);
        });
        effects->onValueChanged.AddListener([toggles](float v) { toggles->OnEffectsSlider(v); });
        toggles->musicSlider = music;
        toggles->effectsSlider = effects;
        image = GameObject::CreateUI("DrawOption")->AddComponent<engine::Image>();
        toggles->drawOptionButton = image;
        toggles->drawOptionOnSprite = on;
        toggles->drawOptionOffSprite = off;
        go->SetActive(true);
        // Start runs in this frame and brings the sliders in line with the sources.
        Step();
        return toggles;
    }

    lh::PathGameAudio* audio = nullptr;
    engine::Slider* music = nullptr;
    engine::Slider* effects = nullptr;
    engine::Image* image = nullptr;
    int musicChanges = 0;
    std::shared_ptr<engine::Sprite> on = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> off = std::make_shared<engine::Sprite>();
};

TEST_F(Toggles, StartFollowsTheSourcesAndNoStoredOptionShowsOn) {
    // The two switches hold opposite values in both rounds, so a slider that followed the wrong
    // source would fail.
    for (bool musicMuted : {false, true}) {
        SCOPED_TRACE(musicMuted);
        PlayerPrefs::SetInt(ProgressStore::GetMusicMutedKey(), musicMuted ? 1 : 0);
        PlayerPrefs::SetInt(ProgressStore::GetEffectsMutedKey(), musicMuted ? 0 : 1);
        audio->ApplyMuteSettings();
        MakeToggles();
        EXPECT_FLOAT_EQ(music->value(), musicMuted ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(effects->value(), musicMuted ? 1.f : 0.f);
        EXPECT_EQ(image->sprite, on);
    }
}

TEST_F(Toggles, TheMusicSliderAtZeroMutesAndStores) {
    MakeToggles();
    // Start may already have moved the slider, so the count begins here.
    musicChanges = 0;
    music->setValue(0.f);
    EXPECT_TRUE(audio->get_MusicSource()->mute());
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressStore::GetMusicMutedKey(), -1), 1);
    EXPECT_FLOAT_EQ(music->value(), 0.f);
    EXPECT_EQ(musicChanges, 1);    // the mute sets the slider to 0 again: no change, no second notice
    PlayerPrefs::ReloadForTests(); // saved at once: it outlives a crash
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressStore::GetMusicMutedKey(), -1), 1);

    // Anything short of exactly 1 is off: the mute snaps the slider to 0, which notifies once more.
    music->setValue(1.f);
    EXPECT_FALSE(audio->get_MusicSource()->mute());
    musicChanges = 0;
    // 0.99 is the first notice. Its handler mutes and sets 0, the second notice, and setting 0
    // again changes nothing, which ends the chain.
    music->setValue(0.99f);
    EXPECT_TRUE(audio->get_MusicSource()->mute());
    EXPECT_FLOAT_EQ(music->value(), 0.f);
    EXPECT_EQ(musicChanges, 2);
    EXPECT_FALSE(audio->get_SfxSource()->mute());
}

TEST_F(Toggles, TheOptionTwiceReturnsAndTheNextSceneLoadsTheSameMode) {
    SoundToggleButtons* toggles = MakeToggles();
    lh::LevelSet* set = MakeSet("Tracing", [](lh::LevelSet&) {});
    // With nothing stored the option is on, so the first toggle turns it off.
    toggles->ToggleDrawOption();
    EXPECT_EQ(image->sprite, off);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressStore::GetDrawOptionKey(), -1), 0);
    // Taken before the load, so the comparison shows that the key alone leads back to the mode the
    // toggle had set.
    const int chosen = set->DrawMode;
    set->LoadDrawMode();
    EXPECT_EQ(set->DrawMode, chosen);
    EXPECT_EQ(chosen, 1); // option 0 is the free-line mode

    toggles->ToggleDrawOption();
    EXPECT_EQ(image->sprite, on);
    EXPECT_EQ(PlayerPrefs::GetInt(ProgressStore::GetDrawOptionKey(), -1), 1);
    // The stored value and the mode run opposite ways: 1 is stored for mode 0. The set already has
    // the mode here, before any load.
    EXPECT_EQ(set->DrawMode, 0);
    set->LoadDrawMode();
    EXPECT_EQ(set->DrawMode, 0);
}

} // namespace
