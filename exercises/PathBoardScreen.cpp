/*
 * Runs a set of path-tracing levels, each made of one or more groups that are finished one after
 * another. When a group is done, OnAllShapesDone moves the actors to the first pending group or,
 * after the last, starts LevelCompleteRoutine. That routine plays the celebration with a timed or
 * a clip-length ending, then starts NextLevelRoutine. The shared LevelEntry::CurrentIndex carries
 * the progress: it is stepped there, and either the next level is built or the exercise is
 * reported as completed.
 */
#include "exercises/PathBoardScreen.h"

#include <string>
#include <vector>

#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameAudio.h"
#include "platform/anim/Animator.h"
#include "platform/ui/GraphicTweens.h"

namespace lh {

void PathBoardScreen::Start() {
    // Set before the level object is shown, so that anything reading the set name as it appears
    // finds this board's set.
    LevelSet::CurrentSetName = std::string(PathBoardSetName);
    ShowLevelObject();
}

void PathBoardScreen::FadeInMusic() {
    PathGameVariantController::FadeInMusic();
    if (CharacterAnimHelper* character = Character.get()) character->PlayStateB();
}

// Puts the level's icon in place before the base class builds the level. If the set, the entry or
// the image is missing, the picture is left alone and the build still runs.
void PathBoardScreen::BuildCurrentLevel() {
    LevelSet* set = LevelSet::get_Current();
    LevelEntry* entry = set ? set->get_CurrentLevel() : nullptr;
    if (engine::Image* image = LevelImage.get(); image && entry) {
        image->sprite = entry->Icon;
        // The native size comes from the sprite, so the sprite has to be assigned first.
        image->SetNativeSize();
    }
    PathGameVariantController::BuildCurrentLevel();
}

void PathBoardScreen::OnAllShapesDone() {
    TraceGroup* group = currentGroup.get();
    if (!group) return;
    // Must be marked before the builder is asked whether all groups are done, or the last group
    // would still count as pending.
    group->Done = true;
    LevelBuilder* builder = levelBuilder.get();
    // A level without a board is its one group.
    const bool allDone = builder ? builder->get_AllDone() : true;
    PathGameAudio* audio = PathGameAudio::Instance.get();
    if (audio) audio->PlaySfx(group->ArrivalClip, false);
    if (!allDone) {
        // The builder cannot be null here, because allDone is true without one. A negative index
        // gives an empty current group.
        const int next = builder->get_FirstPendingIndex();
        currentGroup = next >= 0 ? builder->Groups[next] : engine::Ref<TraceGroup>{};
        ResetActors(currentGroup.get(), 1.f);
        if (audio) audio->PlayClip3();
        return;
    }
    if (engine::ParticleSystem* trail = trailParticles.get()) trail->emission.enabled = false;
    StopFollowers();
    SetRenderersVisible();
    std::vector<engine::Ref<TraceGroup>> groups;
    if (builder) groups = builder->Groups;
    else groups.emplace_back(group);
    // With a builder, the closing step covers all its groups, including those finished earlier, so
    // their pictures are hidden and their animators triggered together.
    for (const engine::Ref<TraceGroup>& each : groups) {
        if (!each) continue;
        if (hideGroupPicture)
            if (engine::Transform* picture = each->Picture.get())
                if (auto* image = picture->GetComponent<engine::Image>()) image->setEnabled(false);
        if (engine::Animator* animator = each->Animator.get()) animator->SetTrigger(ActorDoneTrigger);
    }
    PlayLevelClip();
}

void PathBoardScreen::PlayLevelClip() { StartCoroutine(LevelCompleteRoutine()); }

// The animator is looked up on the level picture's parent before the waits and checked again at
// each use. Both endings join at the feedback step.
engine::Coroutine PathBoardScreen::LevelCompleteRoutine() {
    engine::Ref<engine::Animator> animator;
    if (engine::Image* image = LevelImage.get())
        if (engine::Transform* parent = image->transform()->parent())
            animator = parent->GetComponent<engine::Animator>();
    if (engine::ParticleSystem* celebration = CelebrationParticles.get()) celebration->Play();
    if (CharacterAnimHelper* character = Character.get()) character->Celebrate();
    if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip7();
    if (NarratedEnd) {
        co_await engine::WaitForSeconds{NarratedOpening};
        // The fade is not awaited: it runs alongside the waits that follow.
        if (engine::Image* fade = FadeImage.get()) engine::DOFade(fade, FadeAlpha, FadeSeconds);
        co_await engine::WaitForSeconds{SparklesStartWait};
        if (engine::ParticleSystem* sparkles = Sparkles.get()) sparkles->Play();
        if (engine::Animator* a = animator.get()) a->Play(ExerciseNames::ItemIntroState);
        co_await engine::WaitForSeconds{SparklesSeconds};
        if (engine::ParticleSystem* sparkles = Sparkles.get()) sparkles->Stop();
        co_await engine::WaitForSeconds{SparklesStopWait};
        if (engine::Animator* a = animator.get()) a->Play(ExerciseNames::AfterAnswerState);
        if (engine::Image* fade = FadeImage.get()) engine::DOFade(fade, 0.f, FadeSeconds);
        co_await engine::WaitForSeconds{FadeOutWait};
    } else {
        LevelBuilder* builder = levelBuilder.get();
        engine::AudioClip* clip = builder ? builder->CompletionClip.get() : nullptr;
        if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlaySfx(clip, false);
        // Waits for as long as the clip lasts; with no clip the wait is 0 s and feedback follows
        // directly.
        co_await engine::WaitForSeconds{clip ? clip->length() : 0.f};
    }
    if (FeedbackEffects* feedback = Feedback.get()) feedback->PlayAfter(FeedbackSeconds);
    co_await engine::WaitForSeconds{FeedbackWait};
    StartCoroutine(NextLevelRoutine());
}

// Levels run from firstLevel up to firstLevel + levelCount - 1. With firstLevel 4 and levelCount
// 3, levels 4, 5 and 6 are played, and stepping to 7 completes the exercise.
engine::Coroutine PathBoardScreen::NextLevelRoutine() {
    LevelEntry::CurrentIndex += 1;
    co_await engine::WaitForSeconds{NextLevelWait};
    if (LevelEntry::CurrentIndex >= firstLevel + levelCount) {
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
    } else {
        BuildCurrentLevel();
    }
}

} // namespace lh
