// The path-board exercise: levels of one tracing set in index order; when every group of a level
// is traced the character celebrates, and the next level or the exercise's completion follows.
#pragma once

#include <string_view>

#include "exercises/CharacterAnimHelper.h"
#include "exercises/FeedbackEffects.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "platform/object/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"

namespace lh {

class PathBoardScreen : public PathGameVariantController {
public:
    static constexpr std::string_view PathBoardSetName = "PathBoardLevels";
    static constexpr std::string_view ActorDoneTrigger = "Done";
    static constexpr float NarratedOpening = 2.f;
    static constexpr float FadeAlpha = 0.5f;
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float SparklesStartWait = 0.1f;
    static constexpr float SparklesSeconds = 2.9f;
    static constexpr float SparklesStopWait = 0.1f;
    static constexpr float FadeOutWait = 0.5f;
    static constexpr float FeedbackSeconds = 3.f;
    static constexpr float FeedbackWait = 2.f;

    engine::Ref<CharacterAnimHelper> Character;
    engine::Ref<FeedbackEffects> Feedback;
    engine::Ref<engine::Image> LevelImage;
    engine::Ref<engine::Image> FadeImage;
    engine::Ref<engine::ParticleSystem> Sparkles;
    bool NarratedEnd = true;

    void Start() override;
    void FadeInMusic() override;
    void BuildCurrentLevel() override;
    // A group finished: the level ends when it was the last one, else the next pending group is shown.
    void OnAllShapesDone() override;
    engine::Coroutine NextLevelRoutine() override;
    // Starts the level end.
    void PlayLevelClip() override;

    engine::Coroutine LevelCompleteRoutine();
};

} // namespace lh
