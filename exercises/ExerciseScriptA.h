// The floating items screens: answer items rise one by one from spawn points while a target card is
// shown and spoken; the learner taps the items that fit before they leave the top. A wrong tap, and
// a fitting item that escapes untapped, each mark the progress row. `ExerciseScriptA` decides by
// letters; `ExerciseScriptAWords` shows words, `ExerciseScriptC` pictures, each replacing single steps.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/FloatItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace lh {

class ExerciseScriptA : public ExerciseScreenBase {
public:
    enum : int32_t { StateIdle = 0, StateRunning = 1, StateTargetFinished = 2 };
    // Where an escaped or answered item waits, below the screen.
    static constexpr float ParkedY = -1500.f;
    static constexpr float FadeSeconds = 2.f;

    std::vector<engine::Ref<AnswerButton>> Targets;
    std::vector<engine::Ref<FloatItem>> Items;
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    float MinInterval = 1.f;
    float MaxInterval = 2.f;
    float Speed = 200.f;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<FeedbackEffects> Feedback;
    float MusicLevel = 0.5f;
    engine::Ref<AnswerButton> CurrentTarget;
    int32_t State = StateIdle;
    // Items not yet spawned for this target.
    std::vector<engine::Ref<FloatItem>> Pending;
    // Items on their way up.
    std::vector<engine::Ref<FloatItem>> Active;
    float Interval = 0.f;
    float Timer = 0.f;

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual bool IsMatch(FloatItem* item) const;
    virtual void OnItemTapped(FloatItem* item);
    virtual void Setup();
    virtual void SpawnStep(float min, float max);
    virtual float TopY() const { return 1200.f; }
    virtual void MoveItems();

    void RemoveItem(FloatItem* item);
    // Whether the item was answered right for the current target (it is fading out).
    bool WasAnsweredRight(const FloatItem* item) const;

protected:
    bool IsDone() const override { return Targets.empty(); }
    engine::Coroutine IntroRoutine() override;
    engine::Coroutine EndRoutine();
    // Spawns `item` at `point` and moves it from the pending list to the active one.
    void Spawn(size_t pendingIndex, engine::Transform* point);
    void FadeOut(FloatItem* item, bool withExtra);
    void MarkAnsweredRight(FloatItem* item) { answeredRight_.emplace_back(item); }
    void ForgetAnswers() { answeredRight_.clear(); }
    static void FadeIn(FloatItem& item);
    static void MarkProgress();

private:
    std::vector<engine::Ref<FloatItem>> answeredRight_;
};

struct WordEntry {
    std::string Word;
    std::shared_ptr<engine::AudioClip> Clip;
};

class ExerciseScriptAWords : public ExerciseScriptA {
public:
    // One entry per target, in target order.
    std::vector<WordEntry> WordEntries;
    // The items that carry the target's word.
    std::vector<engine::Ref<FloatItem>> CorrectItems;
    WordEntry CurrentEntry;
    int32_t WordIndex = 0;

    bool IsMatch(FloatItem* item) const override;
    void OnItemTapped(FloatItem* item) override;
    void Setup() override;
    void AssignWords();
};

struct PictureEntry {
    std::string Name;
    std::shared_ptr<engine::Sprite> PictureA;
    std::shared_ptr<engine::Sprite> PictureB;
    std::shared_ptr<engine::AudioClip> Clip;
};

class ExerciseScriptC : public ExerciseScriptA {
public:
    std::vector<PictureEntry> PictureEntries;
    int32_t ChoiceCount = 3;
    std::vector<PictureEntry> Chosen;
    std::vector<engine::Ref<engine::Transform>> FreeSpawnPoints;

    void OnItemTapped(FloatItem* item) override;
    void Setup() override;
    void SpawnStep(float min, float max) override;
    float TopY() const override { return 1400.f; }
    void SetupItems();
};

} // namespace lh
