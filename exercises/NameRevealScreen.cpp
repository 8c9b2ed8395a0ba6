// The name reveal screen.
#include "exercises/NameRevealScreen.h"

#include "exercises/SoundManager.h"
#include "platform/math/Random.h"
#include "platform/ui/GraphicTweens.h"

#include <algorithm>

namespace lh {

// Reveals name tags one by one as their buttons are tapped. Awake binds each button to
// RevealRoutine and puts the tags in their hidden state, and the opening routine brings the
// buttons in. A reveal matches button to tag by object name, plays its timed effects and then
// removes the button from Answers; the emptied list is what ends the exercise.
void NameRevealScreen::Awake() {
    for (auto& entry : Answers) {
        AnswerButton* answer = entry.get();
        if (!answer || !answer->Button) continue;
        engine::Ref<AnswerButton> bound(answer);
        answer->Button->onClick.AddListener(
            engine::Action<>::Bound(this, [this, bound] { StartCoroutine(RevealRoutine(bound)); }));
    }
    for (auto& entry : NameTags) {
        NameTag* tag = entry.get();
        if (!tag) continue;
        if (engine::Text* label = tag->Label.get()) label->setText(tag->gameObject()->name());
        if (auto* animator = tag->GetComponent<engine::Animator>()) animator->Play(TagHiddenState);
    }
    for (auto& decoration : Decorations)
        if (decoration) decoration->Play(DecorationState);
}

void NameRevealScreen::Start() {
    Config.MusicLevel = 0.3f;
    Config.MusicFadeSeconds = 1.f;
    Config.HintRestartDelay = 4.f;
    Config.CompletionDelay = 3.f;
    ExerciseScreenBase::Start();
}

engine::Coroutine NameRevealScreen::AppearRoutine() {
    // Works on a copy, because drawing without repeats empties the list and an empty Answers would
    // count as done. Five buttons take 5 x 0.2 = 1 second.
    std::vector<engine::Ref<AnswerButton>> pending = Answers;
    while (!pending.empty()) {
        const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(pending.size())));
        if (AnswerButton* answer = pending[index].get()) answer->PlayState(ItemAppearState);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        co_await engine::WaitForSeconds{0.2f};
    }
}

engine::Coroutine NameRevealScreen::RevealRoutine(engine::Ref<AnswerButton> button) {
    if (!button) co_return;
    for (auto& tag : NameTags)
        if (tag && tag->gameObject()->name() == button->gameObject()->name()) CurrentTag = tag;
    button->SetInteractable(false);
    // Matches the waits below, 2 + 0.3 + 0.2 = 2.5 seconds, so input stays blocked for about as
    // long as the reveal runs.
    BlockInput(2.5f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCue();
    co_await engine::WaitForSeconds{2.f};
    engine::Ref<NameTag> tag = CurrentTag;
    if (tag && tag->FirstEffect) tag->FirstEffect->Play();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(RevealClip);
    co_await engine::WaitForSeconds{0.3f};
    if (tag)
        if (engine::Text* label = tag->Label.get()) engine::DOFade(label, 1.f, 0.1f);
    co_await engine::WaitForSeconds{0.2f};
    if (tag && tag->SecondEffect) tag->SecondEffect->Play();
    AnswerButton* revealed = button.get();
    // Entries whose button has gone are dropped too, since they would keep the list from ever
    // becoming empty. This must come before the completion check.
    std::erase_if(Answers, [revealed](const engine::Ref<AnswerButton>& a) { return !a || a.get() == revealed; });
    CheckCompletion();
}

} // namespace lh
