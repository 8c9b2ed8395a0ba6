// A match exercise that first plays a fixed demonstration twice with input locked; the learner then
// places every piece, and the exercise is done when no piece is left.
#pragma once

#include "exercises/ExerciseScreen.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace lh {

class DemoMatchScreen : public ExerciseScreen {
public:
    static constexpr float DemoLockSeconds = 30.f;
    static constexpr int DemoPasses = 2;
    // Indices into Targets in playing order, and how long each is held pressed.
    static constexpr std::array<int32_t, 12> DemoSequence{0, 1, 2, 3, 0, 2, 1, 3, 2, 0, 3, 1};
    static constexpr std::array<float, 12> DemoHolds{1.2f, 1.f, 1.f, 1.2f, 0.8f, 1.f, 1.f, 0.8f, 1.f, 1.f, 1.2f, 0.8f};
    static constexpr std::string_view TargetOutOfRangeLog =
        "DemoMatchScreen: the demonstration names a target the screen does not have; that step is skipped.";

    std::shared_ptr<engine::AudioClip> DemoClip;
    std::shared_ptr<engine::Prefab> DemoFxPrefab;

    DemoMatchScreen() {
        Config.MusicLevel = 0.f;
        Config.MusicFadeSeconds = 2.f;
        Config.HintRestartDelay = -1.f;
        Config.EmptiedList = Settings::Emptying::Pieces;
        Config.HideHighlightWhenPlaced = true;
        Config.LockTargetsOnCompletion = true;
    }

    void Start() override;

    engine::Coroutine DemoRoutine();
    template <std::size_t N>
    engine::Coroutine PlaySequence(std::array<int32_t, N> sequence, std::array<float, N> holds);

protected:
    engine::Coroutine OpeningRoutine() override { return DemoRoutine(); }
};

} // namespace lh
