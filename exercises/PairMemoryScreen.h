// The pair-memory screen: face-down cards are turned two at a time; two cards holding the same
// pair key stay open, others turn back. An optional preview shows every card once before play.
#pragma once

#include "exercises/ButtonPieces.h"
#include "exercises/ExerciseScreenBase.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <vector>

namespace lh {

class PairMemoryScreen : public ExerciseScreenBase {
public:
    // Cards still in play; a found pair leaves the list.
    std::vector<engine::Ref<AnimatedButton>> Items;
    std::vector<engine::Ref<engine::Transform>> Slots;
    engine::Ref<engine::GameObject> Board;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    bool Preview = true;
    float PreviewDelay = 0.f;
    float MusicLevel = 0.5f;
    // The card turned first in the current move.
    engine::Ref<AnimatedButton> FirstPick;

    void Awake() override;
    void Start() override;
    engine::Coroutine IntroRoutine() override;
    void OnItemTapped(AnimatedButton* card);
    engine::Coroutine PairFoundRoutine(engine::Ref<AnimatedButton> a, engine::Ref<AnimatedButton> b);
    engine::Coroutine PairMissedRoutine(engine::Ref<AnimatedButton> a, engine::Ref<AnimatedButton> b);

    // The engine's object equality: two empty keys are equal too.
    static bool SamePair(const AnimatedButton& a, const AnimatedButton& b) {
        return a.PairKey.get() == b.PairKey.get();
    }

protected:
    bool IsDone() const override { return Items.empty(); }
};

} // namespace lh
