// The base of the hub's timed message popups.
#include "lessons/PopupPanel.h"

#include "core/AudioManager.h"
#include "core/SettingsPanel.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace lh {

const engine::Action<>& PopupPanel::AdvanceQueueHandler() {
    static const engine::Action<> handler(&PopupPanel::RaiseAdvanceQueue);
    return handler;
}

void PopupPanel::Setup(const std::string& title, const std::string& body, std::shared_ptr<engine::Sprite> icon) {
    if (TitleText) TitleText->setText(title);
    if (BodyText) BodyText->setText(body);
    if (Icon && icon) {
        Icon->sprite = std::move(icon);
    } else if (Icon) {
        Icon->setEnabled(false);
    }
    if (!BodyText || !Background) engine::Debug::LogWarning(MissingPartsLog);
    Current = this;
    setUp_ = true;
    // Under a hidden hub the routine could not run (and would die with the hide anyway): the popup
    // is held and opens when the hub shows again, once its own Awake has run.
    held_ = !gameObject()->activeInHierarchy();
    if (held_) return;
    Opened.Raise();
    if (!Started) StartCoroutine(FadeRoutine());
    PlayOwnSound();
}

void PopupPanel::Begin() {
    StopAllCoroutines();
    StartCoroutine(FadeRoutine());
    PlayOwnSound();
}

void PopupPanel::PlayOwnSound() {
    if (Sound == SoundId::None) return;
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(Sound);
}

void PopupPanel::OnEnable() {
    // Shown again after a hide: the routine that the hide stopped starts over, so the popup closes
    // in its own time and the queue moves on.
    if (!setUp_ || closed_ || Current.get() != this) return;
    if (held_) {
        held_ = false;
        Opened.Raise();
    }
    Begin();
}

void PopupPanel::Start() {
    if (Started || SkipPopups) return;
    StartCoroutine(FadeRoutine());
}

engine::Coroutine PopupPanel::FadeRoutine() {
    Started = true;
    SetAlpha(0.f);
    float elapsed = 0.f;
    while (FadeDuration > elapsed) {
        elapsed += engine::Time::deltaTime();
        SetAlpha(elapsed / FadeDuration);
        co_await engine::NextFrame{};
    }
    while (Hold) {
        SettingsPanel* settings = SettingsPanel::Instance.get();
        if (settings && settings->IsOpen()) Hold = false;
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{DisplayDuration};
    while (elapsed > 0.f) {
        elapsed -= engine::Time::deltaTime();
        SetAlpha(elapsed / FadeDuration);
        co_await engine::NextFrame{};
    }
    Close();
}

void PopupPanel::SetAlpha(float alpha) {
    // The last step of a fade overshoots by up to a frame; a colour keeps its alpha in range.
    alpha = alpha < 0.f ? 0.f : (alpha > 1.f ? 1.f : alpha);
    auto fade = [alpha](engine::Graphic* graphic) {
        if (graphic) graphic->color.a = alpha;
    };
    fade(TitleText.get());
    fade(BodyText.get());
    fade(Background.get());
}

void PopupPanel::Close() {
    // A second close (the queue clearing a popup that has just timed out) would run the
    // callbacks twice.
    if (closed_) return;
    closed_ = true;
    StopAllCoroutines();
    Current = nullptr;
    Closed.Raise();
    engine::Object::Destroy(gameObject());
}

} // namespace lh
