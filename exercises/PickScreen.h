// The pick-by-name screen: every item gets a picture dealt at random and is named after it; the
// screen names one remaining item at a time and the learner taps it. Three try tokens stand on
// screen: the first two misses cost one each, a miss on the last try shows a marker on the right
// item. The tokens' animations count themselves in and out through PlacementCounterButton.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// One try of a pick: its body goes when the try is lost.
class TryToken : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Body;
    engine::Ref<engine::Animator> Animator;
    // Where the miss effect plays.
    engine::Ref<engine::Graphic> Graphic;
};

class PickScreen : public ExerciseScreenBase {
public:
    static constexpr std::string_view PickIntroState = "PickIntro";
    static constexpr std::string_view ItemAppearState = "ItemAppear";
    static constexpr std::string_view ItemSolvedTrigger = "ItemSolved";
    static constexpr std::string_view TokensReturnTrigger = "TokensReturn";
    static constexpr std::string_view TokensDoneBool = "TokensDone";
    static constexpr std::string_view PickReadyLog = "PickScreen: the tokens are placed; picking.";
    static constexpr std::string_view PickSpokenLog = "PickScreen: the name to find was spoken.";
    // The marker stands this far in front of the items.
    static constexpr float HintMarkerZ = 200.f;

    // Tokens that have appeared and not yet left; the tokens' animations keep it.
    static inline int32_t PlacedCount = 0;
    static inline engine::ResetWithRuntime placedCountReset_{PlacedCount};

    // Items not yet found.
    std::vector<engine::Ref<AnswerButton>> Items;
    std::vector<std::shared_ptr<engine::AudioClip>> Voices;
    std::vector<std::shared_ptr<engine::Sprite>> Sprites;
    std::vector<engine::Ref<TryToken>> Tries;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    std::shared_ptr<engine::Prefab> MissEffectPrefab;
    // A marker in the scene; its clones go under its own parent.
    engine::Ref<engine::ParticleSystem> HintMarkerPrefab;
    engine::Ref<engine::GameObject> Character;
    std::shared_ptr<engine::Prefab> RewardPrefab;
    engine::Ref<engine::GameObject> RewardParent;
    engine::Ref<engine::Behaviour> DefaultLook;
    engine::Ref<engine::Behaviour> HappyLook;
    engine::Ref<engine::Behaviour> OtherLook;
    std::shared_ptr<engine::AudioClip> HintClip;
    engine::Color FillColor{1.f, 1.f, 1.f, 1.f};
    engine::Ref<TryToken> CurrentTry;
    int32_t TryIndex = 0;
    std::string ExpectedName;
    engine::Ref<AnswerButton> ExpectedItem;
    engine::Ref<engine::ParticleSystem> HintMarker;
    bool HintShown = false;

    void Start() override;
    // The start of play, invoked from the scene.
    void Begin();
    void PickRandom();
    void SpeakName();
    void OnItemTapped(AnswerButton* item);
    engine::Coroutine ShowLookFor(engine::Ref<engine::Behaviour> look, float seconds);
    engine::Coroutine IntroRoutine() override;

protected:
    bool IsDone() const override { return Items.empty(); }

private:
    void SetupItems();
    engine::Coroutine CorrectRoutine(engine::Ref<AnswerButton> item);
    engine::Coroutine WrongRoutine(engine::Ref<AnswerButton> item);
    engine::Coroutine CompleteRoutine();
    const std::shared_ptr<engine::AudioClip>* VoiceNamed(const std::string& name) const;
    void SetTokenTriggers(std::string_view trigger) const;
};

// Put on a try token's animated object: its appear and leave animations call these by name.
class PlacementCounterButton : public engine::MonoBehaviour {
public:
    static constexpr std::string_view IncrementMessage = "Increment";
    static constexpr std::string_view DecrementMessage = "Decrement";

    void Awake() override;
    static void Increment() { ++PickScreen::PlacedCount; }
    static void Decrement() { --PickScreen::PlacedCount; }
};

} // namespace lh
