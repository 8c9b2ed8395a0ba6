/*
 * Start builds the level at firstLevel, and from then on Update feeds HandleInput as long as a
 * group is set. Holding the button over a waypoint picks a shape through SelectShape, the frames
 * that follow push it on through DragShape, and a release resets it and schedules a demonstration.
 * Both rule calls work on the shared trace state, through a context made by RulesContext. Nothing
 * can be traced until SelectPen has stored a pen, and the demonstration after a build needs
 * demoArmed, which FadeInMusic sets.
 */
#include "minigames/tracing/PathGameVariantController.h"

#include "exercises/FeedbackFxManager.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/TracePath.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioTweens.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Prefab.h"
#include "platform/object/Tags.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Renderer.h"
#include "platform/text/StringUtil.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scene_components/ui_capture/UIMeshMirror.h"

namespace lh {

using engine::Vector2;
using engine::Vector3;

void PathGameVariantController::Awake() {
    if (!Instance) Instance = this;
    // HandleInput tells waypoints from start points by these two tags, so they are defined before
    // the first level is built.
    engine::Tags::Define(std::string(WaypointTag));
    engine::Tags::Define(std::string(StartTag));
    if (engine::ParticleSystem* trail = trailParticles.get()) trail->gameObject()->SetActive(false);
}

// Starts the range over from firstLevel. Emission is off before the build, so the trail draws
// nothing until HandleInput switches it on over a collider.
void PathGameVariantController::ShowLevelObject() {
    LevelEntry::CurrentIndex = firstLevel;
    if (engine::ParticleSystem* trail = trailParticles.get()) {
        trail->gameObject()->SetActive(true);
        // This points into the particle system itself, so it is valid just as long as that
        // component lives.
        trailEmission = &trail->emission;
        trailEmission->enabled = false;
    }
    ResetAngleLimit();
    BuildCurrentLevel();
}

void PathGameVariantController::BuildCurrentLevel() {
    // The old level goes at once rather than at the end of the frame, because the searches further
    // down could otherwise find its builder or group again.
    if (auto* old = engine::FindObjectOfType<LevelBuilder>()) engine::Object::DestroyImmediate(old->gameObject());
    else if (auto* group = engine::FindObjectOfType<TraceGroup>())
        engine::Object::DestroyImmediate(group->gameObject());
    levelBuilder = nullptr;
    currentGroup = nullptr;
    trace.Reset();

    LevelSet* set = LevelSet::get_Current();
    // With a session present no level object is instantiated; the searches below take whatever
    // builder or group the scene holds.
    if (!PathGameSession::Instance) {
        LevelEntry* entry = set ? set->get_CurrentLevel() : nullptr;
        if (!entry || !entry->LevelObject) {
            // The old level is already gone and currentGroup is empty, so Update passes no input
            // on until a group is set again.
            engine::Debug::LogError(
                engine::StringUtil::Format(NoLevelError, LevelSet::CurrentSetName, LevelEntry::CurrentIndex));
            return;
        }
        engine::GameObject* level =
            engine::Instantiate(entry->LevelObject, Vector3{0, 0, 0}, engine::Quaternion::identity());
        if (!level) return;
        engine::GameObject* original = entry->LevelObject->Template();
        level->transform()->SetParent(levelParent.get(), false);
        // The copy was made at the origin, so it takes the template's local position once it hangs
        // under levelParent.
        if (original) {
            level->transform()->setLocalPosition(original->transform()->localPosition());
            level->setName(original->name());
        }
        if (auto* image = level->GetComponentInChildren<engine::Image>())
            image->gameObject()->AddComponent<UIMeshMirror>();
    }
    if (set) set->LastLevelIndex = LevelEntry::CurrentIndex;

    levelBuilder = engine::FindObjectOfType<LevelBuilder>();
    if (LevelBuilder* builder = levelBuilder.get())
        currentGroup = builder->Groups.empty() ? nullptr : builder->Groups.front().get();
    else currentGroup = engine::FindObjectOfType<TraceGroup>();
    if (!currentGroup) {
        engine::Debug::LogWarning(NoGroupWarning);
        return;
    }
    // Until FadeInMusic has run, a new level stands without a demonstration; after that each build
    // asks for one with no delay.
    if (demoArmed) ResetActors(currentGroup.get(), 0.f);
}

void PathGameVariantController::FadeInMusic() {
    demoArmed = true;
    if (engine::GameObject* hint = hintObject.get()) {
        engine::Image* image = hint->GetComponentInChildren<engine::Image>();
        engine::Animator* animator = hint->GetComponentInChildren<engine::Animator>();
        // The animator rests while the tween scales the image, so that the two do not both drive
        // the hint at once.
        if (animator) animator->setEnabled(false);
        if (image) {
            // The callback gets handles that it tests, not raw pointers, because the hint may be
            // destroyed during the 0.4 seconds of growing.
            engine::Ref<engine::Transform> imageTransform = image->transform();
            engine::Ref<engine::Animator> animatorRef = animator;
            engine::DOScale(image->transform(), HintPopScale, HintGrowSeconds)
                .OnComplete([imageTransform, animatorRef] {
                    // The image goes from 1.2 back to 1 in 0.07 seconds, and the animator is
                    // already running again while it does.
                    if (engine::Transform* t = imageTransform.get()) engine::DOScale(t, 1.f, HintSettleSeconds);
                    if (engine::Animator* a = animatorRef.get()) {
                        a->setEnabled(true);
                        a->Play(HintState);
                    }
                });
        }
    }
    // The target volume is clamped to 0..1: the default 0.3 stays as it is, while 1.5 would fade
    // to 1.
    if (PathGameAudio* audio = PathGameAudio::Instance.get())
        if (engine::AudioSource* music = audio->get_MusicSource())
            engine::DOFade(music, engine::Mathf::Clamp01(musicLevel), MusicFadeSeconds);
}

engine::Coroutine PathGameVariantController::NextLevelRoutine() {
    co_await engine::WaitForSeconds{NextLevelWait};
    // The index is read after the wait, and the end of the range is exclusive: with firstLevel 3
    // and levelCount 2, indexes 3 and 4 build a level and 5 raises completion.
    if (LevelEntry::CurrentIndex >= firstLevel + levelCount) {
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
    } else {
        BuildCurrentLevel();
    }
}

void PathGameVariantController::PlayLevelClip() {
    LevelSet* set = LevelSet::get_Current();
    LevelEntry* entry = set ? set->get_CurrentLevel() : nullptr;
    if (!entry || !entry->VoiceClip) return;
    if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlaySfx(entry->VoiceClip, false);
}

void PathGameVariantController::ResetActors(TraceGroup* group, float delay) {
    if (!group) return;
    // Dropping the waiting demonstration first keeps repeated calls from piling up several. It
    // also happens when there is no follower or no pending shape.
    CancelInvoke(DemoInvokeName);
    PathFollower* follower = demoFollower.get();
    if (!follower) return;
    follower->Stop();
    const int i = group->get_FirstPendingIndex();
    // The size becomes an int before 1 is taken off, so an empty group gives -1 and index 0 is
    // refused; an unsigned 0 - 1 would wrap to a huge limit. With three shapes, 0 to 2 pass.
    if (i < 0 || i > static_cast<int>(group->Shapes.size()) - 1) return;
    // Index -1 matches no shape; it is passed to the builder's other groups so that only this
    // group presents one.
    if (LevelBuilder* builder = levelBuilder.get())
        for (const engine::Ref<TraceGroup>& other : builder->Groups)
            if (other && other.get() != group) other->ShowOnlyShape(-1);
    TraceShape* shape = group->Shapes[i].get();
    TracePath* path = shape ? shape->Path.get() : nullptr;
    follower->path = path;
    // Without a path or a first point the follower stays where it was, though its path has already
    // been replaced.
    if (engine::Transform* first = path ? path->get_FirstPoint() : nullptr)
        follower->transform()->setPosition(first->position());
    group->ShowOnlyShape(i);
    // The call is registered under DemoInvokeName, the same name that StopFollowers and the next
    // ResetActors cancel by.
    Invoke(
        DemoInvokeName, [this] { PlayShapeDemo(); }, delay);
}

// Covers both stages of a demonstration: the one still waiting for its delay and the one already
// moving.
void PathGameVariantController::StopFollowers() {
    CancelInvoke(DemoInvokeName);
    if (PathFollower* follower = demoFollower.get()) follower->Stop();
}

void PathGameVariantController::PlayShapeDemo() {
    TraceRules::PlayShapeDemo(demoFollower.get(), trace.currentShape.get());
}

void PathGameVariantController::RestartDemo() { TraceRules::RestartDemo(demoFollower.get()); }

// The first pick also dismisses the hint, which swells to 1.2 in 0.1 seconds and then shrinks to 0
// in 0.3. A null pen clears the selection, after which HandleInput ignores presses.
void PathGameVariantController::SelectPen(PenButton* pen) {
    if (!selectedPen) {
        if (engine::GameObject* hint = hintObject.get()) {
            engine::Ref<engine::Transform> hintTransform = hint->transform();
            engine::DOScale(hint->transform(), HintPopScale, HintPopSeconds).OnComplete([hintTransform] {
                if (engine::Transform* t = hintTransform.get()) engine::DOScale(t, 0.f, HintShrinkSeconds);
            });
        }
    } else {
        // The old pen is deselected before the new one is selected, so picking the same pen twice
        // leaves it shown as selected.
        selectedPen->Deselect();
    }
    selectedPen = pen;
    if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip2();
    if (pen) pen->Select();
}

// Hides the pointer marker by switching off the first renderer found under it; ShowPointerMarker
// switches the same one on.
void PathGameVariantController::SetRenderersVisible() {
    if (engine::Component* marker = pointerMarker.get())
        if (auto* renderer = marker->GetComponentInChildren<engine::Renderer>()) renderer->setEnabled(false);
}

void PathGameVariantController::ShowPointerMarker() {
    if (engine::Component* marker = pointerMarker.get())
        if (auto* renderer = marker->GetComponentInChildren<engine::Renderer>()) renderer->setEnabled(true);
}

void PathGameVariantController::SetPointerMarkerPosition(const Vector3& position) {
    if (engine::Component* marker = pointerMarker.get()) marker->transform()->setPosition(position);
}

void PathGameVariantController::ClearCurrentShape() {
    // The shape is reset before the state, because the state holds the reference through which it
    // is reached.
    if (TraceShape* shape = trace.currentShape.get()) shape->ResetShape();
    trace.Reset();
}

bool PathGameVariantController::StrictPath() {
    LevelSet* set = LevelSet::get_Current();
    return set && set->StrictPath;
}

// Runs once a frame while a group is set. The marker follows the pointer even when the group is
// done or no pen is picked; everything after that needs an unfinished group and a pen.
void PathGameVariantController::HandleInput() {
    const Vector3 p = GetPointerWorldPosition(worldCamera.get());
    SetPointerMarkerPosition(p);
    TraceGroup* group = currentGroup.get();
    if (!group || group->Done || !selectedPen) return;
    engine::ParticleSystem* trail = trailParticles.get();
    if (engine::Input::GetMouseButton(0)) {
        // A ray with no direction tests just the point under the pointer.
        lastHit = engine::Physics2D::Raycast(Vector2{p.x, p.y}, Vector2{0, 0});
        if (lastHit.collider()) {
            if (trail) trail->emission.enabled = true;
            engine::GameObject* hitObject = lastHit.collider()->gameObject();
            if (hitObject->CompareTag(WaypointTag)) {
                // This runs on each held frame over a waypoint, not just on the press, so a drag
                // that slides onto a waypoint selects too. Only the press itself stops the
                // demonstration.
                SelectShape(lastHit);
                if (engine::Input::GetMouseButtonDown(0)) {
                    // The group is read again because SelectShape may have switched currentGroup
                    // through the context's setGroup.
                    if (TraceGroup* now = currentGroup.get()) now->CancelInvoke();
                    StopFollowers();
                    ShowPointerMarker();
                }
            } else if (hitObject->CompareTag(StartTag) && engine::Input::GetMouseButtonDown(0)) {
                StopFollowers();
                ShowPointerMarker();
            }
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        if (trail) trail->emission.enabled = false;
        SetRenderersVisible();
        ResetActors(currentGroup.get(), ReleaseDemoDelay);
        ClearCurrentShape();
    }
    // Read afresh, since the branches above may have just picked a shape or cleared it.
    TraceShape* shape = trace.currentShape.get();
    if (!shape || shape->Done) return;
    // In strict mode the pointer has to stay over a collider, whichever it is. Leaving them plays
    // the restart sound and resets the shape, so the stroke begins again.
    if (StrictPath()) {
        lastHit = engine::Physics2D::Raycast(Vector2{p.x, p.y}, Vector2{0, 0});
        if (!lastHit.collider()) {
            if (PathGameAudio* audio = PathGameAudio::Instance.get()) audio->PlayClip4Restart();
            ClearCurrentShape();
            return;
        }
    }
    DragShape();
}

void PathGameVariantController::SelectShape(const engine::RaycastHit2D& hit) {
    engine::Transform* hitTransform = hit.transform();
    TraceShape* shape = hitTransform ? hitTransform->GetComponentInParent<TraceShape>() : nullptr;
    // Stored before the test, so a hit without a TraceShape above it replaces the earlier shape
    // with none.
    trace.currentShape = shape;
    if (!shape || !selectedPen) return;
    TraceRules::Context context = RulesContext();
    TraceRules::SelectShape(context, shape);
}

// Made anew for each rule call, so that it carries the present camera and pen. It holds raw
// pointers into this board and the pen, and callbacks that capture this, so it must not be kept
// beyond the call.
TraceRules::Context PathGameVariantController::RulesContext() {
    TraceRules::Context context;
    context.state = &trace;
    context.camera = worldCamera.get();
    context.group = [this] { return currentGroup.get(); };
    context.setGroup = [this](TraceGroup* group) { currentGroup = group; };
    context.pen = selectedPen ? &selectedPen->gradient : nullptr;
    context.strictAngleGuard = strictAngleGuard;
    context.onGroupDone = [this] { OnAllShapesDone(); };
    return context;
}

void PathGameVariantController::DragShape() {
    TraceRules::Context context = RulesContext();
    TraceRules::DragShape(context);
}

void PenButton::Start() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClicked(); });
}

// The pen reaches the board through Instance and needs no link of its own; SelectPen then calls
// back Select, which only sets the animator's flag.
void PenButton::OnClicked() {
    if (PathGameVariantController* board = PathGameVariantController::Instance.get()) board->SelectPen(this);
}

void PenButton::Select() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(SelectedParameter, true);
}

void PenButton::Deselect() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(SelectedParameter, false);
}

} // namespace lh
