// The page quiz screen.
#include "exercises/PageQuizScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Time.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/GraphicTweens.h"

namespace lh {

// Takes the player through pages that each ask two questions, side A and then side B. ShowNext
// starts the intro of a side, which loads its items and expected name; a right answer starts
// SideSolvedRoutine, which calls ShowNext again or raises completion. SecondSide steers this loop:
// the intro flips it at its end, so from then on it tells which side comes next. Solved pages
// leave the front of Pages.
void PageQuizScreen::Awake() {
    for (auto& entry : AnswerItems) {
        AnswerButton* item = entry.get();
        if (!item || !item->Button) continue;
        engine::Ref<AnswerButton> bound(item);
        item->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { OnAnswer(bound.get()); }));
    }
    for (auto& page : Pages)
        if (page) page->gameObject()->SetActive(false);
    CurrentPage = Pages.empty() ? nullptr : Pages.front();
    if (QuizPage* page = CurrentPage.get()) page->gameObject()->SetActive(true);
}

void PageQuizScreen::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.4f, 1.f);
    ShowNext();
    // Covers the intro of side A: 1 second, about 1 for the shadow sweep, then 0.5 + 0.5 + 2,
    // about 5 in all.
    BlockInput(5.5f);
}

void PageQuizScreen::ShowNext() {
    // Side B stays on the page already showing; only side A takes a new one from the front of the
    // list.
    if (!SecondSide) {
        CurrentPage = Pages.empty() ? nullptr : Pages.front();
        if (QuizPage* page = CurrentPage.get()) page->gameObject()->SetActive(true);
    }
    StartCoroutine(SideIntroRoutine());
}

engine::Coroutine PageQuizScreen::SideIntroRoutine() {
    engine::Ref<QuizPage> page = CurrentPage;
    if (!page) co_return;
    const bool sideB = SecondSide;
    CurrentItems = sideB ? page->ItemsB : page->ItemsA;
    ExpectedName = sideB ? page->AnswerNameB : page->AnswerNameA;
    AnswerShuffler::SetSprite(QuestionImage.get(), sideB ? page->SpriteB : page->SpriteA);
    // OnAnswer compares object names with ExpectedName, so each item takes the name of its sprite.
    // An item without a sprite keeps the name it has.
    for (auto& item : CurrentItems)
        if (item && item->Picture && item->Picture->sprite) item->gameObject()->setName(item->Picture->sprite->name());
    co_await engine::WaitForSeconds{1.f};

    if (!page) co_return;
    engine::DOMoveX(page->transform(), sideB ? -PageShift : PageShift, 0.8f);
    if (engine::Image* fade = (sideB ? page->FadeImageB : page->FadeImageA).get()) engine::DOFade(fade, 1.f, 1.f);
    // Side B's image needs 1 second to fade in, so side A's starts to fade out only after that.
    if (sideB) {
        co_await engine::WaitForSeconds{1.f};
        if (page)
            if (engine::Image* fadeA = page->FadeImageA.get()) engine::DOFade(fadeA, 0.f, 1.f);
    }
    if (!page) co_return;
    co_await ShadowSweep((sideB ? page->PanelB : page->PanelA).get(), sideB ? page->PanelA.get() : nullptr);

    if (engine::Animator* character = Character.get()) character->Play(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.5f};
    if (page)
        if (SoundManager* sound = SoundManager::Instance.get())
            sound->PlayOneShot(sideB ? page->PromptClipB : page->PromptClipA);
    co_await engine::WaitForSeconds{0.5f};
    for (auto& item : CurrentItems)
        if (item) item->PlayState(ItemAppearState);
    co_await engine::WaitForSeconds{2.f};
    for (auto& item : CurrentItems)
        if (item)
            if (auto* particles = item->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
    // Must stay after the last use of this side's data and before SideSolvedRoutine reads it:
    // after side A it becomes true, after side B false.
    SecondSide = !SecondSide;
}

engine::Coroutine PageQuizScreen::ShadowSweep(engine::Shadow* growingShadow, engine::Shadow* shrinkingShadow) {
    // The sweep spans many frames, so the shadows are held as references that are checked again on
    // every frame.
    const engine::Ref<engine::Shadow> growing(growingShadow);
    const engine::Ref<engine::Shadow> shrinking(shrinkingShadow);
    const bool withShrinking = shrinkingShadow != nullptr;
    float t = 0.f;
    while (t < 1.f) {
        t += engine::Time::deltaTime();
        if (engine::Shadow* g = growing.get())
            g->setEffectDistance(engine::Vector2::Lerp({0.f, -1.f}, {ShadowReach, -1.f}, t));
        // The last step can carry t past 1: from 0.99 a frame of 0.02 gives 1.01, and the clamp
        // turns -0.01 into 0. At t = 0.25 this shadow still has three quarters of its reach.
        if (withShrinking)
            if (engine::Shadow* s = shrinking.get())
                s->setEffectDistance({ShadowReach * engine::Mathf::Clamp01(1.f - t), -1.f});
        co_await engine::NextFrame{};
    }
}

void PageQuizScreen::OnAnswer(AnswerButton* item) {
    if (!item) return;
    if (item->gameObject()->name() == ExpectedName) {
        // Long enough for the solved routine and the next intro together: 5 + 6 = 11 seconds
        // before side B, and 5 + 1 + 5 = 11 before a new page. Changing a wait in either routine
        // affects this number.
        BlockInput(11.5f);
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
            fx->PlayFxAt(EffectPrefab, item->transform()->position());
        item->SetTrigger(AnswerButton::CorrectTrigger);
        item->SetInteractable(false);
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->CorrectClip);
        StartCoroutine(SideSolvedRoutine());
        return;
    }
    // A wrong item stays clickable and nothing else changes, so the player can try again.
    item->SetTrigger(AnswerButton::WrongTrigger);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->WrongClip);
}

engine::Coroutine PageQuizScreen::SideSolvedRoutine() {
    const std::vector<engine::Ref<AnswerButton>> items = CurrentItems;
    for (auto& item : items)
        if (item)
            if (auto* particles = item->GetComponentInChildren<engine::ParticleSystem>()) particles->Stop();
    co_await engine::WaitForSeconds{1.f};
    for (auto& item : items)
        if (item) item->SetTrigger(ItemSolvedTrigger);
    co_await engine::WaitForSeconds{1.f};
    if (engine::Animator* character = Character.get()) character->Play(ExerciseNames::AfterAnswerState);
    if (FeedbackEffects* effects = Effects.get()) effects->PlayAfter(3.f);
    co_await engine::WaitForSeconds{3.f};
    // The intro has already flipped the flag, so true means side A was just solved and side B of
    // the same page is next.
    if (SecondSide) {
        ShowNext();
        co_return;
    }
    // The solved page is still in the list here, so a size of 1 means it was the last.
    if (Pages.size() <= 1) {
        RaiseCompleted();
        co_return;
    }
    co_await engine::WaitForSeconds{1.f};
    if (QuizPage* page = CurrentPage.get()) page->gameObject()->SetActive(false);
    // Has to happen before ShowNext, which takes the front page and would otherwise show the
    // solved one again. Pages that have gone are dropped as well.
    std::erase_if(Pages, [this](const engine::Ref<QuizPage>& p) { return !p || p.get() == CurrentPage.get(); });
    ShowNext();
}

} // namespace lh
