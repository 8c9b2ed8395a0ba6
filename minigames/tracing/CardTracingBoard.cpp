/*
 * Takes a level from its traced shapes through a celebration to a picture card, and from a tap on
 * that card to the next level. Each stage starts the next: OnAllShapesDone, CelebrationRoutine,
 * ShowNextCardRoutine, then after the tap CardFeedbackRoutine and NextLevelRoutine. The cardReady
 * flag is the gate between the showing and the tap. The card shown is picked by cardIndex, which
 * moves on together with the level index while levels remain.
 */
#include "minigames/tracing/CardTracingBoard.h"

#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace lh {

namespace {

void PlayClip3() {
    if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip3();
}

void FadeLoop(float level, float seconds) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeSource(sound->LoopSource(), level, seconds);
}

} // namespace

void CardTracingBoard::Start() {
    // Falls back to a lookup on the card's object, so the listener is attached even when the
    // card's button field is still empty.
    if (CardView* view = card.get())
        if (engine::Button* button = view->button ? view->button.get() : view->GetComponent<engine::Button>())
            button->onClick.AddListener(engine::Action<>(this, &CardTracingBoard::OnCardClicked));
    LevelSet::CurrentSetName = std::string(LevelSet::CustomTextSetName);
    ShowLevelObject();
}

void CardTracingBoard::OnAllShapesDone() {
    TraceGroup* group = currentGroup.get();
    if (!group) return;
    // Set before the builder is asked below whether all groups are done.
    group->Done = true;
    std::vector<engine::Ref<TraceGroup>> celebrated{currentGroup};
    if (LevelBuilder* builder = levelBuilder.get(); severalGroups && builder) {
        if (!builder->get_AllDone()) {
            // A negative index means no group is pending, and currentGroup then becomes empty.
            const int next = builder->get_FirstPendingIndex();
            currentGroup = next >= 0 ? builder->Groups[static_cast<size_t>(next)] : engine::Ref<TraceGroup>{};
            ResetActors(currentGroup.get(), NextGroupDemoDelay);
            PlayClip3();
            return;
        }
        // With several groups the celebration waits for the last one and then covers them all, not
        // just the group finished now.
        celebrated = builder->Groups;
    }
    if (engine::ParticleSystem* trail = trailParticles.get()) trail->emission.enabled = false;
    // A demo still waiting to start is cancelled as well as one under way, so neither runs into
    // the celebration.
    CancelInvoke(DemoInvokeName);
    if (PathFollower* follower = demoFollower.get()) follower->Stop();
    SetRenderersVisible();
    for (const engine::Ref<TraceGroup>& each : celebrated) {
        TraceGroup* g = each.get();
        if (!g) continue;
        if (hideGroupPicture)
            if (engine::Transform* picture = g->Picture.get())
                if (auto* image = picture->GetComponent<engine::Image>()) image->setEnabled(false);
        if (engine::Animator* animator = g->Animator.get()) animator->SetTrigger(WinTrigger);
    }
    PlayClip3();
    StartCoroutine(CelebrationRoutine());
}

// Counted from the start, the level's clip plays at 1 s, the celebration animation at 2.5 s, the
// level object goes at 3.7 s, the loop begins to fade at 5.7 s and the card follows at 6.2 s.
engine::Coroutine CardTracingBoard::CelebrationRoutine() {
    co_await engine::WaitForSeconds{CelebrationStartWait};
    PlayLevelClip();
    co_await engine::WaitForSeconds{CelebrationClipWait};
    FadeLoop(1.f, LoopFadeInSeconds);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayFourthClipIfIdle();
    if (engine::Animator* animator = celebrationAnimator.get()) animator->Play(CelebrationState);
    co_await engine::WaitForSeconds{CelebrationWait};
    if (engine::Transform* parent = levelParent.get(); parent && parent->childCount() > 0)
        engine::Object::Destroy(parent->GetChild(0)->gameObject());
    co_await engine::WaitForSeconds{AfterDestroyWait};
    FadeLoop(0.f, LoopFadeOutSeconds);
    co_await engine::WaitForSeconds{BeforeCardWait};
    engine::CoroutineHandle show = StartCoroutine(ShowNextCardRoutine());
    co_await show;
}

engine::Animator* CardTracingBoard::WordAnimator() const {
    engine::GameObject* panel = wordPanel.get();
    return panel ? panel->GetComponent<engine::Animator>() : nullptr;
}

engine::Coroutine CardTracingBoard::ShowNextCardRoutine() {
    CardView* view = card.get();
    engine::Image* picture = view ? view->image.get() : nullptr;
    // Undoes the pen colour that the tap gave the picture on the previous level.
    if (picture) picture->color = GameHelpers::White;
    // Without a card there is nothing to tap, so the next level is started from here. Otherwise
    // the exercise would wait for a tap that cardReady never lets through.
    if (cardIndex < 0 || cardIndex >= static_cast<int>(cards.size())) {
        engine::Debug::LogError(engine::StringUtil::Format(MissingCardError, cardIndex, cards.size()));
        StartCoroutine(NextLevelRoutine());
        co_return;
    }
    currentCard = cards[static_cast<size_t>(cardIndex)];
    if (engine::Animator* animator = view ? view->animator.get() : nullptr) animator->Play(ShowState);
    co_await engine::WaitForSeconds{CardShowWait};
    // The card is fetched again after each wait, because the object behind the earlier pointer may
    // have been destroyed meanwhile.
    if (engine::Image* image = card ? card->image.get() : nullptr) {
        image->sprite = currentCard.cardPicture;
        image->SetNativeSize();
    }
    if (engine::Image* inner = card ? card->InnerImage() : nullptr) {
        inner->sprite = currentCard.innerPicture;
        inner->SetNativeSize();
    }
    co_await engine::WaitForSeconds{CardPictureWait};
    if (engine::Animator* animator = WordAnimator()) animator->Play(ShowState);
    co_await engine::WaitForSeconds{WordShowWait};
    if (engine::GameObject* panel = wordPanel.get())
        if (auto* word = panel->GetComponentInChildren<engine::TextLabel>(true)) word->setText(currentCard.text);
    // Set last, so a tap during the roughly 0.4 s of showing is ignored.
    cardReady = true;
}

void CardTracingBoard::OnCardClicked() {
    if (!cardReady) return;
    // Cleared at once: a second tap would start a second feedback routine and advance the level
    // twice.
    cardReady = false;
    CardView* view = card.get();
    if (engine::Image* picture = view ? view->image.get() : nullptr)
        picture->color = GameHelpers::GetFirstColor(selectedPen ? &selectedPen->gradient : nullptr);
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get(); fx && view)
        fx->PlayFxAt(cardEffect, view->transform()->position());
    PlayClip3();
    StartCoroutine(CardFeedbackRoutine());
}

// The clip plays at 0.2 s, the effects are requested at 2.2 s with a 3 s delay, and word and card
// leave at 5.2 s. The input block of 5.5 s is set to outlast all of this, so changing one wait
// means checking the block.
engine::Coroutine CardTracingBoard::CardFeedbackRoutine() {
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->BlockInputFor(TapBlockSeconds);
    co_await engine::WaitForSeconds{TapClipWait};
    PlayLevelClip();
    co_await engine::WaitForSeconds{TapClipSeconds};
    if (FeedbackEffects* effects = cardEffects.get()) effects->PlayAfter(TapEffectsDelay);
    co_await engine::WaitForSeconds{TapEffectsDelay};
    if (engine::Animator* animator = WordAnimator()) animator->Play(LeaveState);
    if (engine::Animator* animator = card ? card->animator.get() : nullptr) animator->Play(LeaveState);
    StartCoroutine(NextLevelRoutine());
}

engine::Coroutine CardTracingBoard::NextLevelRoutine() {
    LevelEntry::CurrentIndex += 1;
    co_await engine::WaitForSeconds{NextLevelDelay};
    // With firstLevel 3 and levelCount 4 the levels are 3 to 6, and reaching 7 completes the
    // exercise. The level index is already raised by then, but cardIndex stays, since no further
    // card is needed.
    if (LevelEntry::CurrentIndex >= firstLevel + levelCount) {
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
        co_return;
    }
    cardIndex += 1;
    BuildCurrentLevel();
}

} // namespace lh
