// The pick-by-name screen and its token counter.
#include "exercises/PickScreen.h"

#include "exercises/FeedbackFxManager.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SceneUIHelper.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/Clone.h"

#include <algorithm>

namespace lh {

// Ties the two message names to static functions, so animations on different tokens move one
// shared count. PickScreen's routines wait for that count to reach 3 or 0 before they go on.
void PlacementCounterButton::Awake() {
    RegisterMessage(std::string(IncrementMessage), [] { Increment(); });
    RegisterMessage(std::string(DecrementMessage), [] { Decrement(); });
}

void PickScreen::Start() {
    SetupItems();
    // An index outside the list gives a null CurrentTry; WrongRoutine then skips the miss effect
    // and the hiding of a token.
    CurrentTry =
        TryIndex >= 0 && static_cast<size_t>(TryIndex) < Tries.size() ? Tries[static_cast<size_t>(TryIndex)] : nullptr;
    if (SceneUIHelper* helper = SceneUIHelper::Instance.get()) helper->BringToFront();
}

// Returns a pointer into Voices, so it holds just as long as that list is left unchanged. The
// first clip with the name wins, null clips are skipped, and no match gives null.
const std::shared_ptr<engine::AudioClip>* PickScreen::VoiceNamed(const std::string& name) const {
    for (const auto& clip : Voices)
        if (clip && clip->name() == name) return &clip;
    return nullptr;
}

void PickScreen::SetupItems() {
    // The deck is a copy, so dealing uses up sprites without touching Sprites. With 4 sprites and
    // r = 2, the third is dealt and the next item draws from the 3 that are left; no entry is
    // dealt twice.
    std::vector<std::shared_ptr<engine::Sprite>> deck = Sprites;
    for (auto& entry : Items) {
        AnswerButton* item = entry.get();
        if (!item) continue;
        if (item->Button) {
            engine::Ref<AnswerButton> bound(item);
            item->Button->onClick.AddListener(
                engine::Action<>::Bound(this, [this, bound] { OnItemTapped(bound.get()); }));
        }
        // One sprite per item is the scene's promise; without one the item keeps what it shows.
        if (deck.empty()) continue;
        const auto r = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(deck.size())));
        std::shared_ptr<engine::Sprite> sprite = deck[r];
        if (engine::Image* picture = item->Picture.get()) {
            picture->sprite = sprite;
            picture->SetNativeSize();
        }
        deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(r));
        // The rename has to come before the voice lookup, which goes by the item's new name.
        // PickRandom and OnItemTapped rely on the same name later.
        if (sprite) item->gameObject()->setName(sprite->name());
        if (const auto* voice = VoiceNamed(item->gameObject()->name())) item->VoiceClip = *voice;
    }
}

void PickScreen::Begin() {
    BlockInput(4.5f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.3f, 2.f);
    StartCoroutine(IntroRoutine());
}

void PickScreen::SetTokenTriggers(std::string_view trigger) const {
    for (const auto& token : Tries)
        if (token && token->Animator) token->Animator->SetTrigger(trigger);
}

engine::Coroutine PickScreen::IntroRoutine() {
    // Reset before the tokens appear, since the wait below tests for exactly 3 and a count left
    // from an earlier run would upset it.
    PlacedCount = 0;
    if (engine::GameObject* character = Character.get())
        if (auto* animator = character->GetComponent<engine::Animator>()) animator->Play(PickIntroState);
    co_await engine::WaitForSeconds{1.3f};
    for (const auto& token : Tries)
        if (token && token->Animator) token->Animator->Play(ItemAppearState);
    engine::Debug::Log(PickReadyLog);
    co_await engine::WaitUntil([] { return PlacedCount == 3; });
    PickRandom();
}

void PickScreen::PickRandom() {
    if (Items.empty()) return;
    const auto r = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Items.size())));
    // The name is stored beside the item because taps are judged and voices found by name;
    // ExpectedItem serves to place the hint marker.
    ExpectedItem = Items[r];
    ExpectedName = ExpectedItem ? ExpectedItem->gameObject()->name() : std::string();
    SpeakName();
}

void PickScreen::SpeakName() {
    const auto* voice = VoiceNamed(ExpectedName);
    if (!voice) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(*voice);
    engine::Debug::Log(PickSpokenLog);
}

void PickScreen::OnItemTapped(AnswerButton* item) {
    if (!item) return;
    if (item->gameObject()->name() == ExpectedName) {
        StartCoroutine(CorrectRoutine(item));
        // Drops null entries along with the found item, so they can't keep Items from becoming
        // empty, which is the test for completion here and in IsDone.
        std::erase_if(Items, [item](const engine::Ref<AnswerButton>& i) { return !i || i.get() == item; });
        CurrentTry = Tries.empty() ? nullptr : Tries.front();
        // Completion counts from the last hit, whatever the feedback of that hit still waits for.
        if (Items.empty()) StartCoroutine(CompleteRoutine());
    } else {
        StartCoroutine(WrongRoutine(item));
    }
}

engine::Coroutine PickScreen::CorrectRoutine(engine::Ref<AnswerButton> item) {
    if (!item) co_return;
    // The position is saved before the wait, so that the reward still has a place if the item is
    // gone two seconds later.
    const engine::Vector3 at = item->transform()->position();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->PlayFxAt(EffectPrefab, at);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->CorrectClip);
    item->SetInteractable(false);
    // TryIndex goes up with each miss that costs a token, so 0 or 1 earns the reward, while 2, the
    // last try, gets the other look without one.
    if (TryIndex < 2) {
        BlockInput(10.f);
        StartCoroutine(ShowLookFor(HappyLook, 4.f));
        co_await engine::WaitForSeconds{2.f};
        engine::Transform* parent = RewardParent ? RewardParent->transform() : nullptr;
        if (engine::GameObject* reward = engine::Instantiate(RewardPrefab, parent)) {
            reward->transform()->setPosition(item ? item->transform()->position() : at);
            reward->SetActive(true);
        }
    }
    if (TryIndex == 2) {
        BlockInput(7.f);
        if (HintShown) {
            if (engine::ParticleSystem* marker = HintMarker.get()) marker->Stop();
            HintShown = false;
        }
        StartCoroutine(ShowLookFor(OtherLook, 4.f));
    }
    if (item)
        if (engine::Image* picture = item->Picture.get()) picture->color = FillColor;
    // With no item left there is no next pick to prepare; CompleteRoutine, started by
    // OnItemTapped, ends the screen.
    if (Items.empty()) co_return;
    SetTokenTriggers(ItemSolvedTrigger);
    // The count still stands at 3 when the tokens start to leave, so without this wait for 0 the
    // later wait for 3 would pass at once.
    co_await engine::WaitUntil([] { return PlacedCount == 0; });
    TryIndex = 0;
    SetTokenTriggers(TokensReturnTrigger);
    co_await engine::WaitUntil([] { return PlacedCount == 3; });
    PickRandom();
}

engine::Coroutine PickScreen::WrongRoutine(engine::Ref<AnswerButton> item) {
    if (ProgressIndicator* marks = ProgressIndicator::Instance.get()) marks->Advance();
    BlockInput(3.1f);
    if (item) item->MarkWrong();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->WrongClip);
    StartCoroutine(ShowLookFor(OtherLook, 2.f));
    // The branch follows the try this miss was made on.
    const int32_t tryAtMiss = TryIndex;
    // A miss at TryIndex 0 hides the first token after 1.1 seconds, moves TryIndex to 1 and
    // CurrentTry to the second token, and repeats the name at 1.8 seconds, within the 3.1 second
    // lock.
    if (tryAtMiss < 2) {
        co_await engine::WaitForSeconds{1.f};
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(HintClip);
        co_await engine::WaitForSeconds{0.1f};
        if (TryToken* token = CurrentTry.get()) {
            if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
                if (engine::Graphic* graphic = token->Graphic.get())
                    fx->PlayFxAt(MissEffectPrefab, graphic->transform()->position());
            if (engine::GameObject* body = token->Body.get()) body->SetActive(false);
        }
        ++TryIndex;
        CurrentTry = static_cast<size_t>(TryIndex) < Tries.size() ? Tries[static_cast<size_t>(TryIndex)] : nullptr;
        co_await engine::WaitForSeconds{0.7f};
    } else if (tryAtMiss == 2) {
        co_await engine::WaitForSeconds{1.f};
        engine::ParticleSystem* original = HintMarkerPrefab.get();
        // HintShown keeps further misses on the last try from adding a second marker;
        // CorrectRoutine clears it when the item is found.
        if (!HintShown && original && ExpectedItem) {
            const engine::Vector3 target = ExpectedItem->transform()->position();
            if (engine::GameObject* clone =
                    engine::Instantiate(original->gameObject(), original->transform()->parent())) {
                clone->transform()->setPosition({target.x, target.y, HintMarkerZ});
                clone->transform()->setRotation(engine::Quaternion::identity());
                HintMarker = clone->GetComponent<engine::ParticleSystem>();
                if (engine::ParticleSystem* marker = HintMarker.get()) marker->Play();
                HintShown = true;
            }
        }
        co_await engine::WaitForSeconds{0.3f};
        co_await engine::WaitForSeconds{0.7f};
    } else {
        co_await engine::WaitForSeconds{0.7f};
    }
    SpeakName();
}

engine::Coroutine PickScreen::CompleteRoutine() {
    // The lock lasts as long as the wait below, so input stays shut until completion is raised.
    BlockInput(1.5f);
    for (const auto& token : Tries)
        if (token && token->Animator) token->Animator->SetBool(TokensDoneBool, true);
    co_await engine::WaitForSeconds{1.5f};
    RaiseCompleted();
}

// Both references are read again after the wait, as either behaviour may have gone in the
// meantime.
engine::Coroutine PickScreen::ShowLookFor(engine::Ref<engine::Behaviour> look, float seconds) {
    if (engine::Behaviour* d = DefaultLook.get()) d->setEnabled(false);
    if (engine::Behaviour* l = look.get()) l->setEnabled(true);
    co_await engine::WaitForSeconds{seconds};
    if (engine::Behaviour* d = DefaultLook.get()) d->setEnabled(true);
    if (engine::Behaviour* l = look.get()) l->setEnabled(false);
}

} // namespace lh
