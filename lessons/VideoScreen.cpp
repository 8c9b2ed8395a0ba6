/*
 * Plays one video per opening, from file request to close. LoadVideo asks the web client for the
 * file and starts PlayRoutine, which fades the screen in during the download, plays the video and
 * then allows closing. The file callbacks steer the routine through Downloading, failed_ and the
 * player's url, while opening_ marks which opening a callback belongs to. Start must have run
 * first, as it finds the player and records the alphas the fade uses.
 */
#include "lessons/VideoScreen.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/SceneTransitionHub.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"

namespace lh {

void VideoScreen::Start() {
    if (CloseButton) CloseButton->onClick.AddListener(engine::Action<>(this, &VideoScreen::Close));
    if (Root) Player = Root->GetComponent<engine::VideoPlayer>();
    if (VideoImage) VideoImage->color = engine::Color(1.f, 1.f, 1.f, 1.f);
    FadeGraphics.clear();
    BaseAlphas.clear();
    // The two lists share an index, so the fade can scale each graphic's own alpha: a base of 0.5
    // at t = 0.4 gives 0.2.
    for (engine::Graphic* graphic : gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        FadeGraphics.emplace_back(graphic);
        BaseAlphas.push_back(graphic->color.a);
    }
    if (CloseButton) CloseButton->setInteractable(false);
}

void VideoScreen::LoadVideo(std::string key, bool allowCloseAtOnce) {
    StopAllCoroutines();
    const uint64_t opening = ++opening_;
    Downloading = true;
    // Reset before the request, because a failure can be reported before the routine starts, and
    // PlayRoutine reads this flag.
    failed_ = false;
    // Bound to this screen: a completion after the screen is gone does nothing.
    using Callback = engine::Action<const std::string&>;
    Callback ready =
        Callback::Bound(this, [this, opening, key](const std::string& path) { OnFileReady(opening, key, path); });
    Callback failed =
        Callback::Bound(this, [this, opening, key](const std::string& reason) { OnFileFailed(opening, key, reason); });
    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->ApiHolder) {
        manager->ApiHolder->GetCachedFile(key, ready, failed);
    } else {
        failed("the hub root holds no web client");
    }
    StartCoroutine(PlayRoutine(std::move(key), allowCloseAtOnce));
}

void VideoScreen::OnFileReady(uint64_t opening, const std::string& key, const std::string& path) {
    if (opening != opening_) return; // the file is cached; another opening owns the screen now
    GameSignals::Message->Raise(std::string(SceneTransitionHub::ContentSceneEnteredPrefix) + key);
    Downloading = false;
    if (Player) Player->url = path;
}

void VideoScreen::OnFileFailed(uint64_t opening, const std::string& key, const std::string& reason) {
    if (opening != opening_) return;
    engine::Debug::LogError(std::string(VideoUnavailableLog) + key + " (" + reason + ")");
    // Downloading stays true, so the routine's fade never completes and the player is not started;
    // closing is the way out.
    failed_ = true;
    AllowClose();
}

void VideoScreen::AllowClose() {
    if (CloseButton) CloseButton->setInteractable(true);
}

engine::Coroutine VideoScreen::PlayRoutine(std::string key, bool allowCloseAtOnce) {
    if (Title) Title->setText(key);
    CurrentKey = key;
    if (Root) Root->SetActive(true);
    if (Player) Player->setEnabled(false);
    if (AudioManager* audio = AudioManager::Instance.get()) audio->StopMusic();
    // A name refused before the routine started has already failed: closing stays allowed.
    if (CloseButton) CloseButton->setInteractable(allowCloseAtOnce || failed_);
    float t = 0.f;
    // The exact comparison can end the loop because MoveTowards returns the target itself once it
    // is within one step.
    while (t != 1.f) {
        const float dt = engine::Time::deltaTime();
        if (Downloading) {
            // With dt = 0.5 the factor is 0.1, so t goes 0, 0.09, 0.171 and nears 0.9 without
            // reaching 1. Playback therefore waits until OnFileReady clears Downloading.
            t += (0.9f - t) * engine::Mathf::Clamp01(0.2f * dt);
        } else {
            t = engine::Mathf::MoveTowards(t, 1.f, dt);
        }
        for (size_t i = 0; i < FadeGraphics.size() && i < BaseAlphas.size(); ++i) {
            if (engine::Graphic* graphic = FadeGraphics[i].get())
                graphic->color.a = BaseAlphas[i] * engine::Mathf::Clamp01(t);
        }
        co_await engine::NextFrame{};
    }

    if (VideoImage) VideoImage->color = engine::Color(1.f, 1.f, 1.f, 1.f);
    if (Player) {
        Player->setEnabled(true);
        Player->Play();
    }
    t = 0.f;
    while (t != 1.f) {
        // Twice the frame time per step brings the picture from transparent to full white in half
        // a second.
        t = engine::Mathf::MoveTowards(t, 1.f, 2.f * engine::Time::deltaTime());
        const float c = engine::Mathf::Clamp01(t);
        if (VideoImage) VideoImage->color = engine::Color(c, c, c, c);
        co_await engine::NextFrame{};
    }

    // Waits for the start, not for playing: a video shorter than the picture's fade has already
    // ended here. A file the player cannot read never starts: the learner may leave.
    while (Player && Player->length() == 0) {
        if (!Player->lastError().empty()) {
            engine::Debug::LogError(std::string(VideoUnavailableLog) + key + " (" + Player->lastError() + ")");
            break;
        }
        co_await engine::NextFrame{};
    }
    while (Player && Player->isPlaying()) co_await engine::NextFrame{};
    // Reached when playback stops or the player reports an error; an opening without
    // allowCloseAtOnce normally becomes closable here.
    AllowClose();
}

void VideoScreen::Open() {
    // Replays the last key, closable from the start; before a first LoadVideo there is none and
    // nothing opens.
    if (!CurrentKey.empty()) LoadVideo(CurrentKey, true);
}

void VideoScreen::Close() {
    StopAllCoroutines();
    // Stopping the routine does not cancel the file request; the new number makes its late
    // callbacks return early.
    ++opening_;
    if (Root) Root->SetActive(false);
    if (Player) {
        if (Player->targetTexture) Player->targetTexture->Release();
        Player->setEnabled(false);
    }
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlayMusic(SoundId::HubMusic);
    // CurrentKey is kept after closing, so Open can show the same video again.
    GameSignals::Message->Raise(std::string(SceneTransitionHub::ContentSceneLeftPrefix) + CurrentKey);
}

void VideoScreen::ForceAllowClose() {
    AllowClose();
    engine::Debug::LogWarning(ForceAllowCloseWarning);
}

} // namespace lh
