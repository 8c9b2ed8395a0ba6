/*
 * Runs a board whose progress lives in two static values, the set name and the level index. Start
 * chooses set A and shows the level; OnAllShapesDone closes the current group and starts
 * NextLevelRoutine, which advances those values and then builds the next level or reports the
 * exercise as completed.
 */
#include "exercises/AlternatingPathBoardScreen.h"

#include <string>

#include "exercises/CharacterAnimHelper.h"
#include "exercises/FeedbackFxManager.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameAudio.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace lh {

void AlternatingPathBoardScreen::Start() {
    LevelSet::CurrentSetName = std::string(PathSetNameA);
    ShowLevelObject();
}

void AlternatingPathBoardScreen::OnAllShapesDone() {
    TraceGroup* group = currentGroup.get();
    // Without a current group nothing is celebrated and no next level is scheduled.
    if (!group) return;
    group->Done = true;
    if (engine::ParticleSystem* trail = trailParticles.get()) trail->emission.enabled = false;
    StopFollowers();
    SetRenderersVisible();
    if (hideGroupPicture)
        if (engine::Transform* picture = group->Picture.get())
            if (auto* image = picture->GetComponent<engine::Image>()) image->setEnabled(false);
    if (engine::Animator* animator = group->Animator.get()) animator->SetTrigger(ActorDoneTrigger);
    if (engine::ParticleSystem* celebration = CelebrationParticles.get()) celebration->Play();
    if (engine::GameObject* character = Character.get())
        if (auto* animator = character->GetComponent<engine::Animator>())
            animator->Play(CharacterAnimHelper::CelebrateState);
    if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip7();
    PlayLevelClip();
    StartCoroutine(NextLevelRoutine());
}

engine::Coroutine AlternatingPathBoardScreen::NextLevelRoutine() {
    // The index moves only after set B. From index 4 with firstLevel 4 and levelCount 2 the order
    // is A4, B4, A5, B5; then the index is 6, which ends the exercise.
    if (LevelSet::CurrentSetName == PathSetNameA) {
        LevelSet::CurrentSetName = std::string(PathSetNameB);
    } else {
        LevelSet::CurrentSetName = std::string(PathSetNameA);
        LevelEntry::CurrentIndex += 1;
    }
    // Set and index have already advanced here, so code that reads them during the wait sees the
    // coming level.
    co_await engine::WaitForSeconds{NextLevelWait};
    if (LevelEntry::CurrentIndex >= firstLevel + levelCount) {
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
    } else {
        BuildCurrentLevel();
    }
}

} // namespace lh
