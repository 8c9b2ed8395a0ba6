// The puzzle controller's level flow: start-up, loading a level of the tracing set or the board of a
// typed text, moving between levels, the end of a figure and of the level, the hint, the restart
// and the stored result.
#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/LevelTimer.h"
#include "minigames/tracing/OverlayPanel.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameController.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/StarRevealPanel.h"
#include "minigames/tracing/StarTimer.h"
#include "platform/events/UnityEvent.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/text/StringUtil.h"

namespace lh {

using engine::Vector3;

namespace {

// Accepts an empty reference or one whose object is gone, so optional scene parts need no check at
// the call.
void SetObjectActive(engine::Component* component, bool active) {
    if (engine::IsAlive(component)) component->gameObject()->SetActive(active);
}

// Without a current set the mode falls back to 0, the one in which SolveOneShape colours the fill
// image.
int DrawMode() {
    LevelSet* set = LevelSet::get_Current();
    return set ? set->DrawMode : 0;
}

} // namespace

void PathGameController::Initialize() {
    // The normal scale is read from the marker itself, so this has to run before the marker is
    // ever shown reduced. A scale of 1.2 gives a reduced scale of 1.
    if (engine::Component* marker = pointerMarker.get()) markerScale = marker->transform()->localScale();
    reducedMarkerScale = markerScale / MarkerReduction;
    SetTrail(false);
    if (LevelSet::CurrentSetName.empty() && !PathGameSession::Instance) {
        engine::Debug::LogError(NoSetError);
        return;
    }
    // A follower assigned beforehand wins; the search by name only fills an empty reference.
    if (!demoFollower)
        if (engine::GameObject* hand = engine::GameObject::Find(FollowerObjectName))
            demoFollower = hand->GetComponent<PathFollower>();
    if (PenButton* pen = selectedPen.get()) pen->Select();
    SetObjectActive(winObject.get(), false);
    trace.angleLimit = 90.f;
    RefreshPenSwatch();
    LoadLevel();
}

// Chooses the prefab, from the set or the custom one in session mode, and places a copy under the
// level parent. A null result leaves LoadLevel without board or group, and the pointer is then
// ignored.
engine::GameObject* PathGameController::PlaceLevel() {
    std::shared_ptr<engine::Prefab> prefab = customLevelPrefab;
    LevelSet* set = LevelSet::get_Current();
    if (!PathGameSession::Instance) {
        if (!set || set->Levels.empty()) {
            engine::Debug::LogError(engine::StringUtil::Format(MissingSetError, LevelSet::CurrentSetName));
            return nullptr;
        }
        const int count = static_cast<int>(set->Levels.size());
        if (LevelEntry::CurrentIndex < 0 || LevelEntry::CurrentIndex >= count) {
            // The run-wide index may have been left past this set by another game; level 0 is always open.
            engine::Debug::LogWarning(
                engine::StringUtil::Format(IndexOutsideWarning, LevelEntry::CurrentIndex, count, set->name()));
            LevelEntry::CurrentIndex = 0;
        }
        // The index is in range here: an empty set has returned and a bad index has become 0.
        prefab = set->Levels[static_cast<size_t>(LevelEntry::CurrentIndex)].LevelObject;
    } else if (!prefab) {
        engine::Debug::LogError(NoCustomPrefabError);
        return nullptr;
    }
    engine::GameObject* level = engine::Instantiate(prefab, Vector3::zero(), engine::Quaternion::identity());
    if (!level) return nullptr;
    level->transform()->SetParent(levelParent.get(), false);
    // The copy was created at zero and SetParent with false keeps its local values, so the
    // prefab's own local position has to be put back by hand.
    if (engine::GameObject* original = prefab->Template())
        level->transform()->setLocalPosition(original->transform()->localPosition());
    if (!PathGameSession::Instance) {
        level->setName(prefab->name());
        // The counter starts from one: index 2 in a set of 10 levels reads "3 / 10".
        if (engine::Text* counter = levelCounterText.get())
            counter->setText(std::to_string(LevelEntry::CurrentIndex + 1) + std::string(CounterSeparator) +
                             std::to_string(set->Levels.size()));
        set->LastLevelIndex = LevelEntry::CurrentIndex;
        return level;
    }
    if (auto* builder = level->GetComponent<LevelBuilder>()) {
        // The text must be in Layout before Build runs, and Build before LoadLevel reads the
        // board's groups.
        builder->Layout = PathGameSession::Instance->Text;
        builder->Build();
    }
    SetObjectActive(levelCounterText.get(), false);
    SetObjectActive(levelPicture.get(), false);
    for (const engine::Ref<engine::Component>& hidden : hiddenInCustomMode) SetObjectActive(hidden.get(), false);
    return level;
}

void PathGameController::LoadLevel() {
    SetObjectActive(winObject.get(), false);
    // DestroyImmediate removes the old level at once. Destroy would wait until the end of the
    // frame, and the searches after PlaceLevel could then find the old board or figure again. A
    // lone figure is looked for only when there is no board.
    if (auto* old = engine::FindObjectOfType<LevelBuilder>()) engine::Object::DestroyImmediate(old->gameObject());
    else if (auto* group = engine::FindObjectOfType<TraceGroup>())
        engine::Object::DestroyImmediate(group->gameObject());
    // Cleared before placing, so a failed load does not leave references to the level just
    // destroyed.
    board = nullptr;
    currentGroup = nullptr;
    trace.Reset();

    engine::GameObject* level = PlaceLevel();
    if (!level) return;
    board = engine::FindObjectOfType<LevelBuilder>();
    if (LevelBuilder* builder = board.get()) {
        // One factor for all three axes: a Scale of 0.5 with an aspect of 1.6 gives 0.8.
        level->transform()->setLocalScale(Vector3(1, 1, 1) * (builder->Scale * GameHelpers::GetCameraAspect()));
        if (!builder->Groups.empty()) currentGroup = builder->Groups.front();
    } else {
        currentGroup = engine::FindObjectOfType<TraceGroup>();
    }
    // Runs before the check for a missing group because PrepareGroup returns at once on null.
    PrepareGroup(currentGroup.get(), LoadDemoDelay);
    PlayLevelClip();
    if (!PathGameSession::Instance)
        if (LevelTimer* timer = LevelTimer::Instance.get()) timer->RestartTimer();
    // ShowTitles dereferences the current group, so a level without one must return here;
    // inputEnabled then keeps its earlier value.
    if (!currentGroup) {
        engine::Debug::LogWarning(NoGroupWarning);
        return;
    }
    ShowTitles();
    inputEnabled = true;
}

// Needs a current group. With the set title "Shapes" and the key "A" the texts are "Shapes: A" and
// "Trace the shapes A."; in session mode they are "A" and "Trace A."
void PathGameController::ShowTitles() {
    const std::string key = TraceGroup::GetKeyPrefix(currentGroup->gameObject());
    engine::Text* title = nullptr;
    if (engine::Component* holder = titleHolder.get())
        if (engine::GameObject* child = GameHelpers::FindChildWithTag(holder->transform(), TitleTag))
            title = child->GetComponent<engine::Text>();
    std::string titleText;
    std::string subtitle;
    if (!PathGameSession::Instance) {
        LevelSet* set = LevelSet::get_Current();
        const std::string setTitle = set ? set->Title : std::string();
        titleText = std::string(TitlePrefix) + setTitle + std::string(TitleSeparator) + key + std::string(TitleSuffix);
        subtitle = std::string(SubtitlePrefix) + engine::StringUtil::ToLowerInvariant(setTitle) +
                   std::string(SubtitleSeparator) + key + std::string(SubtitleSuffix);
        if (engine::Image* picture = levelPicture.get()) {
            const LevelEntry* entry = set ? set->get_CurrentLevel() : nullptr;
            picture->sprite = entry ? entry->Icon : nullptr;
            // An Image without a sprite draws a plain rectangle, so it is switched off when the
            // level has no icon.
            picture->setEnabled(picture->sprite != nullptr);
        }
    } else {
        titleText = std::string(TitlePrefix) + key + std::string(TitleSuffix);
        subtitle = std::string(CustomSubtitlePrefix) + key + std::string(SubtitleSuffix);
    }
    if (title) title->setText(titleText);
    if (engine::Text* sub = subtitleText.get()) sub->setText(subtitle);
}

void PathGameController::NextLevel() {
    LevelSet* set = LevelSet::get_Current();
    if (!set) return;
    const int i = LevelEntry::CurrentIndex;
    const int n = static_cast<int>(set->Levels.size());
    // Stops at the last level: in a set of 5, index 4 fails the test. An index outside the set is
    // left alone too.
    if (i < 0 || i >= n - 1) return;
    // A locked level still opens when the set has UnlockAll.
    if (ProgressStore::IsLocked(i + 1, *set) && !set->UnlockAll) return;
    LevelEntry::CurrentIndex = i + 1;
    LoadLevel();
}

void PathGameController::PreviousLevel() {
    LevelSet* set = LevelSet::get_Current();
    if (!set) return;
    const int i = LevelEntry::CurrentIndex;
    // Index 1 is the lowest that can step back. Unlike NextLevel, this asks for no lock.
    if (i < 1 || i >= static_cast<int>(set->Levels.size())) return;
    LevelEntry::CurrentIndex = i - 1;
    LoadLevel();
}

void PathGameController::PlayLevelClip() {
    LevelSet* set = LevelSet::get_Current();
    const LevelEntry* entry = set ? set->get_CurrentLevel() : nullptr;
    if (!entry || !entry->VoiceClip) return;
    if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlaySfx(entry->VoiceClip, false);
}

// Returns a copy of the list, so callers can loop over it while the current group changes. A level
// without any figure gives an empty list.
std::vector<engine::Ref<TraceGroup>> PathGameController::LevelGroups() const {
    if (LevelBuilder* builder = board.get()) return builder->Groups;
    if (currentGroup) return {currentGroup};
    return {};
}

void PathGameController::OnGroupComplete() {
    // Marked before the board is asked what is left, since the next figure is chosen from that
    // answer. A lone figure has no board and goes straight to the win.
    if (TraceGroup* group = currentGroup.get()) group->Done = true;
    const std::vector<engine::Ref<TraceGroup>> groups = LevelGroups();
    if (LevelBuilder* builder = board.get(); builder && !builder->get_AllDone()) {
        currentGroup = builder->Groups[static_cast<size_t>(builder->get_FirstPendingIndex())];
        PrepareGroup(currentGroup.get(), ReleaseDemoDelay);
        if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip3();
        return;
    }
    WinLevel(groups);
}

void PathGameController::WinLevel(const std::vector<engine::Ref<TraceGroup>>& groups) {
    SetTrail(false);
    StopFollowers();
    HidePointerMarker();
    for (const engine::Ref<TraceGroup>& ref : groups) {
        TraceGroup* group = ref.get();
        if (!group) continue;
        if (hideGroupPicturesOnWin)
            if (engine::Transform* picture = group->Picture.get())
                if (auto* image = picture->gameObject()->GetComponent<engine::Image>()) image->setEnabled(false);
        if (engine::Animator* animator = group->Animator.get()) animator->SetTrigger(WinTrigger);
    }
    // Activated before the result panel is used, because a panel inside this object could not run
    // its coroutine earlier.
    SetObjectActive(winObject.get(), true);
    if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip7();
    engine::Debug::Log(WonMessage);
    // The result is stored and revealed with the star count of this frame; the clock runs on.
    if (!PathGameSession::Instance) SaveProgress(groups);
    StarRevealPanel* panel = resultPanel.get();
    if (!panel) return;
    panel->revealEnabled = true;
    panel->PlayIntro();
    // A coroutine cannot start on an inactive object. The check follows the win object's
    // activation and the intro, either of which may have made the panel active.
    if (!panel->gameObject()->activeInHierarchy()) {
        engine::Debug::LogWarning(InactiveResultPanelWarning);
        return;
    }
    panel->StartCoroutine(panel->RevealStars());
}

engine::Color PathGameController::PenColour() const {
    return GameHelpers::GetFirstColor(selectedPen ? &selectedPen->gradient : nullptr);
}

// Completes the first pending shape for the player. If others remain, the next one is prepared; if
// it was the last, the group ends, either at once or when its line has been drawn.
void PathGameController::SolveOneShape() {
    TraceGroup* group = currentGroup.get();
    if (!group) return;
    const int index = group->get_FirstPendingIndex();
    if (index < 0 || index > static_cast<int>(group->Shapes.size()) - 1) return;
    TraceShape* shape = group->Shapes[static_cast<size_t>(index)].get();
    if (!shape) return;
    trace.currentShape = shape;
    const int mode = DrawMode();
    // Mode 0 colours and fills the image, mode 1 colours the line; with another value the shape is
    // only marked done and its line drawn.
    if (mode == 0) {
        if (engine::Image* fill = shape->FillImage.get()) fill->color = PenColour();
        shape->StartFillIfIncomplete();
    } else if (mode == 1) {
        if (DrawnLine* line = shape->Line.get()) line->SetColorGradient(GameHelpers::GradientFromColour(PenColour()));
    }
    // Set before the check below and before PrepareGroup, which would otherwise pick this same
    // shape again.
    shape->Done = true;
    if (!AreAllShapesDone()) {
        // No completion event is passed, because the group goes on with another shape.
        shape->DrawPathLine(true, nullptr);
        shape->SetMarkersActive(false);
        PrepareGroup(group, ReleaseDemoDelay);
        if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip3();
        trace.currentShape = nullptr;
        return;
    }
    trace.currentShape = nullptr;
    if (!shape->Line) {
        // No line to animate (the fill mode): nothing would ever raise the end, so the group ends now.
        OnGroupComplete();
        return;
    }
    engine::UnityEvent<> completed;
    // The line may finish after this controller is gone, so the listener holds a Ref and checks it
    // instead of capturing the bare pointer.
    engine::Ref<PathGameController> self = this;
    completed.AddListener([self] {
        if (PathGameController* controller = self.get()) controller->OnGroupComplete();
    });
    shape->DrawPathLine(true, &completed);
}

// Returns the placed level to its start without loading it again: result screens away, shapes
// reset, the first figure current, the clock restarted.
void PathGameController::RestartLevel() {
    const std::vector<engine::Ref<TraceGroup>> groups = LevelGroups();
    SetObjectActive(winObject.get(), false);
    if (OverlayPanel* overlay = OverlayPanel::Instance.get()) overlay->Hide();
    if (StarRevealPanel* panel = resultPanel.get()) panel->ResetStars();
    StopFollowers();
    for (const engine::Ref<TraceGroup>& ref : groups) {
        TraceGroup* group = ref.get();
        if (!group) continue;
        group->Done = false;
        if (engine::Transform* picture = group->Picture.get())
            if (auto* image = picture->gameObject()->GetComponent<engine::Image>()) image->setEnabled(true);
        if (engine::Animator* animator = group->Animator.get()) animator->SetBool(WinTrigger, false);
        group->CancelInvoke();
        for (TraceShape* shape : group->GetComponentsInChildren<TraceShape>()) shape->ResetShape();
        if (LevelBuilder* builder = board.get()) {
            // On a board only the first figure gets a demonstration. It is scheduled after that
            // figure's shapes were reset, since PrepareGroup looks for the first pending one.
            if (builder->IndexOfGroup(group->GetInstanceID()) == 0) {
                currentGroup = builder->Groups.front();
                PrepareGroup(currentGroup.get(), RestartDemoDelay);
            }
        } else {
            PrepareGroup(group, RestartDemoDelay);
        }
    }
    trace.Reset();
    PlayLevelClip();
    if (!PathGameSession::Instance)
        if (LevelTimer* timer = LevelTimer::Instance.get()) timer->RestartTimer();
}

void PathGameController::SaveProgress(const std::vector<engine::Ref<TraceGroup>>& groups) {
    if (groups.empty()) return;
    LevelSet* set = LevelSet::get_Current();
    const int i = LevelEntry::CurrentIndex;
    if (!set || i < 0 || i >= static_cast<int>(set->Levels.size())) return;
    // Stars go both to the store and to the set in memory, so the two agree without a reload.
    // Without a star timer the earlier stars stay, and the unlock and the colours are still saved.
    if (StarTimer* stars = StarTimer::Instance.get()) {
        ProgressStore::SetStars(i, stars->StarCount, *set);
        set->Levels[static_cast<size_t>(i)].Stars = stars->StarCount;
    } else {
        engine::Debug::LogWarning(NoStarTimerWarning);
    }
    // The last level has nothing to unlock: in a set of 5, index 4 gives 5, which is not below 5.
    if (i + 1 < static_cast<int>(set->Levels.size())) {
        ProgressStore::SetLocked(i + 1, false, *set);
        set->Levels[static_cast<size_t>(i + 1)].Locked = false;
    }
    const int mode = set->DrawMode;
    // A lone figure is stored under group index -1; on a board the index is looked up for each
    // group.
    int groupIndex = -1;
    for (const engine::Ref<TraceGroup>& ref : groups) {
        TraceGroup* group = ref.get();
        if (!group) continue;
        if (LevelBuilder* builder = board.get()) groupIndex = builder->IndexOfGroup(group->GetInstanceID());
        for (const engine::Ref<TraceShape>& shapeRef : group->Shapes) {
            TraceShape* shape = shapeRef.get();
            if (!shape) continue;
            // White is stored when mode 0 finds no fill image and in modes other than 0 and 1.
            engine::Color colour = GameHelpers::White;
            if (mode == 0) {
                if (engine::Image* fill = shape->FillImage.get()) colour = fill->color;
            } else if (mode == 1) {
                DrawnLine* line = shape->Line.get();
                colour = GameHelpers::GetFirstColor(line ? &line->colorGradient() : nullptr);
            }
            ProgressStore::SaveColor(i, groupIndex, shape->NameNumberA, shape->NameNumberB, colour, *set);
        }
    }
}

void PathGameController::RefreshPenSwatch() {
    PenButton* pen = selectedPen.get();
    engine::Text* counter = levelCounterText.get();
    if (!pen || !counter) return;
    // The level counter's text doubles as the swatch: it takes the first colour of the pen's
    // gradient.
    counter->color = GameHelpers::GetFirstColor(&pen->gradient);
}

// Does nothing without a session. Within one, the clock is stopped and its display hidden, in line
// with LoadLevel and Resume, which leave the clock alone in that mode.
void PathGameController::EnterSessionMode() {
    if (!PathGameSession::Instance) return;
    if (LevelTimer* timer = LevelTimer::Instance.get()) timer->StopTimer();
    SetObjectActive(timerDisplay.get(), false);
}

} // namespace lh
