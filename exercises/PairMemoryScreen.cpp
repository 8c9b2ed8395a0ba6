// The pair-memory screen.
#include "exercises/PairMemoryScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/math/Random.h"

#include <algorithm>

namespace lh {

// Cards are locked here and stay so until IntroRoutine releases them, so no move can start during
// the intro or the preview. Empty cards and slots are left out of the lists passed to the
// shuffler.
void PairMemoryScreen::Awake() {
    std::vector<engine::Transform*> cards;
    for (auto& entry : Items) {
        AnimatedButton* card = entry.get();
        if (!card) continue;
        card->SetInteractable(false);
        if (engine::Button* button = card->Button.get()) {
            engine::Ref<AnimatedButton> bound(card);
            button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { OnItemTapped(bound.get()); }));
        }
        cards.push_back(card->transform());
    }
    std::vector<engine::Transform*> slots;
    for (auto& slot : Slots)
        if (slot) slots.push_back(slot.get());
    AnswerShuffler::ShufflePositions(cards, slots);
}

// Config is filled before the base Start runs, so that the base finds this screen's values.
void PairMemoryScreen::Start() {
    if (engine::GameObject* board = Board.get()) board->SetActive(true);
    Config.MusicLevel = MusicLevel;
    Config.MusicFadeSeconds = 3.f;
    Config.HintRestartDelay = -1.f;
    ExerciseScreenBase::Start();
}

// Without Preview the cards become tappable 0.2 s after they appear. With it, each card is pressed
// once in random order before all are released.
engine::Coroutine PairMemoryScreen::IntroRoutine() {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForSeconds{0.5f};
    co_await PlayIntroOf(&Items, 0.1f);
    if (!Preview) {
        co_await engine::WaitForSeconds{0.2f};
        SetAllInteractable(Items, true);
        co_await engine::WaitForEndOfFrame{};
        co_return;
    }
    co_await engine::WaitForSeconds{PreviewDelay};
    // Works on a copy, since Items must stay whole for play and for IsDone. Erasing each drawn
    // entry prevents repeats: six cards take six draws, 6 x 0.8 = 4.8 s.
    std::vector<engine::Ref<AnimatedButton>> pending = Items;
    while (!pending.empty()) {
        const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(pending.size())));
        if (AnimatedButton* card = pending[index].get()) card->Press();
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
        co_await engine::WaitForSeconds{0.8f};
    }
    SetAllInteractable(Items, true);
    co_await engine::WaitForEndOfFrame{};
}

// The first tap of a move only stores the card; the second compares the two and starts the
// matching routine.
void PairMemoryScreen::OnItemTapped(AnimatedButton* card) {
    if (!card) return;
    card->Press();
    AnimatedButton* first = FirstPick.get();
    if (!first) {
        FirstPick = card;
        return;
    }
    if (SamePair(*card, *first)) {
        BlockInput(3.5f);
        StartCoroutine(PairFoundRoutine(card, first));
        // A found pair leaves Items at once, during the routine's first wait, so the routine can
        // later test for the end of the game.
        std::erase_if(Items, [&](const engine::Ref<AnimatedButton>& c) { return c.get() == card || c.get() == first; });
    } else {
        BlockInput(3.f);
        StartCoroutine(PairMissedRoutine(card, first));
    }
    // Cleared after a match and a miss alike, so the next tap opens a new move; the routines hold
    // their own references to both cards.
    FirstPick = nullptr;
}

// The references are taken by value to outlive the tap, and are checked again after the waits.
engine::Coroutine PairMemoryScreen::PairFoundRoutine(engine::Ref<AnimatedButton> a, engine::Ref<AnimatedButton> b) {
    co_await engine::WaitForSeconds{1.f};
    if (a) a->MarkCorrect();
    if (b) b->MarkCorrect();
    co_await engine::WaitForSeconds{0.1f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->CorrectClip);
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) {
        if (a) fx->PlayFxAt(EffectPrefab, a->transform()->position());
        if (b) fx->PlayFxAt(EffectPrefab, b->transform()->position());
    }
    // Items was already trimmed by OnItemTapped: with four cards, the first pair leaves two and
    // play goes on, the second leaves none and completion is scheduled.
    if (Items.empty()) StartCoroutine(CompleteAfter(0.5f));
    co_await engine::WaitForSeconds{0.5f};
}

// Both cards stay open for about 2 s before they are marked wrong, and 1.2 s later the second
// Press turns them back. They become tappable again after one more second.
engine::Coroutine PairMemoryScreen::PairMissedRoutine(engine::Ref<AnimatedButton> a, engine::Ref<AnimatedButton> b) {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForSeconds{1.f};
    // A random gap of 0.01 to 0.1 s keeps the two wrong marks from starting together.
    const float pause = engine::Random::Range(0.01f, 0.1f);
    co_await engine::WaitForSeconds{1.f};
    if (a) a->MarkWrong();
    co_await engine::WaitForSeconds{pause};
    if (b) b->MarkWrong();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->WrongClip);
    co_await engine::WaitForSeconds{1.2f};
    if (a) a->Press();
    if (b) b->Press();
    co_await engine::WaitForSeconds{1.f};
    if (a) a->SetInteractable(true);
    if (b) b->SetInteractable(true);
    co_await engine::WaitForEndOfFrame{};
}

} // namespace lh
