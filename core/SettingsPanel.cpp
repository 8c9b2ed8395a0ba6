// The hub's settings panel.
#include "core/SettingsPanel.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/SceneSwitcher.h"
#include "platform/runtime/Application.h"

namespace lh {

namespace {

void SetPlayerBlocked(bool blocked) {
    // The lock is a plain flag, not a count, so a single release undoes any number of earlier
    // locks.
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = blocked;
}

} // namespace

void SettingsPanel::Start() {
    Instance = this;
    if (QuitButton) QuitButton->onClick.AddListener(engine::Action<>([] { engine::Application::Quit(); }));
    if (RestartButton) RestartButton->onClick.AddListener(engine::Action<>([] { SceneSwitcher::RestartApp(true); }));
    // Each control is optional: a panel without this slider still wires the others.
    if (MusicSlider)
        MusicSlider->onValueChanged.AddListener(engine::Action<float>(this, &SettingsPanel::OnMusicChanged));
    if (SfxSlider) SfxSlider->onValueChanged.AddListener(engine::Action<float>(this, &SettingsPanel::OnSfxChanged));
}

void SettingsPanel::OnMusicChanged(float value) {
    // The slider runs 0 to 10 and the volume 0 to 1, so a value of 7 becomes 0.7.
    if (AudioManager* audio = AudioManager::Instance.get()) audio->SetMusicVolume(value / 10.f);
    // Any value above zero shows the on look and exactly zero the off look, whether or not there
    // is an audio manager.
    if (MusicSwitch) MusicSwitch->SetFirstEnabled(value > 0.f);
}

void SettingsPanel::OnSfxChanged(float value) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->SetSfxVolume(value / 10.f);
    if (SfxSwitch) SfxSwitch->SetFirstEnabled(value > 0.f);
}

void SettingsPanel::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::PanelOpenedOrEditOff);
    if (Root) Root->SetActive(true);
    // Close must follow to give the player control back; nothing else in this class releases the
    // lock.
    SetPlayerBlocked(true);
}

void SettingsPanel::Close() {
    if (Root) Root->SetActive(false);
    SetPlayerBlocked(false);
}

} // namespace lh
