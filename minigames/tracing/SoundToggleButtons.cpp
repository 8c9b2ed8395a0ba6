/*
 * Keeps each sound switch in step in three places: the audio source's mute, the slider and the
 * stored flag. Start reads the live mute states and sends them through the same setters the slider
 * listeners use. The draw option is held in drawOption, from which the button's sprite, the stored
 * value and the DrawMode of the registered sets are derived.
 */
#include "minigames/tracing/SoundToggleButtons.h"

#include <string>

#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/ProgressStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace lh {

namespace {

// Slider and stored flag run opposite ways: muted shows 0 and stores 1. Source and slider may each
// be null; the flag is stored regardless.
void SetMuted(engine::AudioSource* source, engine::Slider* slider, const std::string& key, bool muted) {
    if (source) source->setMute(muted);
    if (slider) slider->setValue(muted ? 0.f : 1.f);
    engine::PlayerPrefs::SetInt(key, muted ? 1 : 0);
    engine::PlayerPrefs::Save();
}

} // namespace

void SoundToggleButtons::Start() {
    PathGameAudio* audio = PathGameAudio::Instance.get();
    engine::AudioSource* music = audio ? audio->get_MusicSource() : nullptr;
    engine::AudioSource* effects = audio ? audio->get_SfxSource() : nullptr;
    SetMusicMuted(music && music->mute());
    SetEffectsMuted(effects && effects->mute());
    // Folds any non-zero stored option into 1, so the field holds just 0 or 1.
    drawOption = ProgressStore::GetDrawOption() != 0 ? 1 : 0;
    RefreshDrawOptionSprite();
}

void SoundToggleButtons::SetMusicMuted(bool muted) {
    PathGameAudio* audio = PathGameAudio::Instance.get();
    SetMuted(audio ? audio->get_MusicSource() : nullptr, musicSlider.get(), ProgressStore::GetMusicMutedKey(), muted);
}

void SoundToggleButtons::SetEffectsMuted(bool muted) {
    PathGameAudio* audio = PathGameAudio::Instance.get();
    SetMuted(audio ? audio->get_SfxSource() : nullptr, effectsSlider.get(), ProgressStore::GetEffectsMutedKey(), muted);
}

// Without a button or an Image on it, the option still changes but no sprite shows it.
void SoundToggleButtons::RefreshDrawOptionSprite() {
    if (!drawOptionButton) return;
    if (auto* image = drawOptionButton->GetComponent<engine::Image>())
        image->sprite = drawOption != 0 ? drawOptionOnSprite : drawOptionOffSprite;
}

void SoundToggleButtons::ToggleDrawOption() {
    drawOption = drawOption == 0 ? 1 : 0;
    RefreshDrawOptionSprite();
    engine::PlayerPrefs::SetInt(ProgressStore::GetDrawOptionKey(), drawOption != 0 ? 1 : 0);
    engine::PlayerPrefs::Save();
    // The one mapping LevelSet::LoadDrawMode uses too, so the next scene loads the mode chosen here.
    for (auto& [name, set] : LevelSet::Sets)
        if (set) set->DrawMode = LevelSet::DrawModeFromOption(drawOption);
}

} // namespace lh
